#include "BusTestSupport.h"
#include "Compressor.h"
#include "Dynamics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BusTest;

namespace
{
constexpr double kRate = 48000.0;

struct CompressorTest : ::testing::Test
{
    ParameterHost host{&Compressor::addParameters};
    Compressor compressor{host.tree};

    void SetUp() override { compressor.prepare (kRate, 512); }

    void setCurve (float thresholdDb, float ratio)
    {
        host.set (Compressor::thresholdId, thresholdDb);
        host.set (Compressor::ratioId, ratio);
    }

    float meter (const char* id) { return host.tree.getParameter (id)->getValue(); }
};

size_t samples (double ms, double rate = kRate)
{
    return (size_t) std::lround (ms * 0.001 * rate);
}

// The reduction in log2 units that produced a gain, exact up to rounding.
double reductionOf (float gain)
{
    return -Dynamics::fastLog2 (gain);
}
} // namespace

TEST_F (CompressorTest, SettlesOnTheApproximatedCurve)
{
    struct Case
    {
        const char* what;
        bool dc;
        float level, thresholdDb, ratio, makeupDb;
        float expectedGain, tolerance;
    };

    const Case cases[] = {
        {"DC 0.5 at -30 dB, 2:1", true, 0.5f, -30.0f, 2.0f, 0.0f, 0.25214f, 2e-5f},
        {"DC 1.0 at -20 dB, 4:1", true, 1.0f, -20.0f, 4.0f, 0.0f, 0.18857f, 2e-5f},
        {"1 kHz sine peaking at 1.0, -20 dB, 4:1", false, 1.0f, -20.0f, 4.0f, 0.0f, 0.18857f, 2e-5f},
        {"makeup applies after the reduction", true, 0.5f, -30.0f, 2.0f, 6.0f, 0.25214f * 1.9952623f, 5e-5f},
        // The makeup's smoothing settles a few ulps short of 1.
        {"ratio 1 never reduces", true, 1.0f, -60.0f, 1.0f, 0.0f, 1.0f, 1e-6f},
        {"a steady level at the threshold is left alone", true, 0.1f, -20.0f, 10.0f, 0.0f, 1.0f, 1e-6f},
        {"below the threshold", false, 0.05f, -20.0f, 10.0f, 0.0f, 1.0f, 1e-6f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setCurve (c.thresholdDb, c.ratio);
        host.set (Compressor::makeupId, c.makeupDb);
        Compressor fresh (host.tree);
        fresh.prepare (kRate, 512);

        const int n = 2 * 48000;
        const auto input = c.dc ? constant (c.level, n) : sine (1000.0, kRate, n, c.level, 0.0);
        const auto output = run (fresh, input);

        // The 1 kHz sine peaks at sample 12 of each 48.
        const size_t at = (size_t) n - 48 + 12;
        EXPECT_NEAR (output[at] / input[at], c.expectedGain, c.tolerance);
    }
}

TEST_F (CompressorTest, AttackReleaseAndHoldKeepTheirTimes)
{
    enum Measure
    {
        attackTime,  // time to 63 % of the settled reduction after the level jumps
        releaseTime, // time constant of the reduction's decay once the level has gone
        holdTime     // how long the gain stays put after the level drops
    };

    struct Case
    {
        const char* what;
        Measure measure;
        float attackMs, releaseMs;
        double expectedMs, toleranceMs;
    };

    const Case cases[] = {
        {"1 ms attack", attackTime, 1.0f, 100.0f, 1.0, 0.1},
        {"10 ms attack", attackTime, 10.0f, 100.0f, 10.0, 0.1},
        {"100 ms attack", attackTime, 100.0f, 100.0f, 100.0, 0.2},
        {"50 ms release", releaseTime, 1.0f, 50.0f, 50.0, 1.0},
        {"400 ms release", releaseTime, 1.0f, 400.0f, 400.0, 8.0},
        {"hold of 5 ln 2.781828 ms", holdTime, 1.0f, 5.0f, 5.116, 0.1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setCurve (-20.0f, 4.0f);
        host.set (Compressor::attackId, c.attackMs);
        host.set (Compressor::releaseId, c.releaseMs);
        Compressor fresh (host.tree);
        fresh.prepare (kRate, 512);

        // Quiet, then a loud second, then quiet again; the quiet level is far below threshold.
        const size_t jump = 24000, drop = jump + 48000;
        const auto input =
            concat ({constant (0.001f, (int) jump), constant (1.0f, 48000), constant (0.001f, 48000)});
        const auto output = run (fresh, input);

        // The gain reaches each detector step's target on the 4th sample (indices 3 mod 4).
        const auto reductionAt = [&] (size_t i) { return reductionOf (output[i] / input[i]); };
        const double settled = reductionAt (drop - 1);

        double measuredMs = 0.0;

        if (c.measure == attackTime)
        {
            size_t i = jump + 3;
            while (reductionAt (i) < (1.0 - std::exp (-1.0)) * settled)
                i += 4;
            measuredMs = (double) (i + 1 - jump) * 1000.0 / kRate;
        }
        else if (c.measure == releaseTime)
        {
            // Well after the held level has fallen below the threshold, the decay is pure.
            const size_t t1 = drop + samples (60.0) + 3;
            const size_t t2 = t1 + 4 * (samples (c.releaseMs * 0.5) / 4);
            measuredMs = (double) (t2 - t1) * 1000.0 / kRate / std::log (reductionAt (t1) / reductionAt (t2));
        }
        else
        {
            const float heldGain = output[drop - 1] / input[drop - 1];
            size_t i = drop;
            while (output[i] / input[i] <= heldGain)
                ++i;
            measuredMs = (double) (i - drop) * 1000.0 / kRate;
        }

        EXPECT_NEAR (measuredMs, c.expectedMs, c.toleranceMs);
    }
}

TEST_F (CompressorTest, SidechainHighPassKeepsLowsOutOfTheDetector)
{
    struct Case
    {
        const char* what;
        bool hpfIn;
        float hpfHz;
        double expectedReductionDb, toleranceDb;
        float maxInputMeter;
    };

    // A 50 Hz tone 10 dB over a -20 dB threshold at 4:1: about 7.5 dB of reduction when the
    // detector sees it, none when a 200 Hz high-pass takes it 24 dB down.
    const Case cases[] = {
        {"high-pass off", false, 200.0f, 7.5, 0.6, 0.33f},
        {"high-pass at 20 Hz", true, 20.0f, 7.3, 0.6, 0.33f},
        {"high-pass at 200 Hz", true, 200.0f, 0.0, 1e-4, 0.03f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setCurve (-20.0f, 4.0f);
        host.set (Compressor::hpfInId, c.hpfIn ? 1.0f : 0.0f);
        host.set (Compressor::hpfFreqId, c.hpfHz);
        Compressor fresh (host.tree);
        fresh.prepare (kRate, 512);

        const float amplitude = 0.31622777f;
        const auto input = sine (50.0, kRate, 3 * 48000, amplitude);
        const auto output = run (fresh, input);

        const size_t from = input.size() - 4800;
        const double gain = toneAmplitude (output, 50.0, kRate, from, input.size()) / amplitude;
        EXPECT_NEAR (-toDb (gain), c.expectedReductionDb, c.toleranceDb);
        // The input meter shows what the detector sees.
        EXPECT_LT (fresh.publishedInputLevel.load(), c.maxInputMeter);
    }
}

TEST_F (CompressorTest, SidechainHighPassStaysStableAtLowSampleRates)
{
    for (const double rate : {8000.0, 22050.0, 32000.0, 44100.0})
    {
        SCOPED_TRACE (rate);
        setCurve (-30.0f, 4.0f);
        host.set (Compressor::hpfInId, 1.0f);
        host.set (Compressor::hpfFreqId, 16000.0f);
        compressor.prepare (rate, 512);

        // Bright material, so that a high-pass near Nyquist still feeds the detector.
        const auto input =
            sine (0.4 * rate, rate, 2 * (int) rate, 0.5f) + sine (100.0, rate, 2 * (int) rate, 0.3f);
        const auto output = run (compressor, input);

        for (const float y : output)
            ASSERT_TRUE (std::isfinite (y));

        const float level = compressor.publishedInputLevel.load();
        EXPECT_TRUE (std::isfinite (level));
        EXPECT_GT (level, 0.05f);
        EXPECT_LT (level, 1.0f);
        EXPECT_LT (peak (output, output.size() / 2, output.size()), 0.8f); // it still compresses
    }
}

TEST_F (CompressorTest, BypassGlidesToUnityAndRestartsWithoutReduction)
{
    setCurve (-30.0f, 4.0f);
    host.set (Compressor::makeupId, 6.0f);
    const auto input = constant (0.5f, 48000);
    const auto compressed = run (compressor, input);
    ASSERT_LT (compressed.back(), 0.5f * 0.5f);
    ASSERT_GT (meter (Compressor::reductionMeterId), 0.5f);

    compressor.bypassed = true;
    const auto bypassed = run (compressor, input);

    // The gain returns to 1 within the first detector step; the makeup then glides 5 % a tick.
    const float makeup = 1.9952623f;
    for (size_t tick = 0; tick < 16; ++tick)
    {
        const float remaining = (makeup - 1.0f) * std::pow (0.95f, (float) tick + 1.0f);
        EXPECT_NEAR (bypassed[tick * 64 + 4] / 0.5f, 1.0f + remaining, 2e-3f) << "tick " << tick;
    }
    EXPECT_NEAR (bypassed.back(), 0.5f, 1e-6f);

    // The meters keep running: the input still shows, the reduction returns to 0.
    EXPECT_NEAR (compressor.publishedInputLevel.load(), 0.5f, 1e-3f);
    EXPECT_NEAR (compressor.publishedGain.load(), 1.0f, 1e-3f);
    EXPECT_LT (meter (Compressor::reductionMeterId), 1e-3f);

    // The reduction released meanwhile, so the compressor restarts from none (it would be at
    // about 0.27 had it kept its reduction) while the makeup glides back in.
    compressor.bypassed = false;
    const auto resumed = run (compressor, input);
    EXPECT_GT (resumed[8] / 0.5f, 0.9f);
    EXPECT_NEAR (resumed.back(), compressed.back(), 1e-4f);
}

TEST_F (CompressorTest, MetersPublishAtTheEndOfEveryBlock)
{
    // Right after construction the reduction meter starts near full and relaxes in silence.
    run (compressor, constant (0.0f, 64));
    EXPECT_NEAR (meter (Compressor::reductionMeterId), 0.9856f, 1e-4f);
    run (compressor, constant (0.0f, 24000));
    EXPECT_LT (meter (Compressor::reductionMeterId), 0.01f);

    // The published input level is not clamped; the host meter is.
    run (compressor, concat ({constant (0.0f, 100), constant (2.0f, 1), constant (0.0f, 10)}), 111);
    EXPECT_FLOAT_EQ (compressor.publishedInputLevel.load(), 2.0f);
    EXPECT_FLOAT_EQ (meter (Compressor::inputMeterId), 1.0f);
    EXPECT_NEAR (meter (Compressor::reductionMeterId), 1.0f - compressor.publishedGain.load(), 1e-6f);
}

TEST_F (CompressorTest, InputPeakFallsOncePerPublishingPeriod)
{
    struct Case
    {
        double rate;
        int publishPeriod, controlPeriod;
        double dbPerSecond;
    };

    const Case cases[] = {{48000, 1024, 64, -20.0},
                          {64000, 1024, 64, -20.0},
                          {64001, 2048, 128, -10.0},
                          {96000, 2048, 128, -10.0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        compressor.prepare (c.rate, c.publishPeriod);

        // One peak at the start, then silence; the level falls at each period's first sample.
        run (compressor, concat ({constant (1.0f, 1), constant (0.0f, c.publishPeriod - 1)}),
             c.publishPeriod);
        const float first = compressor.publishedInputLevel.load();
        const int periods = (int) (c.rate / c.publishPeriod);
        run (compressor, constant (0.0f, periods * c.publishPeriod), c.publishPeriod);
        const double seconds = periods * c.publishPeriod / c.rate;
        EXPECT_NEAR (toDb (compressor.publishedInputLevel.load() / first) / seconds, c.dbPerSecond, 0.01);

        // The makeup glides at control ticks only.
        Compressor fresh (host.tree);
        fresh.prepare (c.rate, 512);
        const auto output = run (fresh, constant (0.01f, 8 * c.controlPeriod));
        const auto moves = changes (output, 4); // after the gain's own first 4-sample ramp
        EXPECT_EQ (moves.size(), 7u);
        for (const auto at : moves)
            EXPECT_EQ (at % (size_t) c.controlPeriod, 0u) << "sample " << at;
    }
}

TEST_F (CompressorTest, BlockTailsShorterThanADetectorStepGoUndetected)
{
    struct Case
    {
        int blockLength, loudIndex;
        bool detected;
    };

    // Detector steps fall on samples 0, 4, 8 ... of each block and take the samples since the
    // previous step; what follows a block's last step is dropped.
    const Case cases[] = {{6, 5, false}, {8, 7, false}, {9, 5, true}, {12, 8, true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.blockLength << "-sample block, peak at " << c.loudIndex);
        setCurve (-20.0f, 10.0f);
        host.set (Compressor::attackId, 0.1f);
        Compressor fresh (host.tree);
        fresh.prepare (kRate, 512);
        run (fresh, constant (0.01f, 48000)); // until the makeup has faded in

        auto block = constant (0.01f, c.blockLength);
        block[(size_t) c.loudIndex] = 1.0f;
        run (fresh, block, c.blockLength);
        EXPECT_FLOAT_EQ (fresh.publishedInputLevel.load(), 1.0f); // the meter sees it anyway

        const auto after = run (fresh, constant (0.01f, 480));
        const float lowest = *std::min_element (after.begin(), after.end()) / 0.01f;
        if (c.detected)
            EXPECT_LT (lowest, 0.9f);
        else
            EXPECT_NEAR (lowest, 1.0f, 1e-6f);
    }
}
