/*
 * Filters each block through three bands in series, blending each band's output with its input by
 * smoothed wet and dry weights. addParameters registers the four controls, and the constructor
 * caches their atomic values. prepare fixes each band's shape and sample rate and must run before
 * process. process reads the parameters once per block and restarts a band's countdown when a
 * target moved. Then, per sample, it smooths the weights and redesigns bands at control ticks
 * before filtering each channel.
 */
#include "Equalizer.h"

#include "framework/processor/AudioParameter.h"

#include <algorithm>

namespace
{
using namespace ControlRate;

constexpr float kSqrt2 = 1.41421354f;

constexpr float kHiDefaultHz = 2000.0f;
constexpr float kMidHz = 800.0f;
constexpr float kMidQ = 0.7f;
constexpr float kLowHz = 300.0f;

// A change redesigns the band at every control tick for 194 ticks (a net 31 down per tick),
// bringing it within 0.95^194 of its target; after that, once every 32 ticks.
constexpr std::int32_t kRedesignTicks = 6000;
// Worked: 6000 / 31 is 193.5, so there are 194 busy ticks. That is about 0.26 s both at 48 kHz
// with 64-sample ticks and at 96 kHz with 128-sample ticks.
constexpr std::int32_t kRedesignCost = 32;

// Restarts a band's countdown when a value it follows has moved. A NaN counts as a move.
inline void follow (float value, float& target, std::int32_t& countdown) noexcept
{
    if (value != target)
    {
        target = value;
        countdown = kRedesignTicks;
    }
}
} // namespace

void Equalizer::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using Tessark::AudioParameterFloat;
    using Range = juce::NormalisableRange<float>;
    // Each call builds a fresh converter, so every gain parameter gets its own instance.
    const auto gainConverter = [] { return new Tessark::UnitTextConverter ("dB", 1, false, true); };

    layout.add (std::make_unique<AudioParameterFloat> (
        hiGainId, "EQ Hi Band Gain", "dB", Range (-9.0f, 9.0f, 0.0f, 1.0f), 0.0f, gainConverter()));
    layout.add (std::make_unique<AudioParameterFloat> (hiFreqId, "EQ Hi Band Frequency", "Hz",
                                                       Range (900.0f, 13000.0f, 1.0f, 0.2f), kHiDefaultHz,
                                                       new Tessark::FrequencyTextConverter()));
    layout.add (std::make_unique<AudioParameterFloat> (
        midGainId, "EQ Mid Band Gain", "dB", Range (-9.0f, 9.0f, 0.0f, 1.0f), 0.0f, gainConverter()));
    layout.add (std::make_unique<AudioParameterFloat> (
        lowGainId, "EQ Low Band Gain", "dB", Range (-9.0f, 9.0f, 0.0f, 1.0f), 0.0f, gainConverter()));
}

// getRawParameterValue gives null for an id the tree lacks, so the tree must be built from the
// layout addParameters fills.
Equalizer::Equalizer (juce::AudioProcessorValueTreeState& tree)
    : hiGainValue (tree.getRawParameterValue (hiGainId))
    , hiFreqValue (tree.getRawParameterValue (hiFreqId))
    , midGainValue (tree.getRawParameterValue (midGainId))
    , lowGainValue (tree.getRawParameterValue (lowGainId))
    , parameters (tree)
{
}

void Equalizer::prepare (double sampleRate, int) noexcept
{
    controlMask = controlMaskFor (sampleRate);
    counter = 0;

    const float inverseSampleRate = 1.0f / static_cast<float> (sampleRate);
    hiBand.reset (BiquadSection::highShelfBelow, 0.0f, kHiDefaultHz, 1.0f, kSqrt2, inverseSampleRate);
    midBand.reset (BiquadSection::bell, 0.0f, kMidHz, kMidQ, -kSqrt2, inverseSampleRate);
    lowBand.reset (BiquadSection::lowShelfAbove, 0.0f, kLowHz, 1.0f, kSqrt2, inverseSampleRate);

    // Starts fully wet with a dry target: the first block fades in to whatever it finds.
    for (auto* band : {&hiBand, &midBand, &lowBand})
    {
        band->wet = 1.0f;
        band->dry = 0.0f;
        band->design();
    }

    // From zero a countdown turns positive after one tick, so each band is redesigned at the
    // second control tick even without a change.
    redesignCountdown = {};
    bandStates = {};
}

void Equalizer::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    // Channels past kMaxChannels pass through untouched.
    const int numChannels = std::min (buffer.getNumChannels(), kMaxChannels);
    const int numSamples = buffer.getNumSamples();
    float* channels[kMaxChannels];

    for (int c = 0; c < numChannels; ++c)
        channels[c] = buffer.getWritePointer (c);

    const float wetTarget = bypassed ? 0.0f : 1.0f;
    BiquadSection* const bands[kNumBands] = {&hiBand, &midBand, &lowBand};

    const auto followWet = [wetTarget] (BiquadSection& band, std::int32_t& countdown)
    {
        follow (wetTarget, band.targetWet, countdown);
        // The targets sum to one, and both weights start at 1 and 0 with the same smoothing, so
        // wet + dry stays 1 apart from the anti-denormal offset. Entering bypass, wet goes 1,
        // 0.95, 0.9025 over the first ticks.
        band.targetDry = 1.0f - band.targetWet;
    };

    // The hi band's gain, frequency and wet target share one countdown. Changes made inside a
    // block take effect from the next block.
    follow (hiGainValue->load (std::memory_order_relaxed), hiBand.targetGain, redesignCountdown[0]);
    follow (hiFreqValue->load (std::memory_order_relaxed), hiBand.targetFrequency, redesignCountdown[0]);
    followWet (hiBand, redesignCountdown[0]);
    follow (midGainValue->load (std::memory_order_relaxed), midBand.targetGain, redesignCountdown[1]);
    followWet (midBand, redesignCountdown[1]);
    follow (lowGainValue->load (std::memory_order_relaxed), lowBand.targetGain, redesignCountdown[2]);
    followWet (lowBand, redesignCountdown[2]);

    for (int i = 0; i < numSamples; ++i)
    {
        // The counter is not reset per block, so with mask 63 ticks fall every 64 samples across
        // block boundaries.
        if ((counter & controlMask) == 0)
        {
            for (size_t b = 0; b < (size_t) kNumBands; ++b)
            {
                auto& band = *bands[b];
                band.wet = kSmoothing * band.targetWet + kSmoothingKeep * band.wet + kAntiDenormal;
                band.dry = kSmoothing * band.targetDry + kSmoothingKeep * band.dry + kAntiDenormal;

                if (redesignCountdown[b] > 0)
                {
                    band.design();
                    redesignCountdown[b] -= kRedesignCost;
                }

                redesignCountdown[b] += 1;
            }
        }

        // The type of the lambda's second argument sets the sample type that gather, run and
        // scatter use for channel c. Each band reads the previous band's blended output and keeps
        // its own state per channel.
        Lanes::forChannels (
            numChannels,
            [&] (int c, auto lanes)
            {
                using T = decltype (lanes);
                const T x = Lanes::gather<T> (channels, c, i);
                const T x1 = Lanes::run (hiBand, x, bandStates[0], c) * hiBand.wet + x * hiBand.dry;
                const T x2 = x1 * midBand.dry + Lanes::run (midBand, x1, bandStates[1], c) * midBand.wet;
                const T x3 = x2 * lowBand.dry + Lanes::run (lowBand, x2, bandStates[2], c) * lowBand.wet;
                Lanes::scatter (channels, c, i, x3);
            });

        ++counter;
    }
}
