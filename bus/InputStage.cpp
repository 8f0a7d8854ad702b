/*
 * Processes the bus input. Each sample is scaled by a smoothed trim. When the drive switch is on
 * and the stage is not bypassed, drivePathStep then boosts the lows with the emphasis shelf and
 * applies the drive and normalising gains. It saturates, undoes the emphasis with makeup gain and
 * mixes four high shelves by their wet and dry blends. Three clocks share counter: control ticks
 * smooth the gains and decay the drive envelope, 4-sample ticks update the envelopes, normaliser
 * and shelf blends, and publish ticks push the meter value. prepare must run before process, since
 * it designs the sections and derives the coefficients.
 */
#include "InputStage.h"

#include "framework/processor/AudioParameter.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace ControlRate;

constexpr float kSqrt2 = 1.41421354f;

// The emphasis shelf boosts by this much and its inverse cuts by the same amount, so the two
// cancel around the saturator.
constexpr float kEmphasisGainDb = 7.0f;
constexpr float kEmphasisFrequencyHz = 350.0f;

// Half an octave apart in corner, 14 kHz down to 7 kHz (7000 * 2^(k/3)).
constexpr float kAirShelfFrequenciesHz[InputStage::kNumAirShelves] = {14000.001f, 11111.808f, 8819.4473f,
                                                                      7000.0f};
constexpr float kAirShelfGainDb = -3.0f;
// Each shelf's blend ramps in over a factor 2 sqrt2 of the distortion envelope, the lower shelves
// taking over where the higher ones are complete.
constexpr float kAirShelfSlopes[InputStage::kNumAirShelves] = {70.00552f, 24.75069f, 8.75069f, 3.0938363f};
// Subtracted from every slope product. With the lowest slope, 3.0938363 * 0.5 - 0.54691815 = 1, so
// the last shelf is fully in once the distortion envelope reaches 0.5, the value at full clipping.
constexpr float kAirShelfOffset = 0.54691815f;

constexpr float kKnee = 1.5f;               // saturator input where the curve flattens
constexpr float kCubicFactor = 0.14814815f; // 4/27
// Equals 4/27 * 1.5^3 = 0.5, the cubic term at the knee, so the clipped branch reports the same
// distortion as the curve where the two meet.
constexpr float kDistortionAtKnee = 0.5f;

// Per control tick: a 225-tick time constant, 0.3 s at 48 and 96 kHz.
constexpr float kDriveEnvelopeDecay = 0.995565414f;

// Time constants of the every-4th-sample envelopes (in seconds, before the factor 4).
constexpr float kSlowSeconds = 0.02f;    // 80 ms
constexpr float kFastSeconds = 0.00375f; // 15 ms
constexpr float kBlendSeconds = 0.005f;  // 20 ms

// Meter ballistics per publish tick: 15% of the new reading, 85% of the previous one.
constexpr float kMeterKeep = 0.85f;
constexpr float kMeterTake = 0.15f;
} // namespace

// Drive has no snapping, runs from -30 to +10 and defaults to -10. Trim snaps to 0.1 dB steps over
// +-24 dB.
void InputStage::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    layout.add (std::make_unique<Tessark::AudioParameterFloat> (
        driveId, "Input Drive", "", juce::NormalisableRange<float> (-30.0f, 10.0f, 0.0f, 1.0f), -10.0f,
        new Tessark::UnitTextConverter ("", 1, false, true)));
    layout.add (
        std::make_unique<Tessark::AudioParameterBool> (driveInId, "Input Drive In", true, "On", "Off", true));
    layout.add (std::make_unique<Tessark::AudioParameterFloat> (
        trimId, "Input Trim", "dB", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.1f, 1.0f), 0.0f,
        new Tessark::UnitTextConverter ("dB", 1, false, true)));
}

// The raw parameter pointers are kept so process can read them with relaxed atomic loads.
InputStage::InputStage (juce::AudioProcessorValueTreeState& tree)
    : driveValue (tree.getRawParameterValue (driveId))
    , driveInValue (tree.getRawParameterValue (driveInId))
    , trimValue (tree.getRawParameterValue (trimId))
    , parameters (tree)
{
}

// Worked example: u = 0.75 gives c = 0.0625 and an output of 0.6875. u = 1.5 gives c = 0.5 and an
// output of 1.0, meeting the clipped branch, so both output and distortion are continuous at the
// knee.
float InputStage::saturate (float u, float& distortion) noexcept
{
    if (u > kKnee)
    {
        distortion = kDistortionAtKnee;
        return 1.0f;
    }

    if (u < -kKnee)
    {
        distortion = kDistortionAtKnee;
        return -1.0f;
    }

    const float c = kCubicFactor * u * u * u;
    distortion = std::abs (c);
    return u - c;
}

