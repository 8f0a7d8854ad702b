/*
 * Trims and limits the bus output. On each sample, every channel is scaled by the smoothed trim,
 * and the loudest channel's power goes through peakHoldStep. The held level's excess over -2 dB,
 * in log2 amplitude, becomes the reduction. The reduction rises at once and decays with a release
 * that releaseRamp selects, and one shared gain is applied to all channels. Control ticks update
 * the trim and ease the gain meter; the tick where the counter is 0 also publishes the output
 * needle and the deepest gain.
 */
#include "OutputStage.h"

#include "Dynamics.h"

#include "framework/processor/AudioParameter.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace ControlRate;
using namespace Dynamics;

// -2/20 * log2(10) = -0.3322, which is -2 dB expressed in log2 amplitude units.
constexpr float kThresholdLog2 = -0.3321928f; // -2 dB

// 225 ms, kept as the product it was tuned as.
constexpr float kShortReleaseFactorA = 15.0f;
constexpr float kShortReleaseFactorB = 15.000001f;
constexpr float kLongReleaseMs = 300.0f;
constexpr float kHoldMs = 5.0f;
// The ramp crosses the middle, and switches release, after 0.2 s net of limiting.
constexpr float kRampSeconds = 0.4f;

// Serves as the reduction floor and as the test for limiting.
constexpr float kMinReduction = 1e-20f;
// A power floor, so fastLog2 of a silent sample stays finite.
constexpr float kPeakPowerFloor = 1e-20f;

constexpr float kMeterKeep = 0.85f;
constexpr float kMeterTake = 0.15f;
} // namespace

void OutputStage::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    layout.add (
        std::make_unique<Tessark::AudioParameterBool> (limiterInId, "Limiter In", true, "On", "Off", true));
    layout.add (std::make_unique<Tessark::AudioParameterFloat> (
        trimId, "Output Trim", "dB", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.1f, 1.0f), 0.0f,
        new Tessark::UnitTextConverter ("dB", 1, false, true)));
}

OutputStage::OutputStage (juce::AudioProcessorValueTreeState& tree)
    : limiterInValue (tree.getRawParameterValue (limiterInId))
    , trimValue (tree.getRawParameterValue (trimId))
{
}

void OutputStage::prepare (double sampleRate, int) noexcept
{
    controlMask = controlMaskFor (sampleRate);
    publishMask = publishMaskFor (sampleRate);
    counter = 0;
    thresholdLog2 = kThresholdLog2;

    const float sr = static_cast<float> (sampleRate);
    const float samplesPerMs = sr * 0.001f;
    // 15 * 15.000001 ms comes to about 225 ms. The coefficients are per sample because the release
    // runs on every sample.
    releaseCoeffShort = std::exp (-1.0f / (samplesPerMs * kShortReleaseFactorA * kShortReleaseFactorB));
    releaseCoeffLong = std::exp (-1.0f / (kLongReleaseMs * samplesPerMs));
    // The ramp goes from 0 to 1 over 0.4 s of continuous limiting.
    rampStep = 1.0f / (sr * kRampSeconds);
    holdDecay = std::exp (-1.0f / (samplesPerMs * kHoldMs));

    // The trim fades in from silence and the reduction meter relaxes from full.
    gain = 1.0f;
    hold = level = releaseRamp = reduction = trimGain = outputPeak = minGain = 0.0f;
}

void OutputStage::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    const int numChannels = std::min (buffer.getNumChannels(), kMaxChannels);
    const int numSamples = buffer.getNumSamples();
    float* channels[kMaxChannels];

    for (int c = 0; c < numChannels; ++c)
        channels[c] = buffer.getWritePointer (c);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto k = counter;

        if ((k & controlMask) == 0)
        {
            const float target =
                bypassed ? 1.0f : std::pow (10.0f, trimValue->load (std::memory_order_relaxed) * 0.05f);
            trimGain = (kSmoothing * target + kSmoothingKeep * trimGain) + kAntiDenormal;
            // Each control tick eases the deepest-gain reading by the shared meter relax
            // constants; the per-sample minimum further down pulls it back down.
            minGain = kMeterRelaxKeep * minGain + kMeterRelaxStep;

            if (k == 0)
            {
                // Needle smoothing: 85% of the previously published value plus 15% of the peak
                // since the last publish.
                const float needle = kMeterKeep * publishedOutputLevel.load (std::memory_order_relaxed) +
                                     kMeterTake * outputPeak + kAntiDenormal;
                publishedOutputLevel.store (std::clamp (needle, 0.0f, 1.0f), std::memory_order_relaxed);
                outputPeak = 0.0f;
                publishedGain.store (std::clamp (minGain, 0.0f, 1.0f), std::memory_order_relaxed);
            }
        }

        float p = kPeakPowerFloor;

        for (int c = 0; c < numChannels; ++c)
        {
            const float y = channels[c][i] * trimGain;
            channels[c][i] = y;
            // Linked detection: the largest squared sample across the channels drives a single
            // gain.
            p = std::max (y * y, p);
        }

        peakHoldStep (p, holdDecay, hold, level);
        // level is a power, so half its log2 is log2 amplitude. Worked example: a held peak of 1.0
        // gives over = 0 + 0.3322 and a gain of 2^-0.3322, about 0.794 or -2 dB, which lands the
        // peak on the threshold.
        const float over = 0.5f * fastLog2 (level) - thresholdLog2;
        const bool limiting = over > kMinReduction;

        // The ramp climbs while limiting and falls otherwise, clamped to 0..1 below. Above 0.5 the
        // long release applies, so sustained limiting slows the release and quiet stretches
        // restore the short one.
        releaseRamp += limiting ? rampStep : -rampStep;
        float coeff;

        if (releaseRamp < 0.0f)
        {
            releaseRamp = 0.0f;
            coeff = releaseCoeffShort;
        }
        else if (releaseRamp > 1.0f)
        {
            releaseRamp = 1.0f;
            coeff = releaseCoeffLong;
        }
        else
        {
            coeff = releaseRamp > 0.5f ? releaseCoeffLong : releaseCoeffShort;
        }

        // Attack is instant; a fall decays with the chosen release.
        reduction = std::max (limiting ? over : kMinReduction, coeff * reduction);

        const bool limiterIn = limiterInValue->load (std::memory_order_relaxed) >= 0.5f;
        // The detector, reduction and ramp keep running when the limiter is off or bypassed; only
        // the applied gain becomes 1.
        gain = (bypassed || !limiterIn) ? 1.0f : fastExp2 (-reduction);
        minGain = std::min (gain, minGain);

        for (int c = 0; c < numChannels; ++c)
        {
            const float out = channels[c][i] * gain;
            channels[c][i] = out;
            outputPeak = std::max (std::abs (out), outputPeak);
        }

        counter = (k + 1) & publishMask;
    }
}
