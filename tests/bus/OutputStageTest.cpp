/*
 * Checks the output stage's trim, peak limiter, gain-reduction meter and output needle against set
 * parameters and signals. Each test uses a fresh parameter tree and stage from the fixture, sets
 * parameters through the host, prepares the stage again, sets the bypass flag, runs a signal and
 * reads the published atomics. The bypass flag is set only after prepare.
 */
#include "BusTestSupport.h"
#include "Dynamics.h"
#include "OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BusTest;

namespace
{
constexpr double kRate = 48000.0;

struct OutputStageTest : ::testing::Test
{
    ParameterHost host{&OutputStage::addParameters};
    OutputStage stage{host.tree};

    void SetUp() override { stage.prepare (kRate, 512); }
};
} // namespace

TEST_F (OutputStageTest, LimitsPeaksNearMinusTwoDecibels)
{
    struct Case
    {
        const char* what;
        float trimDb, inputPeak;
        bool limiterIn, bypassed;
        float expectedPeak, tolerance;
        float expectedPublishedGain;
    };

    // Expected peaks are measured, not derived, except for the idle cases: a -24 dB trim turns 1.0
    // into 10^(-24/20) = 0.0630957, which stays below the limiter, so the published gain is 1.
    const Case cases[] = {
        {"full scale: instant attack, approximated threshold", 0.0f, 1.0f, true, false, 0.834f, 1e-3f,
         0.834f},
        {"+4 dB trim drives it harder", 4.0f, 1.0f, true, false, 0.824f, 1e-3f, 0.52f},
        {"just over where it engages", 0.0f, 0.83f, true, false, 0.8212f, 1e-3f, 0.9895f},
        {"just under: untouched", 0.0f, 0.81f, true, false, 0.81f, 1e-6f, 1.0f},
        {"-24 dB trim keeps it idle", -24.0f, 1.0f, true, false, 0.0630957f, 1e-6f, 1.0f},
        {"limiter off passes the trimmed input", 0.0f, 1.0f, false, false, 1.0f, 1e-6f, 1.0f},
        {"bypassed: unity trim, no limiting", -6.0f, 1.0f, true, true, 1.0f, 1e-6f, 1.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        host.set (OutputStage::trimId, c.trimDb);
        host.set (OutputStage::limiterInId, c.limiterIn ? 1.0f : 0.0f);
        // Preparing after the parameters are set restarts the stage for each case, so earlier
        // cases cannot leak state into this one.
        stage.prepare (kRate, 512);
        stage.bypassed = c.bypassed;

        const auto output = run (stage, sine (1000.0, kRate, 3 * 48000, c.inputPeak));
        // Only the last 4800 samples (100 ms of the 3 s) count, well after the trim fade-in and
        // any release have settled.
        EXPECT_NEAR (peak (output, output.size() - 4800, output.size()), c.expectedPeak, c.tolerance);
        EXPECT_NEAR (stage.publishedGain.load(), c.expectedPublishedGain, 0.01f);
        EXPECT_LE (stage.publishedOutputLevel.load(), 1.0f);
    }
}

TEST_F (OutputStageTest, NeedleNeverPassesFullScale)
{
    // A +24 dB trim with the limiter off drives the output far past full scale, yet the needle
    // must read exactly 1.
    host.set (OutputStage::trimId, 24.0f);
    host.set (OutputStage::limiterInId, 0.0f);
    run (stage, sine (1000.0, kRate, 3 * 48000, 1.0f));
    EXPECT_FLOAT_EQ (stage.publishedOutputLevel.load(), 1.0f);
}

TEST_F (OutputStageTest, ReleaseLengthensWhileItKeepsLimiting)
{
    enum Measure
    {
        releaseTime,
        holdTime
    };

    struct Case
    {
        const char* what;
        double burstSeconds;
        Measure measure;
        double expectedMs, toleranceMs;
    };

    // The ramp crosses its middle after 0.2 s net of limiting and falls back 0.2 s after it stops.
    const Case cases[] = {
        {"a short burst recovers with 225 ms", 0.1, releaseTime, 225.0, 2.0},
        {"a long passage recovers with 300 ms", 1.0, releaseTime, 300.0, 3.0},
        {"the level is held after the last peak", 0.1, holdTime, 5.116, 0.05},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        stage.prepare (kRate, 512);

        // Quiet DC well below the threshold shows the gain; the loud DC drives the limiter.
        const size_t burstStart = 48000, burstEnd = burstStart + (size_t) (c.burstSeconds * kRate);
        const auto input = concat ({constant (0.1f, (int) burstStart),
                                    constant (1.0f, (int) (burstEnd - burstStart)), constant (0.1f, 48000)});
        const auto output = run (stage, input);
        // On DC the output/input ratio is the stage's gain, so its negated log2 is the reduction
        // in doublings.
        const auto reductionAt = [&] (size_t i) { return -Dynamics::fastLog2 (output[i] / input[i]); };

        double measuredMs;

        if (c.measure == releaseTime)
        {
            const size_t t1 = burstEnd + 960, t2 = burstEnd + 5760; // 20 ms and 120 ms after
            // The reduction decays exponentially, so tau = (t2 - t1) / ln(r1 / r2). With the 100
            // ms span used here, a ratio of about 1.56 gives 100 / ln 1.56, or about 225 ms.
            measuredMs = (double) (t2 - t1) * 1000.0 / kRate / std::log (reductionAt (t1) / reductionAt (t2));
        }
        else
        {
            // Counts the samples for which the gain stays bit-identical to its value at the end of
            // the burst; that count is the hold time.
            const float held = output[burstEnd] / input[burstEnd];
            size_t i = burstEnd;
            while (output[i] / input[i] == held)
                ++i;
            measuredMs = (double) (i - burstEnd) * 1000.0 / kRate;
        }

        EXPECT_NEAR (measuredMs, c.expectedMs, c.toleranceMs);
    }
}

TEST_F (OutputStageTest, NeedleRisesAndFallsWithItsBallistics)
{
    // After a second of silence (the trim has faded in) a step to 0.5, below the limiter, and back,
    // in blocks of one publishing period: the needle follows each period's peak.
    constexpr int period = 1024, quiet = 48, loud = 20, after = 20;
    // Forty-eight quiet blocks, about one second, let the trim fade-in finish before the step.
    const auto input = concat ({constant (0.0f, quiet * period), constant (0.5f, loud * period),
                                constant (0.0f, after * period)});
    const auto needle =
        meterAfterEachBlock (stage, input, period, [this] { return stage.publishedOutputLevel.load(); });

    Signal peaks (quiet, 0.0f);
    peaks.insert (peaks.end(), loud, 0.5f);
    peaks.insert (peaks.end(), after, 0.0f);

    // The expected needle comes from the per-block peaks; within those 48 blocks the quiet input
    // gives a peak of 0 regardless of the fading trim.
    const auto expected = meterBallistics (peaks);
    for (size_t block = 0; block < needle.size(); ++block)
        EXPECT_NEAR (needle[block], expected[block], 1e-5f) << "block " << block;
}

TEST_F (OutputStageTest, FadesInAfterPrepare)
{
    // The reduction meter starts from full (its first publish is one relaxing step from 0).
    const auto first = run (stage, constant (0.5f, 64));
    // Half scale stays below the limiter, so this first publish reflects only the meter's start
    // from full reduction.
    EXPECT_NEAR (stage.publishedGain.load(), 0.0144f, 1e-6f);

    // The trim gain starts at 0 and moves 5 % of the way to 1 at each control tick.
    const auto output = concat ({first, run (stage, constant (0.5f, 64 * 59))});

    for (const size_t tick : {0u, 1u, 10u, 58u})
    {
        // After tick t the trim gain is 1 - 0.95^(t+1). Tick 0 gives 0.05 and tick 1 gives 0.0975.
        const float expected = 1.0f - std::pow (0.95f, (float) tick + 1.0f);
        EXPECT_NEAR (output[tick * 64] / 0.5f, expected, 1e-5f) << "tick " << tick;
        // The gain is held flat within a control period, so the first and last samples of each
        // tick match exactly.
        EXPECT_EQ (output[tick * 64], output[tick * 64 + 63]) << "tick " << tick;
    }

    run (stage, constant (0.5f, 48000));
    EXPECT_GT (stage.publishedGain.load(), 0.99f);
}

TEST_F (OutputStageTest, TicksAndPublishingFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        size_t controlPeriod, publishPeriod;
    };

    const Case cases[] = {{48000, 64, 1024}, {64000, 64, 1024}, {64001, 128, 2048}, {96000, 128, 2048}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        stage.prepare (c.rate, 512);

        // One sample per block, so that nothing but the ticks can line the changes up.
        Signal output, needle;
        // Three publishing periods hold 48 control periods at every tested rate, for example 3 *
        // 1024 / 64 at 48 kHz and 3 * 2048 / 128 at 64001 Hz.
        for (int i = 0; i < 3 * (int) c.publishPeriod; ++i)
        {
            output.push_back (run (stage, {0.25f}, 1)[0]);
            needle.push_back (stage.publishedOutputLevel.load());
        }

        for (const auto at : changes (output, 1))
            EXPECT_EQ (at % c.controlPeriod, 0u) << "sample " << at;
        // With 48 control periods there are 47 boundaries where the fading trim can step.
        EXPECT_EQ (changes (output, 1).size(), 3 * c.publishPeriod / c.controlPeriod - 1);

        for (const auto at : changes (needle, 1))
            EXPECT_EQ (at % c.publishPeriod, 0u) << "sample " << at;
        // Within three publishing periods the needle may update only at the two publishing ticks
        // after the start.
        EXPECT_EQ (changes (needle, 1).size(), 2u);
    }
}