// Both branches are computed on each lane and selected per lane, which matches the scalar version
// without branching.
Lanes::Pair InputStage::saturate (Lanes::Pair u, Lanes::Pair& distortion) noexcept
{
    using Lanes::splat;
    using Pair = Lanes::Pair;
    const auto over = u > splat<Pair> (kKnee);
    const auto under = u < splat<Pair> (-kKnee);
    const Pair c = kCubicFactor * u * u * u;
    distortion = (over | under) ? splat<Pair> (kDistortionAtKnee) : Lanes::abs (c);
    const Pair y = over ? splat<Pair> (1.0f) : u - c;
    return under ? splat<Pair> (-1.0f) : y;
}

// A linear ramp clamped to 0..1. Shelf 0 starts near an envelope of 0.0078 (0.54691815 / 70.00552)
// and is complete near 0.0221. Each lower shelf's smaller slope stretches its ramp over higher
// envelope values.
float InputStage::airShelfAmount (int index, float distortionEnvelope) noexcept
{
    return std::clamp (kAirShelfSlopes[index] * distortionEnvelope - kAirShelfOffset, 0.0f, 1.0f);
}

void InputStage::prepare (double newSampleRate, int) noexcept
{
    // The masks set how many samples lie between control ticks and between publish ticks. The
    // counter restarts, so the first sample triggers both.
    sampleRate = static_cast<int> (newSampleRate);
    controlMask = controlMaskFor (sampleRate);
    publishMask = publishMaskFor (sampleRate);
    counter = 0;
    trimGain = 1.0f;

    const float sr = static_cast<float> (sampleRate);
    const float inverseSampleRate = 1.0f / sr;

    auto& path = drivePath;
    // Same shelf type, frequency and Q with opposite gains, so deEmphasis undoes emphasis wherever
    // the saturator is near linear.
    path.emphasis.reset (BiquadSection::lowShelfAbove, kEmphasisGainDb, kEmphasisFrequencyHz, 1.0f, kSqrt2,
                         inverseSampleRate);
    path.deEmphasis.reset (BiquadSection::lowShelfAbove, -kEmphasisGainDb, kEmphasisFrequencyHz, 1.0f, kSqrt2,
                           inverseSampleRate);
    path.emphasis.design();
    path.deEmphasis.design();

    for (int s = 0; s < kNumAirShelves; ++s)
    {
        path.airShelves[(size_t) s].reset (BiquadSection::highShelfBelow, kAirShelfGainDb,
                                           kAirShelfFrequenciesHz[s], 1.0f, kSqrt2, inverseSampleRate);
        path.airShelves[(size_t) s].design();
    }

    // Clearing the filter states drops any ringing left over from a previous rate.
    path.emphasisState = {};
    path.deEmphasisState = {};
    path.airShelfStates = {};

    driveEnvelope = 0.0f;
    fastPeak = 0.0f;
    // Starting at the knee gives a normaliser of 1 until real peaks arrive.
    peakEnvelope = kKnee;
    normaliser = 1.0f;
    distortionEnvelope = 0.0f;
    driveGain = driveMakeup = 1.0f;
    meterSmoothed = meterInput = 0.0f;

    // These are written as per-sample coefficients but applied only every 4th sample, which
    // stretches each time constant fourfold.
    slowCoeff = std::exp (-1.0f / (kSlowSeconds * sr));
    fastCoeff = std::exp (-1.0f / (kFastSeconds * sr));
    fastCoeffComplement = 1.0f - fastCoeff;
    blendCoeff = std::exp (-1.0f / (kBlendSeconds * sr));
    blendCoeffComplement = 1.0f - blendCoeff;
}

template <typename T>
T InputStage::drivePathStep (T x, int c, T& peak, T& maxDist, T& env) noexcept
{
    auto& path = drivePath;
    // peak tracks the emphasised, driven level before the normaliser, and that level is what sets
    // the normaliser.
    const T a = Lanes::run (path.emphasis, x * driveGain, path.emphasisState, c);
    peak = Lanes::max (Lanes::abs (a), peak);

    T dist;
    const T y = saturate (a * normaliser, dist);
    maxDist = Lanes::max (dist, maxDist);
    env = Lanes::max (dist, env);

    // The makeup target is 10^(-drive/20), the reciprocal of the drive target. At -10 dB of drive,
    // the input is cut by about 0.316 and restored by about 3.162.
    T m = driveMakeup * Lanes::run (path.deEmphasis, y, path.deEmphasisState, c);

    for (size_t s = 0; s < (size_t) kNumAirShelves; ++s)
    {
        const auto& shelf = path.airShelves[s];
        // Each shelf is cross-faded against its own input by its wet and dry amounts. The shelves
        // run in series, from highest to lowest.
        m = shelf.wet * Lanes::run (shelf, m, path.airShelfStates[s], c) + shelf.dry * m;
    }

    return m;
}

