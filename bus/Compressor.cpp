/*
 * Compresses a buffer with one gain shared by all channels, derived from the loudest channel after
 * an optional high-pass. prepare must run before process: it sets the control and publishing masks
 * for the rate, designs the sidechain filter once and resets the counter. In process every sample
 * feeds the detector maxima, control steps smooth makeup and the filter's wet/dry and frequency,
 * and every 4th sample the detector turns held peak power into a log2 reduction with attack or
 * release smoothing, ramping the gain toward it. At block end the input peak and the deepest gain
 * go to the atomics and the host meters.
 */
#include "Compressor.h"

#include "Dynamics.h"

#include "framework/processor/AudioParameter.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace ControlRate;
using namespace Dynamics;

constexpr float kSqrt2 = 1.41421354f;
constexpr float kSidechainStartHz = 20.0f;

// The bilinear high-pass means nothing at or past Nyquist, and the parameter reaches 16 kHz.
constexpr float kMaxSidechainFraction = 0.45f;

// The detector runs every 4th sample: 0.001 / 4 turns milliseconds into its time constants.
constexpr float kDetectorSecondsPerMs = 0.00025f;
constexpr float kHoldMs = 5.0f;

// A reduction never drops to 0, so the detector stays off denormals; fastExp2 of it is exactly 1.
constexpr float kMinReduction = 1e-20f;
// Each detector window starts from this floor, so a silent window still hands a positive power to
// the hold step.
constexpr float kPeakPowerFloor = 1e-20f;

// The input peak falls by 10^(-1024 / sampleRate) per publishing period: 20 dB/s at 48 kHz.
constexpr float kPeakFallSamples = 1024.0f;
} // namespace

void Compressor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using Tessark::AudioParameterFloat;
    using Tessark::UnitTextConverter;
    using Range = juce::NormalisableRange<float>;

    layout.add (std::make_unique<AudioParameterFloat> (thresholdId, "Compressor Threshold", "dB",
                                                       Range (-60.0f, 0.0f, 0.0f, 1.0f), 0.0f,
                                                       new UnitTextConverter ("dB", 1, false, true)));
    layout.add (std::make_unique<AudioParameterFloat> (ratioId, "Compressor Ratio", ":1",
                                                       Range (1.0f, 10.0f, 0.01f, 0.45f), 3.0f,
                                                       new UnitTextConverter (":1", 1, false, false)));
    layout.add (std::make_unique<AudioParameterFloat> (attackId, "Compressor Attack", "ms",
                                                       Range (0.1f, 100.0f, 0.0f, 1.0f), 10.0f,
                                                       new UnitTextConverter ("ms", 0, false, true)));
    layout.add (std::make_unique<AudioParameterFloat> (releaseId, "Compressor Release", "ms",
                                                       Range (5.0f, 500.0f, 0.0f, 1.0f), 100.0f,
                                                       new UnitTextConverter ("ms", 0, false, true)));
    layout.add (std::make_unique<Tessark::AudioParameterBool> (hpfInId, "Compressor Sidechain HPF In", false,
                                                               "On", "Off", true));
    layout.add (std::make_unique<AudioParameterFloat> (hpfFreqId, "Compressor Sidechain HPF Frequency", "Hz",
                                                       Range (20.0f, 16000.0f, 1.0f, 0.2f), 20.0f,
                                                       new Tessark::FrequencyTextConverter()));
    layout.add (std::make_unique<AudioParameterFloat> (makeupId, "Compressor Makeup", "dB",
                                                       Range (0.0f, 30.0f, 0.0f, 1.0f), 0.0f,
                                                       new UnitTextConverter ("dB", 1, false, true)));
    layout.add (std::make_unique<Tessark::AudioParameterMeter> (inputMeterId, "Compressor Input Meter",
                                                                juce::AudioProcessorParameter::inputMeter));
    layout.add (std::make_unique<Tessark::AudioParameterMeter> (
        reductionMeterId, "Compressor Reduction Meter",
        juce::AudioProcessorParameter::compressorLimiterGainReductionMeter));
}

