#pragma once

#include "framework/processor/AudioProcessor.h"
#include "DFTMeter.h"
#include "Filters.h"
#include "Leveler.h"

#include <atomic>
#include <memory>

// The vocal plug-in's processor: leveler, analyser A, filters, analyser B, then its own output
// limiter at -1.5 dBFS and the output meter.
class ZolvaProcessor : public Tessark::AudioProcessor
{
public:
    ZolvaProcessor();
    ~ZolvaProcessor() override;

    juce::StringArray getAlternateDisplayNames() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    // Shared with the editor: the analyser switch it writes, the output meter it reads, and the two
    // analysers it draws (both exist from the first prepareToPlay on, which the host may call on
    // another thread while the editor is open).
    std::atomic<bool> rtaActive { false };
    std::atomic<float> outputLevel { 0.0f };
    Tessark::DFTMeter* getAnalyserA() const noexcept { return sharedAnalyserA.load (std::memory_order_acquire); }
    Tessark::DFTMeter* getAnalyserB() const noexcept { return sharedAnalyserB.load (std::memory_order_acquire); }
    const Leveler& getLeveler() const noexcept { return leveler; }

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void addDenormalNoise (juce::AudioBuffer<float>& buffer) noexcept;
    void limitAndMeter (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;

    std::unique_ptr<Tessark::DFTMeter> analyserA, analyserB;
    std::atomic<Tessark::DFTMeter*> sharedAnalyserA { nullptr }, sharedAnalyserB { nullptr };
    Leveler leveler;
    zolvaFilters::Filters filters;

    int sampleRate = 0;
    int publishMask = 1023;
    int counter = 0;
    std::int32_t noiseSeed = 1;
    float noiseValue = 0.0f;

    // Output limiter, all in log2 amplitude.
    float thresholdLog2 = -0.24914461f; // -1.5 dBFS
    float releaseCoeffShort = 0.0f, releaseCoeffLong = 0.0f;
    float rampStep = 0.0f;
    float holdDecay = 0.0f;
    float hold = 0.0f, level = 0.0f;
    float releaseRamp = 0.0f;
    float reduction = 0.0f;

    // Output meter.
    float meterEnvelope = 0.0f;
    float outputPeak = 0.0f;
    float meterFloor = 0.063095726f; // -24 dB

    bool bypassedProcessing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZolvaProcessor)
};
