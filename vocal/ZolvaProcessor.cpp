/*
 * Prepares a vocal processing chain and runs it block by block. prepareToPlay creates the two
 * analysers on first use, publishes their pointers for the editor through atomics, derives the
 * limiter's per-sample coefficients from the sample rate and clears all limiter and meter state.
 * processBlock leaves silent blocks untouched and idles the analysers; otherwise it adds a tiny
 * noise, runs the chain and hands the result to limitAndMeter. That step limits each sample and
 * publishes the output level once per 1024 or 2048 samples. Bypass runs the same path with a flag
 * set, so the detectors keep running.
 */
#include "ZolvaProcessor.h"

#include "framework/editor/TopLevelEditor.h"
#include "BitPatternMath.h"
#include "SornLookAndFeel.h"
#include "ZolvaEditor.h"

#include <cmath>

namespace
{
constexpr int analyserBandsPerOctave = 12;
constexpr double analyserLowHz = 20.0, analyserHighHz = 20000.0;
// Above this rate the meter publishes every 2048 samples instead of 1024, keeping the interval
// near 21 ms: 1024 at 48 kHz and 2048 at 96 kHz.
constexpr int highRateThreshold = 64000;
constexpr float noiseScale = 4.6566e-16f;         // keeps the anti-denormal noise near 1e-6
constexpr float holdFactor = 2.781828f;           // peak hold over the squared input
constexpr float overThreshold = 1.0e-20f;
constexpr float meterCoeff = 0.99993056f;         // one pole of about 14400 samples
constexpr float meterInput = 6.943941e-05f;
constexpr float slowReleaseAfterSeconds = 0.4f;   // the ramp crosses the middle after a net 0.2 s

// Per-sample coefficients e^(-1 / samples), in single precision and in this order of operations.
float shortRelease (int rate) // 225 ms
{
    // The denominator is the time constant in samples, about 0.225 times the rate; at 48 kHz that
    // is about 10800 samples.
    return std::exp (-1.0f / (static_cast<float> (rate) * 0.001f * 15.0f * 15.000001f));
}

float longRelease (int rate) // 300 ms
{
    return std::exp (-1.0f / (static_cast<float> (rate) * 0.001f * 300.0f));
}

float holdRelease (int rate) // 5 ms
{
    return std::exp (-1.0f / (static_cast<float> (rate) * 0.001f * 5.0f));
}
} // namespace

ZolvaProcessor::ZolvaProcessor()
    : Tessark::AudioProcessor (BusesProperties()
                                   .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                               new Tessark::SornLookAndFeel(), createParameterLayout())
{
    leveler.bind (parameters);
    filters.bind (parameters);
}

ZolvaProcessor::~ZolvaProcessor()
{
    analyserB.reset();
    analyserA.reset();
}

juce::AudioProcessorValueTreeState::ParameterLayout ZolvaProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    Leveler::addParameters (layout);
    zolvaFilters::Filters::addParameters (layout);
    return layout;
}

juce::StringArray ZolvaProcessor::getAlternateDisplayNames() const
{
    return { "tarvo_zolva" };
}

void ZolvaProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // Analysers are created only when missing, so a later prepare reuses the same objects and
    // pointers the editor already holds stay valid.
    for (auto* analyser : { &analyserA, &analyserB })
        if (*analyser == nullptr)
            *analyser = std::make_unique<Tessark::DFTMeter> (analyserBandsPerOctave, analyserLowHz, analyserHighHz);

    // These release stores pair with the acquire loads in getAnalyserA/B, so the editor never sees
    // a pointer before the analyser is fully constructed.
    sharedAnalyserA.store (analyserA.get(), std::memory_order_release);
    sharedAnalyserB.store (analyserB.get(), std::memory_order_release);

    for (auto* analyser : { analyserA.get(), analyserB.get() })
    {
        analyser->setMode (1);
        analyser->prepare (newSampleRate);
    }

    sampleRate = static_cast<int> (newSampleRate);
    publishMask = sampleRate > highRateThreshold ? 2047 : 1023;
    counter = 0;
    noiseSeed = 1;
    noiseValue = 0.0f;
    thresholdLog2 = -0.24914461f;
    releaseCoeffShort = shortRelease (sampleRate);
    releaseCoeffLong = longRelease (sampleRate);
    // At 48 kHz the step is 1/19200, so the ramp needs 9600 samples, a net 0.2 s over the
    // threshold, to pass 0.5.
    rampStep = 1.0f / (slowReleaseAfterSeconds * static_cast<float> (sampleRate));
    // The smaller coefficient decays faster; at 48 kHz the 5 ms one (about e^(-1/240)) wins over
    // the short release.
    holdDecay = std::min (releaseCoeffShort, holdRelease (sampleRate));
    // A new rate starts with no gain reduction and an empty meter.
    hold = level = releaseRamp = reduction = meterEnvelope = outputPeak = 0.0f;
    meterFloor = 0.063095726f;

    resetIdleState();

    leveler.prepare (static_cast<double> (sampleRate), maximumBlockSize);
    filters.prepare (static_cast<double> (sampleRate), maximumBlockSize);
}

void ZolvaProcessor::releaseResources()
{
    for (auto* analyser : { analyserA.get(), analyserB.get() })
        if (analyser != nullptr)
            analyser->release();
}