// The raw value pointers belong to the tree, which must outlive this module; the meter IDs must
// name Tessark parameters, as the assert checks.
Compressor::Compressor (juce::AudioProcessorValueTreeState& tree)
    : thresholdValue (tree.getRawParameterValue (thresholdId))
    , ratioValue (tree.getRawParameterValue (ratioId))
    , attackValue (tree.getRawParameterValue (attackId))
    , releaseValue (tree.getRawParameterValue (releaseId))
    , hpfInValue (tree.getRawParameterValue (hpfInId))
    , hpfFreqValue (tree.getRawParameterValue (hpfFreqId))
    , makeupValue (tree.getRawParameterValue (makeupId))
    , inputMeterParameter (dynamic_cast<Tessark::AudioParameter*> (tree.getParameter (inputMeterId)))
    , reductionMeterParameter (dynamic_cast<Tessark::AudioParameter*> (tree.getParameter (reductionMeterId)))
{
    jassert (inputMeterParameter != nullptr && reductionMeterParameter != nullptr);
}

void Compressor::prepare (double newSampleRate, int) noexcept
{
    // The rate is truncated to whole hertz here and in every coefficient derived from it; counter
    // 0 makes the first sample a control step and a peak decay.
    sampleRate = static_cast<int> (newSampleRate);
    controlMask = controlMaskFor (sampleRate);
    publishMask = publishMaskFor (sampleRate);
    counter = 0;

    const float sr = static_cast<float> (sampleRate);
    // Designed once here so the coefficients are valid before the first block; reset leaves it
    // fully dry, so the detector hears the unfiltered signal until the switch fades the filter in.
    sidechainFilter.reset (BiquadSection::highPass2, 0.0f, kSidechainStartHz, 1.0f, -kSqrt2, 1.0f / sr);
    sidechainFilter.design();
    sidechainState = {};
    // 0.45 fs is 21.6 kHz at 48 kHz, above the parameter's top, but 14.4 kHz at 32 kHz, where the
    // top of the range is cut.
    maxSidechainFrequency = kMaxSidechainFraction * sr;

    peakFall = std::pow (10.0f, -kPeakFallSamples / sr);
    publishedInputLevel.store (0.0f, std::memory_order_relaxed);
    publishedGain.store (0.0f, std::memory_order_relaxed);
}

