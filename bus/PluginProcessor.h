#pragma once

#include "framework/processor/AudioProcessor.h"

#include "Compressor.h"
#include "DenormalNoise.h"
#include "Equalizer.h"
#include "InputStage.h"
#include "OutputStage.h"

// The bus plug-in's processor: input stage, compressor and equaliser (in the order "EQ Pre Comp"
// picks), output stage, with the In and Solo switches of the two middle sections.
class PluginProcessor : public Tessark::AudioProcessor
{
public:
    static constexpr const char* compressorInId = "compressor_in";
    static constexpr const char* compressorSoloId = "compressor_solo";
    static constexpr const char* equalizerInId = "equalizer_in";
    static constexpr const char* equalizerSoloId = "equalizer_solo";
    static constexpr const char* eqPreCompId = "eq_pre_comp";

    PluginProcessor();

    juce::StringArray getAlternateDisplayNames() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    // The same processing with every module gliding to neutral.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    // The modules in chain order; the editor reads their published meter values. Their bypassed
    // flags are set here before every block.
    InputStage input;
    Compressor compressor;
    Equalizer equalizer;
    OutputStage output;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void setModuleBypasses() noexcept;

    std::atomic<float>* compressorIn;
    std::atomic<float>* compressorSolo;
    std::atomic<float>* equalizerIn;
    std::atomic<float>* equalizerSolo;
    std::atomic<float>* eqPreComp;

    DenormalNoise noise;
    bool processingBypassed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
