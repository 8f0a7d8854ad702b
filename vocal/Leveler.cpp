#include "Leveler.h"

#include "BitPatternMath.h"
#include "framework/processor/AudioParameter.h"

#include <algorithm>
#include <cmath>

const juce::String Leveler::inputDriveId = "input_drive";
const juce::String Leveler::reductionMeterId = "reduction_meter";

namespace
{

constexpr int highRateThreshold = 64000; // Hz; above it the tick intervals double
constexpr float detectorTimeMs = 20.0f;  // both detector smoothers; the hold decays twice as fast
constexpr float detectorRateFactor =
    0.00025f; // ms to seconds, divided by the detector's every-4th-sample rate

// 127 + log2 of the threshold power (-26.4 dBFS).
constexpr float thresholdOffsetActive = 118.23011f;
// 0.2142857 dB of reduction per dB of power above the threshold, in log2 units. The float nearest
// 3/28 is one unit lower; this is the value the leveler was tuned with.
constexpr float slopeActive = 0.107142866f;
constexpr float powerCeiling = 10.0f;
constexpr float reductionCeiling = 10.0f;
constexpr float holdFactor = 2.781828f;
constexpr float floorValue = 1e-20f; // keeps the detector and the smoothers off denormals

constexpr float smoothingNew = 0.05f;
constexpr float smoothingOld = 0.95f;
constexpr float meterRelaxOld = 0.9856f;
constexpr float meterRelaxNew = 0.0144000053f;
} // namespace

void Leveler::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    layout.add (std::make_unique<Tessark::AudioParameterFloat> (
        inputDriveId, "Voice Intensity", "dB", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.1f, 1.0f),
        0.0f, new Tessark::UnitTextConverter ("dB", 1, false, true)));
    layout.add (std::make_unique<Tessark::AudioParameterMeter> (
        reductionMeterId, "Leveler Reduction Meter",
        juce::AudioProcessorParameter::compressorLimiterGainReductionMeter));
}

void Leveler::bind (juce::AudioProcessorValueTreeState& parameters)
{
    bypassed = false;
    driveValue = parameters.getRawParameterValue (inputDriveId);
    reductionMeter = parameters.getParameter (reductionMeterId);
    jassert (driveValue != nullptr && reductionMeter != nullptr);
}

void Leveler::prepare (double newSampleRate, int) noexcept
{
    sampleRate = static_cast<int> (newSampleRate);
    const bool highRate = sampleRate > highRateThreshold;
    controlMask = highRate ? 127 : 63;
    publishMask = highRate ? 2047 : 1023;

    counter = 0;
    driveGain = 0.0f;
    publishedGain.store (0.0f);
    power = smoothedReduction = reduction = hold = gainStep = 0.0f;
    gain = 1.0f;
    minGain = 1.0f;
}

void Leveler::process (juce::AudioBuffer<float>& buffer)
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    if (numChannels == 0)
        return;

    float driveDb = 0.0f;

    if (bypassed)
    {
        slope = 0.0f;
    }
    else
    {
        driveDb = driveValue->load (std::memory_order_relaxed);
        thresholdOffset = thresholdOffsetActive;
        slope = slopeActive;
    }

    const auto rate = static_cast<float> (sampleRate);
    detectorCoeff = std::exp (-1.0f / (rate * detectorRateFactor * detectorTimeMs));
    holdDecay = std::exp (-2.0f / (rate * detectorRateFactor * detectorTimeMs));
    const float detectorNew = 1.0f - detectorCoeff;

    const float driveTarget = std::pow (10.0f, 0.05f * driveDb);

    // Only a stereo pair is linked; any other layout levels channel 0 alone.
    const bool stereo = numChannels == 2;
    float* out0 = buffer.getWritePointer (0);
    float* out1 = stereo ? buffer.getWritePointer (1) : out0;

    float acc = floorValue;

    for (int i = 0; i < numSamples; ++i)
    {
        const int k = counter;

        if ((k & controlMask) == 0)
        {
            minGain = meterRelaxOld * minGain + meterRelaxNew;
            driveGain = smoothingNew * driveTarget + smoothingOld * driveGain + floorValue;

            if (k == 0)
            {
                publishedGain.store (minGain, std::memory_order_relaxed);
                reductionMeter->setValueNotifyingHost (1.0f - minGain);
            }
        }

        const float x0 = out0[i] * driveGain;
        const float x1 = out1[i] * driveGain;
        acc = std::min (powerCeiling, std::max (x1 * x1, std::max (x0 * x0, acc)));

        // The detector runs on every 4th sample counted from the start of the block.
        if ((i & 3) == 0)
        {
            power = acc * detectorNew + power * detectorCoeff;

            const float y = (zolvaMath::biasedLog2 (power) - thresholdOffset) * slope;
            const float t = y <= floorValue ? floorValue : std::min (y, reductionCeiling);
            smoothedReduction = t * detectorNew + smoothedReduction * detectorCoeff;

            const float w = hold * holdDecay;
            hold = smoothedReduction > reduction ? std::max (w, holdFactor * smoothedReduction)
                                                 : std::max (w, smoothedReduction);
            reduction = std::max (smoothedReduction, std::min (w, reduction));

            const float target = zolvaMath::fastExp2 (-reduction);
            minGain = std::min (minGain, target);
            gainStep = 0.25f * (target - gain);
            acc = floorValue;
        }

        gain += gainStep;
        out0[i] = x0 * gain;

        if (stereo)
            out1[i] = x1 * gain;

        counter = (k + 1) & publishMask;
    }
}
