/*
 * Runs a mono or stereo buffer through three filter sections in series (a high-pass, a first-order
 * shelf and a low-pass), each cross-faded with its own input. Their coefficients come from RC
 * values around an audio-taper pot, put through a bilinear transform. process reads the four
 * parameter atomics that bind stored, so bind must come first, and prepare must set the control
 * rate and clear the sections before audio flows. Every 64 samples (128 above 64 kHz) a control
 * tick moves positions and wet/dry gains one step towards their targets and redesigns the sections
 * whose counters allow it. FreqValueTextConverter maps pot positions to panel frequencies for
 * display and typing.
 */
#include "Filters.h"

#include "framework/processor/AudioParameter.h"

#include <algorithm>
#include <cmath>

namespace zolvaFilters
{

const juce::String Filters::highpassFreqId = "highpass_filter_freq";
const juce::String Filters::highpassBumpId = "highpass_filter_bump";
const juce::String Filters::lowpassFreqId = "lowpass_filter_freq";
const juce::String Filters::highBoostId = "high_boost";

namespace
{

// Panel readings of the two corner controls at the positions 0, 0.1 ... 1, in Hz.
constexpr std::array<float, 11> highpassTable{25.0f,  28.5f,  44.8f,   75.1f,   126.0f, 211.7f,
                                              357.0f, 605.4f, 1035.5f, 1800.9f, 3231.6f};
constexpr std::array<float, 11> lowpassTable{169.9f,  194.4f,  304.5f,  509.2f,   853.6f,  1430.0f,
                                             2410.0f, 4060.0f, 6835.0f, 11378.0f, 18476.0f};
// Spacing of the table positions; dividing a segment's frequency span by it gives that segment's
// slope in Hz per unit of travel.
constexpr float tableStep = 0.1f;

constexpr int highRateThreshold = 64000; // Hz; above it the control interval doubles
constexpr double fallbackInverseSampleRate = 2.2675736545352265e-05; // 1/44100 as a float

// The smoothing constants are single-precision values widened to double.
constexpr double smoothingNew = static_cast<double> (0.05f);
constexpr double smoothingOld = static_cast<double> (0.95f);
constexpr double smoothingFloor = static_cast<double> (1e-20f);

// A position change redesigns its filter at every control tick until the counter, falling by 31
// per tick, runs out (194 ticks); afterwards every filter is redesigned once per 32 ticks.
constexpr int redesignBurst = 6000;
constexpr int redesignInterval = 32;

constexpr float potOhms = 50000.0f;
constexpr float highpassSeriesOhms = 390.0f;
constexpr float highpassFarads = 1e-7f;
constexpr float lowpassSeriesOhms = 390.0f;
constexpr double lowpassFarads = 2.3748683298737e-08;
constexpr double lowpassDamping = 1.9790569520066668; // Q of 0.98953
constexpr float brightPosition = 0.2f;
constexpr float brightSeriesOhms = 2400.0f;
constexpr float brightFarads = 1.12e-8f;
constexpr double brightShelfSetting = 0.75;
constexpr double bumpOffDamping = 2.0; // Q of 1
constexpr double bumpOnDamping = 4.0;  // Q of 2

// The bilinear designs need each corner below half the sample rate. The open low-pass (about
// 17.2 kHz) gets there below 34.4 kHz, where its tangent would turn negative and the section
// unstable, so corners stop at 45 % of the sample rate; at 38.2 kHz and above nothing is limited.
constexpr double maxHalfAngle = 0.45 * juce::MathConstants<double>::pi;

// One control-tick step of a one-pole smoother: from 0 towards 1 the value goes 0.05, 0.0975,
// 0.1426 ..., so about 45 ticks cover 90 % of a jump.
void smooth (double& value, double target) noexcept
{
    // Because the floor is added on every tick, a value chasing target t settles at t + 2e-19
    // (1e-20 / 0.05) rather than at exactly t.
    value = smoothingNew * target + smoothingOld * value + smoothingFloor;
}

// Audio taper of the potentiometer: resistance share (0 ... 1) of a wiper at the given position.
float potTaper (double position) noexcept
{
    // Position 1 gives x = 0 and a share of exp(0) c - c = 0, the least resistance; position 0
    // gives x = 1 and a share of about 1.0 from the upper piece.
    const float x = 1.0f - static_cast<float> (position);

    // Below x = 0.85 the share follows an exponential, above it a quadratic in u; both pieces give
    // about 0.715 at x = 0.85.
    if (x < 0.85f)
        return std::exp (x * 5.148097f) * 0.009110787f - 0.009110787f;

    const float u = (x - 0.85f) / 0.149999976f;
    return x * 3.7292738f - 2.45459485f - 0.274678767f * (u * u);
}

double prewarp (double omega, double inverseSampleRate) noexcept
{
    // Returns tan(omega / (2 fs)) with the half-angle capped; for example, omega = 2 pi 1000 at 48
    // kHz gives a half-angle of 0.0654 and k of about 0.0655.
    return std::tan (std::min (omega * (0.5 * inverseSampleRate), maxHalfAngle));
}

int segmentBelow (float value, const std::array<float, 11>& table) noexcept
{
    // Finds the segment k (0 ... 9) whose upper end table[k + 1] is at or above the value, and
    // values above table[10] stay in segment 9. On the high-pass table, 100 Hz passes 28.5, 44.8
    // and 75.1 but not 126, so k = 3.
    int k = 0;
    while (k < 9 && value > table[static_cast<size_t> (k + 1)])
        ++k;
    return k;
}
} // namespace

//==============================================================================
FreqValueTextConverter::FreqValueTextConverter (const std::array<float, 11>& frequencyTable)
    : Tessark::UnitTextConverter ("Hz", 0, false, false, "k", 1000.0f, true)
    , table (frequencyTable)
{
}

float FreqValueTextConverter::positionToFrequency (float position) const noexcept
{
    // Positions past the end of travel clamp to the last reading.
    if (position > 1.0f)
        return table[10];

    // Segment k covers (0.1 k, 0.1 (k + 1)]; below 0 the first one extends.
    static constexpr float upperEnds[10] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    size_t k = 0;
    while (k < 9 && position > upperEnds[k])
        ++k;

    const float start = k == 0 ? 0.0f : upperEnds[k - 1];
    // Linear interpolation inside the segment: 0.25 on the high-pass table falls in segment 2,
    // giving 0.05 (75.1 - 44.8) / 0.1 + 44.8, about 59.95 Hz.
    return (position - start) * ((table[k + 1] - table[k]) / tableStep) + table[k];
}

float FreqValueTextConverter::frequencyToPosition (float frequency) const noexcept
{
    // Frequencies above the table clamp to full travel; those below table[0] extrapolate segment 0
    // to a position below 0.
    if (frequency > table[10])
        return 1.0f;

    const auto k = static_cast<size_t> (segmentBelow (frequency, table));
    // Inverts the interpolation: 100 Hz on the high-pass table gives 0.3 + 24.9 / 509, about
    // 0.349.
    return tableStep * static_cast<float> (k) +
           (frequency - table[k]) / ((table[k + 1] - table[k]) / tableStep);
}

juce::String FreqValueTextConverter::valueToText (float position) const
{
    const float frequency = positionToFrequency (position);
    // Readings from 1000 Hz up get one decimal, lower ones none.
    return format (frequency, frequency >= 1000.0f ? 1 : 0);
}

float FreqValueTextConverter::textToValue (const juce::String& text) const
{
    // The base class turns the text into a number, which is then read as a frequency and mapped
    // back to a pot position.
    return frequencyToPosition (Tessark::UnitTextConverter::textToValue (text));
}

//==============================================================================
void Filters::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    auto* highpassText = new FreqValueTextConverter (highpassTable);
    auto* lowpassText = new FreqValueTextConverter (lowpassTable);
    // Linear travel from 0 to 1 with no step: the parameter value is the pot position itself, and
    // the converters supply the frequency text.
    const juce::NormalisableRange<float> travel (0.0f, 1.0f, 0.0f, 1.0f);