void Compressor::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    // Channels past kMaxChannels are neither read nor written.
    const int numChannels = std::min (buffer.getNumChannels(), kMaxChannels);
    const int numSamples = buffer.getNumSamples();
    float* channels[kMaxChannels];
    float input[kMaxChannels];

    for (int c = 0; c < numChannels; ++c)
        channels[c] = buffer.getWritePointer (c);

    // Threshold, ratio and makeup act from the next block on, unsmoothed; bypass takes them to
    // neutral and lifts the gain floor to 1.
    float threshold = 0.0f, ratio = 1.0f, makeup = 0.0f;

    if (!bypassed)
    {
        threshold = thresholdValue->load (std::memory_order_relaxed);
        ratio = ratioValue->load (std::memory_order_relaxed);
        makeup = makeupValue->load (std::memory_order_relaxed);
    }

    // A floor of 1 in bypass holds the target gain at 1 while the detector and input meter keep
    // running; attack and release are read either way, so the detector state stays current.
    gainFloor = bypassed ? 1.0f : 0.0f;
    const float attack = attackValue->load (std::memory_order_relaxed);
    const float release = releaseValue->load (std::memory_order_relaxed);

    thresholdLog2 = threshold * kLog2PerDb;
    // Ratio 4 gives slope 0.75, removing three quarters of each step over the threshold; ratio 1
    // gives 0 and no reduction.
    slope = 1.0f - 1.0f / ratio;

    const float sr = static_cast<float> (sampleRate);
    // Time constants count detector steps: at 48 kHz an attack of 10 ms is 48000 x 0.00025 x 10 =
    // 120 steps, so attackCoeff = exp(-1/120), about 0.9917.
    const float holdDecay = std::exp (-1.0f / (sr * kDetectorSecondsPerMs * kHoldMs));
    const float attackCoeff = std::exp (-1.0f / (sr * kDetectorSecondsPerMs * attack));
    const float releaseCoeff = std::exp (-1.0f / (sr * kDetectorSecondsPerMs * release));
    const float makeupTarget = std::pow (10.0f, makeup * 0.05f);

    float p = kPeakPowerFloor;
    float peak = inputPeak;

    // Channel pairs keep maxima of their own, folded in before each use; max is exact, so the
    // order of folding changes nothing.
    Lanes::Pair pairP{}, pairPeak{};
    const auto fold = [] (Lanes::Pair& pair, float& into)
    {
        into = std::max (Lanes::maxOfLanes (pair), into);
        pair = Lanes::Pair{};
    };

    for (int i = 0; i < numSamples; ++i)
    {
        const auto k = counter;

        if ((k & controlMask) == 0)
        {
            makeupGain = (kSmoothingKeep * makeupGain + kSmoothing * makeupTarget) + kAntiDenormal;
            minGain = kMeterRelaxKeep * minGain + kMeterRelaxStep;

            // wetTarget already holds kSmoothing times the 0 or 1 target, so toggling the switch
            // crossfades the detector input between dry and filtered instead of jumping; dry makes
            // up the rest of 1.
            const float wetTarget = hpfInValue->load (std::memory_order_relaxed) > 0.5f ? kSmoothing : 0.0f;
            sidechainFilter.wet = wetTarget + kSmoothingKeep * sidechainFilter.wet + kAntiDenormal;
            sidechainFilter.dry = 1.0f - sidechainFilter.wet;

            sidechainFilter.targetFrequency =
                std::min (hpfFreqValue->load (std::memory_order_relaxed), maxSidechainFrequency);
            sidechainFilter.design();

            // k is 0 only after the counter wraps at publishMask, once per publishing period; the
            // pair maxima are folded in first so the decay applies to the true peak.
            if (k == 0)
            {
                fold (pairPeak, peak);
                peak = peak * peakFall + kAntiDenormal;
            }
        }

        Lanes::forChannels (numChannels,
                            [&] (int c, auto lanes)
                            {
                                using T = decltype (lanes);
                                const T x = Lanes::gather<T> (channels, c, i);
                                // The unfiltered input is saved before filtering: the high-pass
                                // only feeds the detector, and the output is built from the saved
                                // input.
                                Lanes::store (input + c, x);
                                const T y = Lanes::run (sidechainFilter, x, sidechainState, c);
                                const T v = x * sidechainFilter.dry + y * sidechainFilter.wet;

                                if constexpr (std::is_same_v<T, float>)
                                {
                                    // One maximum over all channels links the gain across them.
                                    p = std::max (v * v, p);
                                    peak = std::max (std::abs (v), peak);
                                }
                                else
                                {
                                    pairP = Lanes::max (v * v, pairP);
                                    pairPeak = Lanes::max (Lanes::abs (v), pairPeak);
                                }
                            });

        // Counted within the block; the last 1 to 3 samples of an odd-sized block go undetected.
        if ((i & 3) == 0)
        {
            fold (pairP, p);
            peakHoldStep (p, holdDecay, hold, level);

            // Halving log2 of power gives log2 amplitude. A peak of 0.5 gives -1, a -12 dB
            // threshold is about -1.99, and with ratio 4 the reduction is about 0.75 x 0.99 =
            // 0.74: a gain near 0.6, 4.5 dB down.
            float r = (0.5f * fastLog2 (level) - thresholdLog2) * slope;
            // Written as a negated test so a NaN r also falls to the floor; below the threshold r
            // is negative and is floored, so there is no expansion.
            if (!(r > kMinReduction))
                r = kMinReduction;

            // Attack while the reduction must deepen, release while it recovers.
            const float coeff = reduction < r ? attackCoeff : releaseCoeff;
            reduction = r * (1.0f - coeff) + coeff * reduction;

            const float target = std::max (gainFloor, fastExp2 (-reduction));
            minGain = std::min (target, minGain);
            // The gap to the target is split into four equal steps, taken at this sample and the
            // next three, so the gain reaches the target just before the next detector step.
            gainStep = 0.25f * (target - gain);
            gain = gain + gainStep;
            p = kPeakPowerFloor;
        }
        else
        {
            gain = gain + gainStep;
        }

        for (int c = 0; c < numChannels; ++c)
            channels[c][i] = input[c] * gain * makeupGain;

        // The counter runs across blocks, so control steps and peak decay keep their spacing
        // whatever the block size.
        counter = (k + 1) & publishMask;
    }

    fold (pairPeak, peak);
    inputPeak = peak;
    publishedInputLevel.store (peak, std::memory_order_relaxed);
    publishedGain.store (minGain, std::memory_order_relaxed);

    // The plain setValue: the host reads the meters when it next asks. Qualified, so no virtual
    // dispatch on the audio thread.
    inputMeterParameter->Tessark::AudioParameter::setValue (std::min (1.0f, peak));
    // The reduction meter reads 0 with no reduction and grows as the deepest gain falls: a gain of
    // 0.6 shows 0.4.
    reductionMeterParameter->Tessark::AudioParameter::setValue (1.0f - minGain);
}
