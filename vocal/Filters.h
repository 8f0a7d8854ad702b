#pragma once

#include "framework/processor/TextConverters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace zolvaFilters
{

// Shows a potentiometer position (0 ... 1) as the corner frequency a listener would read off the
// panel, interpolated in a table of eleven frequencies at the positions 0, 0.1 ... 1; and reads
// typed frequencies back into positions.
class FreqValueTextConverter : public Tessark::UnitTextConverter
{
public:
    explicit FreqValueTextConverter (const std::array<float, 11>& frequencyTable);

    juce::String valueToText (float position) const override;
    float textToValue (const juce::String& text) const override;

    float positionToFrequency (float position) const noexcept;
    float frequencyToPosition (float frequency) const noexcept;

private:
    std::array<float, 11> table;
};

// One second- or first-order section in transposed direct form II, blended with its input through a
// wet/dry cross-fade.
struct FilterSection
{
    double targetPosition = 0.0, position = 0.0;
    double shelfSetting = 0.0;
    double dampingTarget = 0.0, damping = 0.0;
    double inverseSampleRate = 0.0;
    double wet = 0.0, wetTarget = 0.0, dry = 1.0, dryTarget = 1.0;
    double s1[2]{}, s2[2]{};
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1n = 0.0, a2n = 0.0;

    double tick (double x, int channel) noexcept
    {
        const double y = b0 * x + s1[channel];
        s1[channel] = b1 * x + a1n * y + s2[channel];
        s2[channel] = b2 * x + a2n * y;
        return y;
    }
};

// The vocal filters: a high-pass with a switchable resonant bump, the "Bright Boost" shelf and a
// low-pass, each an RC network around a 50 kOhm audio-taper potentiometer.
class Filters
{
public:
    Filters() = default;
    explicit Filters (juce::AudioProcessorValueTreeState& parameters) { bind (parameters); }

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    static const juce::String highpassFreqId, highpassBumpId, lowpassFreqId, highBoostId;

    void bind (juce::AudioProcessorValueTreeState& parameters);
    void prepare (double sampleRate, int maximumBlockSize) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    bool bypassed = false;

private:
    void designHighpass() noexcept;
    void designLowpass() noexcept;
    void designBright() noexcept;

    std::atomic<float>* highpassValue = nullptr;
    std::atomic<float>* bumpValue = nullptr;
    std::atomic<float>* lowpassValue = nullptr;
    std::atomic<float>* brightValue = nullptr;

    int controlMask = 63;
    int counter = 0;
    int highpassRedesign = 0, lowpassRedesign = 0, brightRedesign = 0;

    FilterSection highpass, lowpass, bright;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Filters)
};

} // namespace zolvaFilters
