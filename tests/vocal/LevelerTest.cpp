#include "ModuleHost.h"
#include "vocal/Leveler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using VocalTest::Bound;
using VocalTest::constant;

constexpr double rate = 48000.0;
constexpr int second = 48000;

struct LevelerFixture : Bound<Leveler>
{
    explicit LevelerFixture (double sampleRate = rate) { module.prepare (sampleRate, 512); }

    // Runs a stereo signal with the same content on both channels; returns channel 0.
    std::vector<float> runBoth (const std::vector<float>& signal, int blockLength = 512)
    {
        return VocalTest::run (module, {signal, signal}, blockLength)[0];
    }
};

std::vector<float> concat (std::vector<float> a, const std::vector<float>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

TEST (Leveler, AddsVoiceIntensityAndItsMeterInHostOrder)
{
    LevelerFixture f;
    const auto& parameters = f.host.getParameters();
    ASSERT_EQ (parameters.size(), 2);

    auto* drive = dynamic_cast<juce::RangedAudioParameter*> (parameters[0]);
    ASSERT_NE (drive, nullptr);
    EXPECT_EQ (drive->getParameterID(), "input_drive");
    EXPECT_EQ (drive->getName (100), "Voice Intensity");
    EXPECT_EQ (drive->getLabel(), "dB");
    EXPECT_FLOAT_EQ (drive->getNormalisableRange().start, -24.0f);
    EXPECT_FLOAT_EQ (drive->getNormalisableRange().end, 24.0f);
    EXPECT_FLOAT_EQ (drive->getNormalisableRange().interval, 0.1f);
    EXPECT_FLOAT_EQ (drive->getDefaultValue(), 0.5f);
    EXPECT_TRUE (drive->isAutomatable());
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (-3.5f), 0), "-3.5 dB");
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (0.0f), 0), "0.0 dB");
    EXPECT_EQ (drive->getText (drive->convertTo0to1 (24.0f), 0), "24.0 dB");

    auto* meter = dynamic_cast<juce::RangedAudioParameter*> (parameters[1]);
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->getParameterID(), "reduction_meter");
    EXPECT_EQ (meter->getName (100), "Leveler Reduction Meter");
    EXPECT_EQ (meter->getCategory(), juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
    EXPECT_FALSE (meter->isAutomatable());
}

// Steady gain for a constant level: nothing below -26.4 dBFS, then 0.2142857 dB per dB in the
// float bit-pattern arithmetic (exact where the power is a power of two), and a ceiling where the
// detected power is capped at 10. The ceiling is a reduction of 1.2878 log2 units (7.75 dB
// nominal); the bit-pattern exponential turns it into a gain of 0.4280 (-7.37 dB).
struct SteadyCase
{
    float amplitude;
    float driveDb;
    float expectedGain;
};

std::ostream& operator<< (std::ostream& os, const SteadyCase& c)
{
    return os << "amplitude " << c.amplitude << " at " << c.driveDb << " dB drive";
}

class LevelerSteadyGain : public testing::TestWithParam<SteadyCase>
{
};

TEST_P (LevelerSteadyGain, SettlesOnTheGainOfItsCurve)
{
    const auto c = GetParam();
    LevelerFixture f;
    f.host.set ("input_drive", c.driveDb);

    const auto out = f.runBoth (constant (c.amplitude, second));
    const float drive = std::pow (10.0f, c.driveDb / 20.0f);
    const float gain = out.back() / (c.amplitude * drive);

    EXPECT_NEAR (gain, c.expectedGain, 2e-5f)
        << "amplitude " << c.amplitude << ", drive " << c.driveDb << " dB";

    // The published minimum has relaxed by one control tick when it is published.
    EXPECT_NEAR (f.module.publishedGain.load(), 0.9856f * c.expectedGain + 0.0144f, 2e-5f);
}

INSTANTIATE_TEST_SUITE_P (Levels, LevelerSteadyGain,
                          testing::Values (SteadyCase{0.03f, 0.0f, 1.0f}, // -30.5 dBFS: below the threshold
                                           SteadyCase{0.125f, 0.0f, 0.8516121f},  // power 2^-6
                                           SteadyCase{0.25f, 0.0f, 0.7444687f},   // power 2^-4
                                           SteadyCase{1.0f, 0.0f, 0.5301857f},    // power 1
                                           SteadyCase{1.0f, 10.0f, 0.4280396f},   // power 10: the cap
                                           SteadyCase{1.0f, 24.0f, 0.4280396f})); // far beyond it

// Channel layouts: a stereo pair is linked (the louder channel sets one gain for both); any other
// layout is levelled on channel 0 alone, with channel 0 standing in for the detector's second input.
struct LayoutCase
{
    const char* name;
    std::vector<float> levels; // per channel, constant
    std::vector<bool> expectReduced;
    std::vector<bool> expectWritten;
};

std::ostream& operator<< (std::ostream& os, const LayoutCase& c)
{
    return os << c.name;
}

class LevelerLayouts : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (LevelerLayouts, LinksAStereoPairAndLevelsOtherLayoutsOnChannelZero)
{
    const auto& c = GetParam();
    LevelerFixture f;

