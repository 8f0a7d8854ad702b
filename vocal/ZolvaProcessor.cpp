#include "ZolvaProcessor.h"

#include "SornLookAndFeel.h"

ZolvaProcessor::ZolvaProcessor()
    : Tessark::AudioProcessor (BusesProperties()
                                   .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                               new Tessark::SornLookAndFeel(), createParameterLayout())
{
}

juce::AudioProcessorValueTreeState::ParameterLayout ZolvaProcessor::createParameterLayout()
{
    return {};
}

void ZolvaProcessor::prepareToPlay (double, int)
{
    resetIdleState();
}

void ZolvaProcessor::releaseResources() {}

bool ZolvaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

void ZolvaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (detectSilence (buffer))
        return;
}

bool ZolvaProcessor::hasEditor() const
{
    return true;
}

juce::AudioProcessorEditor* ZolvaProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZolvaProcessor();
}
