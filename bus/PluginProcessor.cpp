/*
 * Runs the bus chain on each block: silence handling, denormal noise, the input stage, the
 * compressor and equaliser in the order the EQ Pre Comp switch picks, then the output stage. The
 * five section switches are read through raw atomic parameter pointers cached at construction.
 * Before every block, setModuleBypasses combines them with the host's bypass and the
 * bypassed-processing flag to set each module's bypassed flag. processBlockBypassed reuses
 * processBlock with that flag raised, so bypass takes the same path.
 */
#include "PluginProcessor.h"

#include "PluginEditor.h"

#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/editor/TopLevelEditor.h"

#include <algorithm>

namespace
{
// Switch parameters are 0 or 1; anything past the middle counts as on.
constexpr float kSwitchOn = 0.5f;

// VST 2 hosts get mono or stereo; other wrappers up to the modules' channel capacity.
constexpr int kMaxChannelsVst = 2;
constexpr int kMaxChannels = ControlRate::kMaxChannels;

// isOn and isOff are both strict, so a value of exactly 0.5 counts as neither; setModuleBypasses
// then treats such an In switch as not off.
bool isOn (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed) > kSwitchOn;
}

bool isOff (const std::atomic<float>* value) noexcept
{
    return value->load (std::memory_order_relaxed) < kSwitchOn;
}
} // namespace

// The parameter tree belongs to the base class and is built first from the static
// createParameterLayout, so the modules and the raw pointers below can read it.
PluginProcessor::PluginProcessor()
    : Tessark::AudioProcessor (BusesProperties()
                                   .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                               new Tessark::MevoLookAndFeel(), createParameterLayout())
    , input (parameters)
    , compressor (parameters)
    , equalizer (parameters)
    , output (parameters)
    , compressorIn (parameters.getRawParameterValue (compressorInId))
    , compressorSolo (parameters.getRawParameterValue (compressorSoloId))
    , equalizerIn (parameters.getRawParameterValue (equalizerInId))
    , equalizerSolo (parameters.getRawParameterValue (equalizerSoloId))
    , eqPreComp (parameters.getRawParameterValue (eqPreCompId))
{
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Each switch is a boolean parameter with On and Off as its value texts; the last argument
    // decides whether hosts may automate it.
    auto addSwitch = [&layout] (const char* id, const char* name, bool on, bool automatable)
    { layout.add (std::make_unique<Tessark::AudioParameterBool> (id, name, on, "On", "Off", automatable)); };

    // Solo is a listening aid, not part of a mix, so hosts do not automate it.
    addSwitch (compressorInId, "Compressor In", true, true);
    addSwitch (compressorSoloId, "Compressor Solo", false, false);
    addSwitch (equalizerInId, "Equalizer In", true, true);
    addSwitch (equalizerSoloId, "Equalizer Solo", false, false);
    addSwitch (eqPreCompId, "EQ Pre Comp", false, true);

    // Each module then adds its own parameters to the same layout.
    InputStage::addParameters (layout);
    Compressor::addParameters (layout);
    Equalizer::addParameters (layout);
    OutputStage::addParameters (layout);
    return layout;
}

juce::StringArray PluginProcessor::getAlternateDisplayNames() const
{
    // A single alternate name: the plug-in's own.
    return {getName()};
}

void PluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // The noise and the idle state restart before the modules are prepared for the new rate and
    // block size.
    noise.reset();
    resetIdleState();

    input.prepare (sampleRate, maximumBlockSize);
    compressor.prepare (sampleRate, maximumBlockSize);
    equalizer.prepare (sampleRate, maximumBlockSize);
    output.prepare (sampleRate, maximumBlockSize);
}

void PluginProcessor::releaseResources() {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    // Input and output must be the same non-empty set. Example: stereo in and out pass; mono in
    // with stereo out fails.
    if (out != in || in.size() == 0)
        return false;

    // Example: a VST 2 host offering 5.1 (6 channels) is refused, because 6 exceeds 2.
    const int limit = wrapperType == wrapperType_VST ? kMaxChannelsVst : kMaxChannels;

    if (!layouts.inputBuses.isEmpty() && in.size() > limit)
        return false;

    return layouts.outputBuses.isEmpty() || out.size() <= limit;
}

void PluginProcessor::setModuleBypasses() noexcept
{
    // Host bypass, or a call through processBlockBypassed, forces every module into bypass
    // whatever the switches say.
    if (isBypassed() || processingBypassed)
    {
        input.bypassed = compressor.bypassed = equalizer.bypassed = output.bypassed = true;
        return;
    }

    // A soloed section runs whatever its In switch says and takes the other section out;
    // with both soloed, neither runs.
    input.bypassed = false;
    output.bypassed = false;
    // Example: compressor Solo on, its In off, EQ Solo off. The compressor runs because Solo
    // overrides In, and the EQ is bypassed because the compressor is soloed.
    compressor.bypassed = (isOff (compressorSolo) && isOff (compressorIn)) || isOn (equalizerSolo);
    equalizer.bypassed = (isOff (equalizerSolo) && isOff (equalizerIn)) || isOn (compressorSolo);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Outputs without an input of their own start from silence.
    const int numOutputs = std::min (getTotalNumOutputChannels(), buffer.getNumChannels());

    for (int channel = getTotalNumInputChannels(); channel < numOutputs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // When detectSilence reports the block as silent, nothing else runs for it, including the
    // bypass update.
    if (detectSilence (buffer))
        return;

    // The bypass flags are set once per block, before any module reads them.
    setModuleBypasses();

    // Bypassed modules keep running towards neutral, so the noise goes in regardless.
    noise.process (buffer);

    input.process (buffer);

    // The switch is read once per block, so the module order changes only at a block boundary.
    if (isOn (eqPreComp))
    {
        equalizer.process (buffer);
        compressor.process (buffer);
    }
    else
    {
        compressor.process (buffer);
        equalizer.process (buffer);
    }

    output.process (buffer);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The flag is set for exactly the duration of the call, and the destructor clears it on any
    // exit, so the next ordinary block sees it false.
    struct BypassScope
    {
        explicit BypassScope (bool& f)
            : flag (f)
        {
            flag = true;
        }
        ~BypassScope() { flag = false; }
        bool& flag;
    } scope (processingBypassed);

    processBlock (buffer, midi);
}

bool PluginProcessor::hasEditor() const
{
    return true;
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    // The panel is wrapped in the framework's top-level editor, and the wrapper is what the host
    // receives.
    return new Tessark::TopLevelEditor (new PluginEditor (*this), false);
}