bool ZolvaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
        return false;

    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    // Only mono to mono or stereo to stereo is accepted.
    return in == out && (in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo());
}

void ZolvaProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The flag is restored when the call returns, so bypassed blocks still feed the analysers and
    // meter while the limiter gain stays at 1.
    const juce::ScopedValueSetter<bool> bypassing (bypassedProcessing, true);
    processBlock (buffer, midi);
}

void ZolvaProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // A silent block returns unchanged without advancing the limiter or meter, so outputLevel
    // keeps its last value.
    if (detectSilence (buffer))
    {
        for (auto* analyser : { analyserA.get(), analyserB.get() })
            if (analyser != nullptr)
                analyser->setIdle (true);

        return;
    }

    // The analysers work only while the switch is on and an editor is open.
    const bool analysing = rtaActive.load() && getActiveEditor() != nullptr;

    for (auto* analyser : { analyserA.get(), analyserB.get() })
        if (analyser != nullptr)
            analyser->setIdle (! analysing);

    addDenormalNoise (buffer);

    const bool bypassed = isBypassed() || bypassedProcessing;
    leveler.bypassed = filters.bypassed = bypassed;

    // The order sets what each analyser sees: A gets the leveler's output, B the filtered signal.
    leveler.process (buffer);
    if (analyserA != nullptr)
        analyserA->process (buffer);
    filters.process (buffer);
    if (analyserB != nullptr)
        analyserB->process (buffer);

    limitAndMeter (buffer, bypassed);
}

void ZolvaProcessor::addDenormalNoise (juce::AudioBuffer<float>& buffer) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            samples[i] += noiseValue;
            // The multiply is done unsigned so its wrap is defined; the seed runs on across
            // channels, so each channel gets different noise.
            noiseSeed = static_cast<std::int32_t> (static_cast<std::uint32_t> (noiseSeed) * 16807u);
            noiseValue = static_cast<float> (noiseSeed) * noiseScale;
        }
    }
}

void ZolvaProcessor::limitAndMeter (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;

    float* left = buffer.getWritePointer (0);
    // A single channel is mirrored into b, so the detector and gain treat it alone.
    float* right = buffer.getNumChannels() == 2 ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // At each wrap of the counter the envelope is published clamped to 0..1 and the window's
        // peak restarts.
        if (counter == 0)
        {
            outputLevel.store (juce::jlimit (0.0f, 1.0f, meterEnvelope));
            outputPeak = 0.0f;
        }

        const float a = left[i];
        const float b = right != nullptr ? right[i] : a;

        // Detector: a held peak of the squared input, so y is log2 of the amplitude over the threshold.
        const float power = std::max (a * a, b * b);
        // The hold jumps at once to holdFactor times the power and decays by holdDecay; level
        // follows rising power immediately but never exceeds the hold.
        hold = std::max (holdFactor * power, hold * holdDecay);
        level = std::min (hold, std::max (power, level));
        const float y = (zolvaMath::biasedLog2 (level) - 127.0f) * 0.5f - thresholdLog2;

        // The slower release only after a net 0.2 s over the threshold.
        const float ramp = y > overThreshold ? releaseRamp + rampStep : releaseRamp - rampStep;
        float release;

        if (ramp < 0.0f)
        {
            releaseRamp = 0.0f;
            release = releaseCoeffShort;
        }
        else if (ramp > 1.0f)
        {
            releaseRamp = 1.0f;
            release = releaseCoeffLong;
        }
        else
        {
            releaseRamp = ramp;
            release = ramp > 0.5f ? releaseCoeffLong : releaseCoeffShort;
        }

        // Reduction jumps straight to y, with no attack smoothing, then decays by the chosen
        // release; the floor keeps it above zero.
        reduction = std::max (y > overThreshold ? y : overThreshold, release * reduction);
        // A level of 1.0 gives y = 0.249, so the gain is 2^-0.249, about 0.84, which brings the
        // output down to -1.5 dBFS.
        const float gain = bypassed ? 1.0f : zolvaMath::fastExp2 (-reduction);

        const float outA = a * gain, outB = b * gain;
        left[i] = outA;
        if (right != nullptr)
            right[i] = outB;

        float peak = std::max (std::max (std::abs (outA), std::abs (outB)), outputPeak);
        // The running peak since the last publish is clamped between the -24 dB floor and 1 before
        // feeding the envelope.
        if (meterFloor > peak)
            peak = meterFloor;
        else if (peak > 1.0f)
            peak = 1.0f;
        outputPeak = peak;
        // meterInput is about 1 - meterCoeff, so a steady peak of 1.0 settles the envelope near
        // 1.0; the tiny constant keeps it from reaching zero.
        meterEnvelope = meterEnvelope * meterCoeff + peak * meterInput + 1.0e-24f;

        counter = (counter + 1) & publishMask;
    }
}

bool ZolvaProcessor::hasEditor() const
{
    return true;
}

juce::AudioProcessorEditor* ZolvaProcessor::createEditor()
{
    // The host receives a TopLevelEditor wrapping the ZolvaEditor.
    return new Tessark::TopLevelEditor (new ZolvaEditor (*this), false);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZolvaProcessor();
}