    // The high-pass defaults to position 0, its lowest corner, and the low-pass to position 1,
    // fully open.
    layout.add (std::make_unique<Tessark::AudioParameterFloat> (highpassFreqId, "High-Pass Filter Frequency",
                                                                "Hz", travel, 0.0f, highpassText));
    layout.add (std::make_unique<Tessark::AudioParameterBool> (highpassBumpId, "High-Pass Filter Bump", false,
                                                               "On", "Off", true));
    layout.add (std::make_unique<Tessark::AudioParameterFloat> (lowpassFreqId, "Low-Pass Filter Frequency",
                                                                "Hz", travel, 1.0f, lowpassText));
    layout.add (std::make_unique<Tessark::AudioParameterBool> (highBoostId, "Bright Boost", false, "On",
                                                               "Off", true));
}

void Filters::bind (juce::AudioProcessorValueTreeState& parameters)
{
    bypassed = false;
    // These raw values point into the parameter tree, and process dereferences them without a null
    // check, so bind has to run before the first process.
    highpassValue = parameters.getRawParameterValue (highpassFreqId);
    bumpValue = parameters.getRawParameterValue (highpassBumpId);
    lowpassValue = parameters.getRawParameterValue (lowpassFreqId);
    brightValue = parameters.getRawParameterValue (highBoostId);
    jassert (highpassValue != nullptr && bumpValue != nullptr && lowpassValue != nullptr &&
             brightValue != nullptr);
}

