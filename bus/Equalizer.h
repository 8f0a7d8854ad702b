#pragma once

#include "BiquadSection.h"
#include "ChannelLanes.h"
#include "ControlRate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// Three bands in series (high shelf, bell, low shelf), each blending its filtered and dry signal
// with smoothed weights so that neither bypass nor a parameter change ever steps. A band is
// redesigned at control rate only while its countdown, restarted by a change, runs.
class Equalizer
{
public:
    static constexpr const char* hiGainId = "equalizer_hi_gain";
    static constexpr const char* hiFreqId = "equalizer_hi_freq";
    static constexpr const char* midGainId = "equalizer_mid_gain";
    static constexpr const char* lowGainId = "equalizer_low_gain";

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    explicit Equalizer (juce::AudioProcessorValueTreeState& parameters);

    void prepare (double sampleRate, int maximumBlockSize) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    bool bypassed = false;

private:
    static constexpr int kMaxChannels = ControlRate::kMaxChannels;
    static constexpr int kNumBands = 3;

    std::atomic<float>* hiGainValue;
    std::atomic<float>* hiFreqValue;
    std::atomic<float>* midGainValue;
    std::atomic<float>* lowGainValue;

    std::uint32_t controlMask = 63;
    std::uint32_t counter = 0; // runs on without wrapping; only its low bits matter

    // In processing order.
    BiquadSection hiBand;
    BiquadSection midBand;
    BiquadSection lowBand;
    std::array<std::int32_t, kNumBands> redesignCountdown{};
    std::array<Lanes::SectionState, kNumBands> bandStates;

    juce::AudioProcessorValueTreeState& parameters;

    JUCE_DECLARE_NON_COPYABLE (Equalizer)
};
