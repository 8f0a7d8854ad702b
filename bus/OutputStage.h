#pragma once

#include "ControlRate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Last module of the bus chain: output trim, then a stereo-linked peak limiter at -2 dBFS with an
// instant attack and a release that lengthens from 225 to 300 ms while it works continuously.
class OutputStage
{
public:
    static constexpr const char* limiterInId = "limiter_in";
    static constexpr const char* trimId = "output_trim";

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    explicit OutputStage (juce::AudioProcessorValueTreeState& parameters);

    void prepare (double sampleRate, int maximumBlockSize) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    std::atomic<float> publishedOutputLevel{0.0f}; // needle value 0..1
    std::atomic<float> publishedGain{0.0f};        // deepest recent limiter gain 0..1
    bool bypassed = false;

private:
    static constexpr int kMaxChannels = ControlRate::kMaxChannels;

    std::atomic<float>* limiterInValue;
    std::atomic<float>* trimValue;

    std::uint32_t controlMask = 63;
    std::uint32_t publishMask = 1023;
    std::uint32_t counter = 0;
    float thresholdLog2 = 0.0f;
    float releaseCoeffShort = 0.0f;
    float releaseCoeffLong = 0.0f;
    float rampStep = 0.0f;
    float holdDecay = 0.0f;
    float hold = 0.0f;
    float level = 0.0f;
    float releaseRamp = 0.0f; // 0..1, picks the release
    float reduction = 0.0f;   // log2 amplitude units
    float gain = 1.0f;
    float trimGain = 0.0f;
    float outputPeak = 0.0f;
    float minGain = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (OutputStage)
};