void Filters::prepare (double sampleRate, int) noexcept
{
    // At 48 kHz this gives 750 control ticks per second, and at 96 kHz the doubled interval gives
    // the same 750.
    controlMask = sampleRate > highRateThreshold ? 127 : 63;
    // With every counter at zero, the first sample is a control tick and no redesign is pending.
    counter = highpassRedesign = lowpassRedesign = brightRedesign = 0;

    // A sample rate of 0 or below falls back to the 44.1 kHz value instead of dividing by it.
    const double inverseSampleRate = sampleRate > 0.0 ? 1.0 / sampleRate : fallbackInverseSampleRate;

    // Resetting a section zeroes its coefficients and filter state and sets wet 0 and dry 1, so
    // output starts dry and the wet paths fade in over the control ticks.
    for (auto* section : {&highpass, &lowpass, &bright})
    {
        *section = FilterSection();
        section->inverseSampleRate = inverseSampleRate;
    }

    // Only the high-pass and low-pass positions get new targets in process; the shelf keeps this
    // fixed position and is never smoothed.
    highpass.dampingTarget = highpass.damping = bumpOffDamping;
    lowpass.targetPosition = lowpass.position = 1.0;
    bright.targetPosition = bright.position = static_cast<double> (brightPosition);
    bright.shelfSetting = brightShelfSetting;
}

void Filters::designHighpass() noexcept
{
    // The pot resistance plus the series resistor sets the RC time constant, whose inverse is the
    // corner in rad/s; at position 1 the taper share is 0, so rc = 390 Ohm x 100 nF = 39
    // microseconds.
    const float rc = (potTaper (highpass.position) * potOhms + highpassSeriesOhms) * highpassFarads;
    const double k = prewarp (1.0 / static_cast<double> (rc), highpass.inverseSampleRate);
    const double kk = k * k;
    // Because damping holds twice Q, j equals k / Q, the resonance term of the bilinear section.
    const double j = 2.0 * k / highpass.damping;
    // n scales the denominator so that a0 = 1; the feedback terms are stored negated as a1n and
    // a2n, so tick adds them.
    const double n = 1.0 / (1.0 + kk + j);

    // The numerator carries a factor 2 that the wet gain halves again.
    highpass.b0 = 2.0 * n;
    highpass.b1 = -4.0 * n;
    highpass.b2 = 2.0 * n;
    highpass.a1n = -n * (2.0 * kk - 2.0);
    highpass.a2n = -n * (1.0 + kk - j);
}

void Filters::designLowpass() noexcept
{
    const float ohms = potTaper (lowpass.position) * potOhms + lowpassSeriesOhms;
    // Here the RC product is formed in double, while the other two sections form theirs in float.
    const double k = prewarp (1.0 / (static_cast<double> (ohms) * lowpassFarads), lowpass.inverseSampleRate);
    const double kk = k * k;
    const double j = 2.0 * k / lowpassDamping;
    const double n = 1.0 / (1.0 + kk + j);

    // Numerator kk (1, 2, 1): at z = 1 the numerator and the denominator both sum to 4 kk n, so
    // the DC gain is exactly 1.
    lowpass.b0 = kk * n;
    lowpass.b1 = 2.0 * kk * n;
    lowpass.b2 = kk * n;
    lowpass.a1n = -n * (2.0 * kk - 2.0);
    lowpass.a2n = -n * (1.0 + kk - j);
}

void Filters::designBright() noexcept
{
    const float rc = (potTaper (bright.position) * potOhms + brightSeriesOhms) * brightFarads;
    const double k = prewarp (1.0 / static_cast<double> (rc), bright.inverseSampleRate);
    // With shelfSetting 0.75, g = 0.78 x 0.25 + 0.11 = 0.305, so the high-frequency gain is 0.695
    // / 0.305, about 2.28.
    const auto g = static_cast<double> (0.78f * (1.0f - static_cast<float> (bright.shelfSetting)) + 0.11f);
    const double m = 1.0 / (k + g);

    // First order: DC gain 1, high-frequency gain (1 - g) / g.
    bright.b0 = (1.0 + k - g) * m;
    bright.b1 = (k + g - 1.0) * m;
    bright.b2 = 0.0;
    bright.a1n = (g - k) * m;
    bright.a2n = 0.0;
}

