#include "PluginProcessor.h"

#include "../framework/TopLevelEditor.h"

#include "../framework/MevoLookAndFeel.h"

PluginProcessor::PluginProcessor()
    : Tessark::AudioProcessor (BusesProperties()
                                   .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                               new Tessark::MevoLookAndFeel(), createParameterLayout())
{
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    return {};
}

void PluginProcessor::prepareToPlay (double, int)
{
    resetIdleState();
}

void PluginProcessor::releaseResources() {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    if (detectSilence (buffer))
        return;
}

bool PluginProcessor::hasEditor() const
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
        setSize (830, 350);
    }
};
} // namespace

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new Tessark::TopLevelEditor (new BlankPanel (*this), false);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
