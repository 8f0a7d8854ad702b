#pragma once

#include "BiquadSection.h"
#include "ChannelLanes.h"
#include "ControlRate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// First module of the bus chain: input trim, then (with the drive switch on) a saturator wrapped
// in a low-shelf emphasis and its inverse, with high shelves blended in as it distorts more.
class InputStage
{
public:
    static constexpr const char* driveId = "input_drive";
    static constexpr const char* driveInId = "input_drive_in";
    static constexpr const char* trimId = "input_trim";

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    explicit InputStage (juce::AudioProcessorValueTreeState& parameters);

    void prepare (double sampleRate, int maximumBlockSize) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // Cubic saturator u - 4/27 u^3, flat at +-1 beyond the knee at +-1.5. distortion receives how
    // far the result is bent off the straight line (0.5 from the knee on).
    static float saturate (float u, float& distortion) noexcept;
    // The same on two channels at once, lane by lane.
    static Lanes::Pair saturate (Lanes::Pair u, Lanes::Pair& distortion) noexcept;

    // How far air shelf `index` (0 = the highest) is blended in for a distortion envelope w: the
    // four ramps follow one another, the lowest shelf completing at full clipping.
    static float airShelfAmount (int index, float distortionEnvelope) noexcept;

    static constexpr int kNumAirShelves = 4;

    std::atomic<float> publishedDrive{0.0f}; // 0..1, for the drive meter
    bool bypassed = false;

private:
    static constexpr int kMaxChannels = ControlRate::kMaxChannels;
    using FilterState = Lanes::SectionState;

    std::atomic<float>* driveValue;
    std::atomic<float>* driveInValue;
    std::atomic<float>* trimValue;

    int sampleRate = 44100;
    std::uint32_t controlMask = 63;
    std::uint32_t publishMask = 1023;
    std::uint32_t counter = 0;
    float trimGain = 1.0f;

    // The drive path's sections and their per-channel states.
    struct DrivePath
    {
        BiquadSection emphasis;
        BiquadSection deEmphasis;
        std::array<BiquadSection, kNumAirShelves> airShelves;
        FilterState emphasisState;
        FilterState deEmphasisState;
        std::array<FilterState, kNumAirShelves> airShelfStates;
    };

    // One sample of channel c (a float) or of channels c and c + 1 (a pair) through the drive
    // path, from the trimmed input to the output; updates the running maxima.
    template <typename T>
    T drivePathStep (T x, int c, T& peak, T& maxDist, T& env) noexcept;

    DrivePath drivePath;

    float driveGain = 1.0f;
    float driveMakeup = 1.0f;
    float slowCoeff = 0.0f;
    float fastCoeff = 0.0f, fastCoeffComplement = 1.0f;
    float blendCoeff = 0.0f, blendCoeffComplement = 1.0f;
    float driveEnvelope = 0.0f;
    float fastPeak = 0.0f;
    float peakEnvelope = 1.5f;
    float normaliser = 1.0f;
    float distortionEnvelope = 0.0f;
    float meterSmoothed = 0.0f;
    float meterInput = 0.0f;

    juce::AudioProcessorValueTreeState& parameters;

    JUCE_DECLARE_NON_COPYABLE (InputStage)
};