void InputStage::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    // Channels beyond kMaxChannels are left untouched.
    const int numChannels = std::min (buffer.getNumChannels(), kMaxChannels);
    const int numSamples = buffer.getNumSamples();
    float* channels[kMaxChannels];

    for (int c = 0; c < numChannels; ++c)
        channels[c] = buffer.getWritePointer (c);

    const bool driveIn = driveInValue->load (std::memory_order_relaxed) >= 0.5f;
    const float drive = driveValue->load (std::memory_order_relaxed);
    const float driveTarget = std::pow (10.0f, 0.05f * drive);
    const float makeupTarget = std::pow (10.0f, -0.05f * drive);
    // Bypass skips the drive path, but trim is still applied while it glides to unity.
    const bool runDrive = driveIn && !bypassed;

    // env carries the drive envelope across blocks; the tiny offset keeps it off denormals.
    float env = driveEnvelope + kAntiDenormal;
    float peak = 0.0f;
    float maxDist = 0.0f;

    // Channel pairs keep maxima of their own, folded in before each use; max is exact, so the
    // order of folding changes nothing.
    Lanes::Pair pairEnv{}, pairPeak{}, pairMaxDist{};
    const auto fold = [] (Lanes::Pair& pair, float& into)
    {
        into = std::max (Lanes::maxOfLanes (pair), into);
        pair = Lanes::Pair{};
    };

    for (int i = 0; i < numSamples; ++i)
    {
        if (counter == 0)
        {
            // Publish tick: smooths in the value set at the end of the last block and then clears
            // it, so each meter reading is counted only once.
            meterSmoothed = kMeterTake * meterInput + kMeterKeep * meterSmoothed + kAntiDenormal;
            publishedDrive.store (std::clamp (meterSmoothed, 0.0f, 1.0f), std::memory_order_relaxed);
            meterInput = 0.0f;
        }

        if ((counter & controlMask) == 0)
        {
            fold (pairEnv, env);
            // On each control tick the running distortion maximum decays, so the drive meter falls
            // back once saturation stops.
            env *= kDriveEnvelopeDecay;
            driveGain = kSmoothingKeep * driveGain + kSmoothing * driveTarget + kAntiDenormal;
            driveMakeup = kSmoothingKeep * driveMakeup + kSmoothing * makeupTarget + kAntiDenormal;
            // Under bypass the trim target becomes unity, so toggling bypass glides rather than
            // jumps.
            const float trimTarget =
                bypassed ? 1.0f : std::pow (10.0f, 0.05f * trimValue->load (std::memory_order_relaxed));
            trimGain = kSmoothing * trimTarget + kSmoothingKeep * trimGain + kAntiDenormal;
        }

        Lanes::forChannels (numChannels,
                            [&] (int c, auto lanes)
                            {
                                using T = decltype (lanes);
                                // Trim is applied before the drive and also on the path taken when
                                // drive is off.
                                const T x = Lanes::gather<T> (channels, c, i) * trimGain;

                                if (!runDrive)
                                    Lanes::scatter (channels, c, i, x);
                                else if constexpr (std::is_same_v<T, float>)
                                    Lanes::scatter (channels, c, i, drivePathStep (x, c, peak, maxDist, env));
                                else
                                    Lanes::scatter (channels, c, i,
                                                    drivePathStep (x, c, pairPeak, pairMaxDist, pairEnv));
                            });

        // Counted within the block: the first window is sample 0 alone.
        if ((i & 3) == 0 && driveIn)
        {
            // 4-sample tick: the maxima gathered across all channels since the last tick feed the
            // envelopes and are then cleared. This runs whenever the switch is on, even under
            // bypass, when nothing feeds the maxima and the envelopes decay.
            fold (pairPeak, peak);
            fold (pairMaxDist, maxDist);

            fastPeak = fastCoeffComplement * peak + fastCoeff * fastPeak + kAntiDenormal;
            // Floored at the knee, which keeps the normaliser at most 1. For example, a fastPeak
            // of 3 gives a normaliser of 0.5.
            peakEnvelope = std::max ({fastPeak, kKnee, slowCoeff * peakEnvelope});
            distortionEnvelope = std::max (maxDist, slowCoeff * distortionEnvelope + kAntiDenormal);
            // Keeps the saturator's input peaks near the knee; not undone after it.
            normaliser = kKnee / peakEnvelope;

            for (int s = 0; s < kNumAirShelves; ++s)
            {
                auto& shelf = drivePath.airShelves[(size_t) s];
                // Each blend glides toward its ramp amount with the blend time constant. Wet and
                // dry chase k and 1 - k, so they stay summed near 1.
                const float k = airShelfAmount (s, distortionEnvelope);
                shelf.wet = blendCoeffComplement * k + blendCoeff * shelf.wet + kAntiDenormal;
                shelf.dry = blendCoeffComplement * (1.0f - k) + blendCoeff * shelf.dry + kAntiDenormal;
            }

            peak = 0.0f;
            maxDist = 0.0f;
        }

        counter = (counter + 1) & publishMask;
    }

    fold (pairEnv, env);
    driveEnvelope = env;
    // env reaches 0.5 at full clipping, so doubling it maps full clipping to a meter value of 1.
    meterInput = 2.0f * env;
}
