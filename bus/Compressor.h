#pragma once

#include "BiquadSection.h"
#include "ChannelLanes.h"
#include "ControlRate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Tessark
{
class AudioParameter;
}

// Feed-forward hard-knee peak compressor, stereo-linked, with a switchable high-pass in its
// detector path. The detector steps every 4th sample and the gain is interpolated in between.
class Compressor
{
public:
    static constexpr const char* thresholdId = "compressor_threshold";
    static constexpr const char* ratioId = "compressor_ratio";
    static constexpr const char* attackId = "compressor_attack";
    static constexpr const char* releaseId = "compressor_release";
    static constexpr const char* hpfInId = "compressor_hpf_in";
    static constexpr const char* hpfFreqId = "compressor_hpf_freq";
    static constexpr const char* makeupId = "compressor_makeup";
    static constexpr const char* inputMeterId = "compressor_input_meter";
    static constexpr const char* reductionMeterId = "compressor_reduction_meter";

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    explicit Compressor (juce::AudioProcessorValueTreeState& parameters);

    void prepare (double sampleRate, int maximumBlockSize) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    std::atomic<float> publishedInputLevel{0.0f}; // detector peak, linear, not clamped
    std::atomic<float> publishedGain{0.0f};       // deepest recent gain, 1 = no reduction
    bool bypassed = false;

private:
    static constexpr int kMaxChannels = ControlRate::kMaxChannels;

    std::atomic<float>* thresholdValue;
    std::atomic<float>* ratioValue;
    std::atomic<float>* attackValue;
    std::atomic<float>* releaseValue;
    std::atomic<float>* hpfInValue;
    std::atomic<float>* hpfFreqValue;
    std::atomic<float>* makeupValue;
    Tessark::AudioParameter* inputMeterParameter;
    Tessark::AudioParameter* reductionMeterParameter;

    float inputPeak = 0.0f;
    float reduction = 0.0f; // log2 amplitude units
    float level = 0.0f;     // peak power
    float hold = 0.0f;      // peak power
    float gain = 0.0f;
    float gainStep = 0.0f;
    float minGain = 0.0f;
    float thresholdLog2 = 0.0f;
    float slope = 0.0f;
    float makeupGain = 0.0f;
    float gainFloor = 0.0f;

    int sampleRate = 44100;
    std::uint32_t controlMask = 63;
    std::uint32_t publishMask = 1023;
    std::uint32_t counter = 0;
    BiquadSection sidechainFilter;
    Lanes::SectionState sidechainState;
    float peakFall = 1.0f;
    // The high-pass is designed below this, whatever its parameter says.
    float maxSidechainFrequency = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (Compressor)
};