void Filters::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    // With no channels there is no channel 0 to write to.
    if (numChannels == 0)
        return;

    const double p =
        juce::jlimit (0.0, 1.0, static_cast<double> (highpassValue->load (std::memory_order_relaxed)));
    // Exact comparison: any change of position, however small, starts a burst of redesigns, while
    // an unchanged value starts none.
    if (p != highpass.targetPosition)
    {
        highpass.targetPosition = p;
        highpassRedesign = redesignBurst;
    }

    // The bump only moves the damping target and starts no burst, so the new damping reaches the
    // coefficients at the next periodic redesign (once per 32 control ticks) unless a position
    // change is bursting.
    highpass.dampingTarget =
        bumpValue->load (std::memory_order_relaxed) > 0.5f ? bumpOnDamping : bumpOffDamping;

    if (bypassed)
    {
        // Bypass fades every section to dry over the smoother's ticks rather than switching at
        // once.
        for (auto* section : {&highpass, &lowpass, &bright})
        {
            section->wetTarget = 0.0;
            section->dryTarget = 1.0;
        }
    }
    else
    {
        highpass.wetTarget = lowpass.wetTarget = 1.0;
        highpass.dryTarget = lowpass.dryTarget = 0.0;

        // Bright Boost off fades only the shelf to dry; the high-pass and low-pass stay fully wet.
        const bool boost = brightValue->load (std::memory_order_relaxed) >= 0.5f;
        bright.wetTarget = boost ? 1.0 : 0.0;
        bright.dryTarget = boost ? 0.0 : 1.0;
    }

    const double q =
        juce::jlimit (0.0, 1.0, static_cast<double> (lowpassValue->load (std::memory_order_relaxed)));
    if (q != lowpass.targetPosition)
    {
        lowpass.targetPosition = q;
        lowpassRedesign = redesignBurst;
    }

    // Only a stereo pair is filtered as two channels; otherwise channel 0 feeds both state sets and
    // the second result is dropped.
    const bool stereo = numChannels == 2;
    float* out0 = buffer.getWritePointer (0);
    float* out1 = stereo ? buffer.getWritePointer (1) : out0;

    for (int i = 0; i < numSamples; ++i)
    {
        // counter wraps with the mask, so this holds once per 64 (or 128) samples, starting with
        // the first sample after prepare.
        if ((counter & controlMask) == 0)
        {
            smooth (highpass.wet, highpass.wetTarget);
            smooth (highpass.dry, highpass.dryTarget);
            smooth (highpass.position, highpass.targetPosition);
            smooth (highpass.damping, highpass.dampingTarget);
            // During a burst the net change per tick is -31 (minus 32, plus 1). Otherwise the
            // counter climbs back above 0 and fires once every 32 ticks.
            if (highpassRedesign > 0)
            {
                designHighpass();
                highpassRedesign -= redesignInterval;
            }
            ++highpassRedesign;

            smooth (lowpass.wet, lowpass.wetTarget);
            smooth (lowpass.dry, lowpass.dryTarget);
            smooth (lowpass.position, lowpass.targetPosition);
            if (lowpassRedesign > 0)
            {
                designLowpass();
                lowpassRedesign -= redesignInterval;
            }
            ++lowpassRedesign;

            smooth (bright.wet, bright.wetTarget);
            smooth (bright.dry, bright.dryTarget);
            if (brightRedesign > 0)
            {
                designBright();
                brightRedesign -= redesignInterval;
            }
            // The shelf never gets a burst, so it is designed only on this 32-tick cycle, the
            // first time on the second control tick after prepare.
            ++brightRedesign;
        }

        // Halves the high-pass wet gain to cancel the factor 2 in its numerator.
        const double highpassWet = 0.5 * highpass.wet;
        // Both inputs are read before either output is written, since out1 may be the same pointer
        // as out0.
        const float inputs[2] = {out0[i], out1[i]};
        float outputs[2];

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto x = static_cast<double> (inputs[ch]);
            // Each stage's result is rounded to float before it enters the next one.
            const auto h = static_cast<float> (highpass.tick (x, ch) * highpassWet + x * highpass.dry);
            const auto hd = static_cast<double> (h);
            const auto e = static_cast<float> (hd * bright.dry + bright.tick (hd, ch) * bright.wet);
            const auto ed = static_cast<double> (e);
            outputs[ch] = static_cast<float> (ed * lowpass.dry + lowpass.tick (ed, ch) * lowpass.wet);
        }

        out0[i] = outputs[0];
        // Channels beyond the second are left as they are.
        if (stereo)
            out1[i] = outputs[1];

        counter = (counter + 1) & controlMask;
    }
}

} // namespace zolvaFilters
