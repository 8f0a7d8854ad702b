#include "ZolvaProcessor.h"

#include "../framework/TopLevelEditor.h"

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

namespace
{
// The panel's place in the frame until the plug-in's own controls arrive.
struct BlankPanel : Tessark::AudioProcessorEditor
{
    explicit BlankPanel (Tessark::AudioProcessor& processor) : Tessark::AudioProcessorEditor (processor)
    {
        setSize (632, 334);
    }
};
} // namespace

juce::AudioProcessorEditor* ZolvaProcessor::createEditor()
{
    return new Tessark::TopLevelEditor (new BlankPanel (*this), false);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZolvaProcessor();
}
