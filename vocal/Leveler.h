#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The vocal chain's first stage: the "Voice Intensity" drive followed by a gentle, stereo-linked
// levelling gain reduction with a peak hold that delays the release.
class Leveler
{
public:
    Leveler() = default;
    explicit Leveler (juce::AudioProcessorValueTreeState& parameters) { bind (parameters); }

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    static const juce::String inputDriveId, reductionMeterId;

    void bind (juce::AudioProcessorValueTreeState& parameters);
    void prepare (double sampleRate, int maximumBlockSize) noexcept;
    void process (juce::AudioBuffer<float>& buffer);

    // Lowest gain of the last publishing period (1 = no reduction), for the editor's meter.
    std::atomic<float> publishedGain{0.0f};
    bool bypassed = false;

private:
    std::atomic<float>* driveValue = nullptr;
    juce::RangedAudioParameter* reductionMeter = nullptr;

    int sampleRate = 0;
    int controlMask = 63;
    int publishMask = 1023;
    int counter = 0;

    float driveGain = 0.0f;
    float thresholdOffset = 0.0f;
    float slope = 0.0f;
    float detectorCoeff = 0.0f;
    float holdDecay = 0.0f;
    float power = 0.0f;
    float smoothedReduction = 0.0f;
    float reduction = 0.0f;
    float hold = 0.0f;
    float gain = 1.0f;
    float minGain = 1.0f;
    float gainStep = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Leveler)
};