    std::vector<std::vector<float>> in;
    for (float level : c.levels)
        in.push_back (constant (level, second / 2));

    const auto out = VocalTest::run (f.module, in, 512);
    float linkedGain = -1.0f;

    for (size_t ch = 0; ch < in.size(); ++ch)
    {
        const float gain = out[ch].back() / in[ch].back();

        if (!c.expectWritten[ch])
        {
            EXPECT_EQ (out[ch], in[ch]) << c.name << ": channel " << ch << " must not be written";
            continue;
        }

        if (c.expectReduced[ch])
        {
            EXPECT_NEAR (gain, 0.5301857f, 1e-4f) << c.name << ": channel " << ch;

            if (linkedGain >= 0.0f)
            {
                EXPECT_FLOAT_EQ (gain, linkedGain) << c.name << ": the pair must share one gain";
            }
            linkedGain = gain;
        }
        else
        {
            EXPECT_NEAR (gain, 1.0f, 1e-5f) << c.name << ": channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Layouts, LevelerLayouts,
    testing::Values (LayoutCase{"stereo, loud left", {1.0f, 0.01f}, {true, true}, {true, true}},
                     LayoutCase{"stereo, loud right", {0.01f, 1.0f}, {true, true}, {true, true}},
                     LayoutCase{"mono", {1.0f}, {true}, {true}},
                     LayoutCase{"three channels, loud beyond channel 0",
                                {0.01f, 1.0f, 1.0f},
                                {false, false, false},
                                {true, false, false}}),
    [] (const auto& testInfo) { return std::string ("case") + std::to_string (testInfo.index); });

// After prepare the drive gain starts at 0 and moves 5 % of the way to its target at every control
// tick, so the output fades in over about 58 ticks and holds still between ticks.
struct FadeCase
{
    double sampleRate;
    int tickLength;
};

std::ostream& operator<< (std::ostream& os, const FadeCase& c)
{
    return os << c.sampleRate << " Hz";
}

class LevelerFadeIn : public testing::TestWithParam<FadeCase>
{
};

TEST_P (LevelerFadeIn, FadesInOverAbout58ControlTicks)
{
    const auto c = GetParam();
    LevelerFixture f (c.sampleRate);
    const float level = 0.01f; // far below the threshold: no reduction
    const auto out = f.runBoth (constant (level, 80 * c.tickLength), 100);

    for (int tick : {0, 1, 10, 57, 58, 79})
    {
        const double expected = 1.0 - std::pow (0.95, tick + 1);
        const auto first = static_cast<size_t> (tick * c.tickLength);
        const auto last = first + static_cast<size_t> (c.tickLength - 1);
        EXPECT_NEAR (out[first] / level, expected, 1e-5) << "tick " << tick;
        EXPECT_EQ (out[last], out[first]) << "tick " << tick << " must hold still until the next";
    }

    EXPECT_LT (out[static_cast<size_t> (56 * c.tickLength)] / level, 0.95f);
    EXPECT_GT (out[static_cast<size_t> (58 * c.tickLength)] / level, 0.95f);
}

INSTANTIATE_TEST_SUITE_P (Rates, LevelerFadeIn,
                          testing::Values (FadeCase{44100.0, 64}, FadeCase{64000.0, 64},
                                           FadeCase{96000.0, 128}));

// Publishing: the first sample after prepare publishes (gain 1, host meter 0), then every 1024
// samples (2048 above 64 kHz); the host meter shows 1 - the published gain.
struct PublishCase
{
    double sampleRate;
    int period;
};

std::ostream& operator<< (std::ostream& os, const PublishCase& c)
{
    return os << c.sampleRate << " Hz";
}

class LevelerPublishing : public testing::TestWithParam<PublishCase>
{
};

TEST_P (LevelerPublishing, PublishesTheLowestGainOncePerPeriod)
{
    const auto c = GetParam();
    LevelerFixture f (c.sampleRate);
    auto& meter = f.host.parameter ("reduction_meter");
    meter.setValueNotifyingHost (0.5f);

    EXPECT_EQ (f.module.publishedGain.load(), 0.0f);
    f.runBoth (constant (1.0f, 1));
    EXPECT_EQ (f.module.publishedGain.load(), 1.0f);
    EXPECT_EQ (meter.getValue(), 0.0f);

    // Sample by sample, a loud signal: the published value changes only at period boundaries.
    std::vector<float> sample{1.0f};
    float previous = f.module.publishedGain.load();
    int changes = 0;

    for (int n = 1; n < 8 * c.period; ++n)
    {
        f.runBoth (sample);
        const float now = f.module.publishedGain.load();

        if (now != previous)
        {
            ++changes;
            EXPECT_EQ (n % c.period, 0) << "published after sample " << n;
            EXPECT_FLOAT_EQ (meter.getValue(), 1.0f - now);
        }
        previous = now;
    }

    EXPECT_GE (changes, 6);
    EXPECT_LT (previous, 0.9f);
}

INSTANTIATE_TEST_SUITE_P (Rates, LevelerPublishing,
                          testing::Values (PublishCase{48000.0, 1024}, PublishCase{96000.0, 2048}));

TEST (Leveler, HoldsTheDeepestReductionForAbout10MsAfterABurst)
{
    // While the reduction rises the hold is set to 2.781828 times it; once it falls, the reduction
    // stays put until the hold, decaying with 10 ms, drops below it: about 10.2 ms.
    LevelerFixture f;
    const int burstStart = second / 2;
    const int burstLength = second / 20;
    const auto signal = concat (concat (constant (0.01f, burstStart), constant (1.0f, burstLength)),
                                constant (0.01f, second / 5));
    const auto out = f.runBoth (signal);

    std::vector<float> gain;
    for (size_t n = (size_t) burstStart; n < out.size(); ++n)
        gain.push_back (out[n] / signal[n]);

    const auto deepest = std::min_element (gain.begin(), gain.end()) - gain.begin();
    EXPECT_GT (deepest, burstLength) << "the doubly smoothed reduction peaks after the burst";

    auto at = [&] (double msAfterDeepest)
    { return gain[(size_t) (deepest + (long) (msAfterDeepest * 48.0))]; };
    EXPECT_NEAR (at (5.0), gain[(size_t) deepest], 1e-6f);
    EXPECT_NEAR (at (9.5), gain[(size_t) deepest], 1e-6f);
    EXPECT_GT (at (12.0), gain[(size_t) deepest] + 0.01f);
}

TEST (Leveler, DetectorStepsCountFromTheStartOfEachBlock)
{
    // The gain walks by a constant step between detector steps, so its slope changes only where the
    // detector ran: at offsets 0 and 4 of each 6-sample block, whatever the running sample count.
    LevelerFixture f;
    f.runBoth (constant (0.01f, second / 2 + 2)); // fade-in done; the count is now off the blocks' grid
    const auto out = f.runBoth (constant (1.0f, 600), 6);

    for (size_t n = 2; n < out.size(); ++n)
    {
        const double slopeChange = (out[n] - out[n - 1]) - (out[n - 1] - out[n - 2]);
        const bool detectorStep = n % 6 == 0 || n % 6 == 4;
        if (detectorStep)
            EXPECT_GT (std::abs (slopeChange), 1e-6) << "sample " << n;
        else
            EXPECT_LT (std::abs (slopeChange), 1e-6) << "sample " << n;
    }
}

TEST (Leveler, IgnoresABlockWithoutChannels)
{
    LevelerFixture f, reference;
    juce::AudioBuffer<float> empty (0, 512);
    f.module.process (empty);

    const auto signal = VocalTest::sine (300.0, rate, 4096);
    EXPECT_EQ (f.runBoth (signal), reference.runBoth (signal)) << "the ticks must not have moved on";
}

TEST (Leveler, ReleasesToExactlyUnityInDigitalSilence)
{
    // The drive gain follows the same ticks whatever the signal, so after the reduction has fully
    // released both runs must agree to the bit.
    LevelerFixture loud, quiet;
    const int length = 2 * second;
    const auto loudThenSilent = concat (constant (1.0f, second / 2), constant (0.0f, length - second / 2));

    loud.runBoth (loudThenSilent);
    quiet.runBoth (constant (0.0f, length));

    const auto probe = constant (0.2f, 4096);
    EXPECT_EQ (loud.runBoth (probe), quiet.runBoth (probe));
}

TEST (Leveler, BypassGlidesToUnityAndKeepsPublishing)
{
    LevelerFixture f;
    f.host.set ("input_drive", 12.0f);

    // Two whole periods per 64-sample control tick, and whole periods per run, so the signal
    // continues seamlessly from one run to the next.
    const auto signal = VocalTest::sine (1500.0, rate, second / 2, 0.5f);
    auto tickGain = [&] (const std::vector<float>& out, size_t tick)
    {
        float peak = 0.0f;
        for (size_t n = tick * 64; n < tick * 64 + 64; ++n)
            peak = std::max (peak, std::abs (out[n]));
        return peak / 0.5f;
    };

    const auto active = f.runBoth (signal);
    EXPECT_LT (f.module.publishedGain.load(), 0.7f);
    float previous = tickGain (active, active.size() / 64 - 1);
    EXPECT_GT (previous, 1.5f);

    f.module.bypassed = true;
    const auto gliding = f.runBoth (signal);

    for (size_t tick = 0; tick < 100; ++tick)
    {
        const float gain = tickGain (gliding, tick);
        EXPECT_LT (std::abs (gain - previous), 0.1f * previous) << "a step at tick " << tick;
        previous = gain;
    }

    f.runBoth (signal);
    const auto settled = f.runBoth (signal);

    for (size_t n = 0; n < signal.size(); n += 97)
        EXPECT_NEAR (settled[n], signal[n], 1e-6f) << n;
    EXPECT_GT (f.module.publishedGain.load(), 0.9999f);
    EXPECT_LT (f.host.parameter ("reduction_meter").getValue(), 1e-4f);
}

} // namespace
