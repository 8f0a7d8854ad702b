#include "BusTestSupport.h"
#include "InputStage.h"

#include <gtest/gtest.h>

using namespace BusTest;

namespace
{
constexpr double kRate = 48000.0;

struct InputStageTest : ::testing::Test
{
    ParameterHost host{&InputStage::addParameters};
    InputStage stage{host.tree};

    void SetUp() override { stage.prepare (kRate, 512); }
};
} // namespace

TEST (InputStageSaturator, BendsBelowTheKneeAndHoldsBeyondIt)
{
    struct Case
    {
        float u, y, distortion;
    };

    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},
        {0.75f, 0.6875f, 0.0625f},
        {1.0f, 1.0f - 4.0f / 27.0f, 4.0f / 27.0f},
        {-1.0f, -1.0f + 4.0f / 27.0f, 4.0f / 27.0f},
        {1.5f, 1.0f, 0.5f},    // the knee, reached continuously
        {1.5001f, 1.0f, 0.5f}, // just past it
        {-1.5001f, -1.0f, 0.5f},
        {40.0f, 1.0f, 0.5f},
        {-40.0f, -1.0f, 0.5f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.u);
        float distortion = -1.0f;
        const float y = InputStage::saturate (c.u, distortion);
        EXPECT_NEAR (y, c.y, 1e-6f);
        EXPECT_NEAR (distortion, c.distortion, 1e-6f);

        // Two channels at once give the same bits.
        Lanes::Pair pairDistortion;
        const auto pair = InputStage::saturate (Lanes::Pair{c.u, -c.u}, pairDistortion);
        float negativeDistortion;
        EXPECT_EQ (pair[0], y);
        EXPECT_EQ (pair[1], InputStage::saturate (-c.u, negativeDistortion));
        EXPECT_EQ (pairDistortion[0], distortion);
        EXPECT_EQ (pairDistortion[1], negativeDistortion);
    }
}

TEST (InputStageSaturator, AirShelvesComeInOneAfterAnother)
{
    struct Case
    {
        float w;
        float amounts[InputStage::kNumAirShelves]; // 14 kHz shelf first
    };

    // The ramps end where the next begins; w = 4/27 |u|^3 for saturator peaks |u| of 0.375,
    // 0.53, 0.75, 1.06 and 1.5.
    const Case cases[] = {
        {0.0f, {0, 0, 0, 0}},    {0.0078125f, {0, 0, 0, 0}}, {0.015f, {0.503f, 0, 0, 0}},
        {0.0221f, {1, 0, 0, 0}}, {0.04f, {1, 0.443f, 0, 0}}, {0.0625f, {1, 1, 0, 0}},
        {0.1768f, {1, 1, 1, 0}}, {0.3f, {1, 1, 1, 0.381f}},  {0.5f, {1, 1, 1, 1}},
    };

    for (const auto& c : cases)
        for (int s = 0; s < InputStage::kNumAirShelves; ++s)
            EXPECT_NEAR (InputStage::airShelfAmount (s, c.w), c.amounts[s], 2e-3f)
                << "w " << c.w << ", shelf " << s;
}

TEST_F (InputStageTest, WithTheDrivePathOffOnlyTheTrimActsAndGlides)
{
    struct Case
    {
        const char* what;
        bool driveIn, bypassed;
        float trimDb, expectedGain;
    };

    const Case cases[] = {
        {"drive off, trim cut", false, false, -6.0f, 0.50118723f},
        {"drive off, trim boost", false, false, 12.0f, 3.9810717f},
        {"drive on but bypassed: the trim goes to unity", true, true, -6.0f, 1.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        host.set (InputStage::driveInId, c.driveIn ? 1.0f : 0.0f);
        host.set (InputStage::driveId, 10.0f);
        host.set (InputStage::trimId, c.trimDb);
        stage.prepare (kRate, 512);
        stage.bypassed = c.bypassed;

        // A loud, bright signal that the drive path would bend and darken.
        const auto input = sine (1000.0, kRate, 48000, 0.9f) + sine (13000.0, kRate, 48000, 0.3f);
        const auto output = run (stage, input);

        // Linear per control period: the ratio is that period's trim gain, 5 % closer each tick.
        float expected = 1.0f;
        for (size_t start = 0; start < input.size(); start += 64)
        {
            expected = 0.05f * c.expectedGain + 0.95f * expected;
            for (size_t i = start; i < start + 64; ++i)
                if (std::abs (input[i]) > 1e-3f)
                    ASSERT_NEAR (output[i] / input[i], expected, 2e-5f * expected) << "sample " << i;
        }

        EXPECT_NEAR (expected, c.expectedGain, 1e-5f * c.expectedGain);
    }
}

TEST_F (InputStageTest, QuietMaterialPassesAlmostUntouched)
{
    // Emphasis and de-emphasis cancel, the normaliser stays at 1 and the air shelves stay dry.
    // Drive and makeup glide apart from prepare on, so the product is 1 only once both settle.
    const auto input = sine (1000.0, kRate, 96000, 0.05f) + sine (12000.0, kRate, 96000, 0.05f);
    const auto output = run (stage, input);

    for (size_t i = 48000; i < input.size(); ++i)
        ASSERT_NEAR (output[i], input[i], 5e-5f) << "sample " << i; // the cubic term alone

    EXPECT_LT (stage.publishedDrive.load(), 0.001f);
}

TEST_F (InputStageTest, HardDriveIsNormalisedClippedAndDarkenedThenLetGo)
{
    host.set (InputStage::driveId, 10.0f);

    // Quiet probe tones right after a hard-driven second: the normaliser scales both alike, the
    // blended air shelves take the 12 kHz tone down against the 500 Hz one.
    const auto probe = sine (500.0, kRate, 480, 0.01f) + sine (12000.0, kRate, 480, 0.01f);
    const auto toneRatioDb = [] (const Signal& s, size_t from)
    {
        return toDb (toneAmplitude (s, 12000.0, kRate, from, from + 480) /
                     toneAmplitude (s, 500.0, kRate, from, from + 480));
    };

    const auto freshOutput = run (stage, probe);
    const double freshRatioDb = toneRatioDb (freshOutput, 0);
    EXPECT_NEAR (freshRatioDb, 0.0, 0.05);

    stage.prepare (kRate, 512);
    const auto loud = sine (1000.0, kRate, 48000, 1.0f);
    const auto output = run (stage, concat ({loud, probe}));

    EXPECT_GT (stage.publishedDrive.load(), 0.9f);
    EXPECT_LT (peak (output, 24000, 48000), 1.0f);
    EXPECT_LT (toneRatioDb (output, 48000) - freshRatioDb, -4.0);

    // After the loud passage the normaliser lets go with its 80 ms envelope (a step every 4th
    // sample), as a quiet 200 Hz tone below the air shelves shows.
    stage.prepare (kRate, 512);
    const auto recovery = run (stage, concat ({loud, sine (200.0, kRate, 7200, 0.01f)}));
    const auto gainAt = [&] (double ms)
    {
        const auto from = 48000 + (size_t) (ms * 48.0) - 120;
        return toneAmplitude (recovery, 200.0, kRate, from, from + 240) / 0.01;
    };
    EXPECT_LT (gainAt (5.0), 0.7);
    EXPECT_NEAR (25.0 / std::log (gainAt (30.0) / gainAt (5.0)), 80.0, 6.0);
    EXPECT_NEAR (gainAt (120.0), 1.0, 1e-3);

    // With the drive switched off the drive envelope decays and the meter follows it to 0.
    host.set (InputStage::driveInId, 0.0f);
    run (stage, constant (0.0f, 3 * 48000));
    EXPECT_LT (stage.publishedDrive.load(), 0.01f);
}

TEST_F (InputStageTest, DriveMeterRisesAndFallsWithItsBallistics)
{
    // A step into full clipping and back to silence, in blocks of one publishing period. The meter
    // follows twice the drive envelope at the end of each block: 1 while clipping, then a decay by
    // e^(-1/225) per control tick (16 a period).
    constexpr int period = 1024, quiet = 4, loud = 20, after = 30;
    host.set (InputStage::driveId, 10.0f);
    const auto input = concat ({constant (0.0f, quiet * period), constant (1.0f, loud * period),
                                constant (0.0f, after * period)});
    const auto meter =
        meterAfterEachBlock (stage, input, period, [this] { return stage.publishedDrive.load(); });

    Signal envelope (quiet, 0.0f);
    envelope.insert (envelope.end(), loud, 1.0f);
    for (int block = 1; block <= after; ++block)
        envelope.push_back (std::pow (0.995565414f, 16.0f * (float) block));

    const auto expected = meterBallistics (envelope);
    for (size_t block = 0; block < meter.size(); ++block)
        EXPECT_NEAR (meter[block], expected[block], 1e-3f) << "block " << block;
}

TEST_F (InputStageTest, TheNormaliserLetsGoWhileBypassedButHoldsWhileTheDriveIsOff)
{
    struct Case
    {
        const char* what;
        bool bypassed, driveIn;
        double lowestGain, highestGain; // of a quiet 200 Hz tone 10 ms after the pause
    };

    // Bypass switches only the drive path off: the normaliser runs on and lets go of the loud
    // passage. The drive switch freezes it.
    const Case cases[] = {
        {"bypassed", true, true, 0.999, 1.001},
        {"drive switched off", false, false, 0.0, 0.8},
    };

    host.set (InputStage::driveId, 10.0f);
    const auto loud = sine (1000.0, kRate, 48000, 1.0f);
    const auto tone = sine (200.0, kRate, 4800, 0.01f); // whole periods: it runs on seamlessly

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        host.set (InputStage::driveInId, 1.0f);
        stage.prepare (kRate, 512);
        stage.bypassed = false;
        run (stage, loud);

        // A second's pause in the drive path, then the drive path again.
        stage.bypassed = c.bypassed;
        host.set (InputStage::driveInId, c.driveIn ? 1.0f : 0.0f);
        for (int i = 0; i < 10; ++i)
            run (stage, tone);

        stage.bypassed = false;
        host.set (InputStage::driveInId, 1.0f);
        const auto output = run (stage, tone);
        const double gain = toneAmplitude (output, 200.0, kRate, 240, 720) / 0.01;
        EXPECT_GE (gain, c.lowestGain);
        EXPECT_LE (gain, c.highestGain);
    }
}

TEST_F (InputStageTest, TicksAndPublishingFollowTheSampleRate)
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

        // The trim moves at control ticks only.
        host.set (InputStage::driveInId, 0.0f);
        host.set (InputStage::trimId, -12.0f);
        stage.prepare (c.rate, 512);
        const auto trimmed = run (stage, constant (0.5f, 8 * (int) c.controlPeriod));
        for (const auto at : changes (trimmed, 1))
            EXPECT_EQ (at % c.controlPeriod, 0u) << "sample " << at;
        EXPECT_EQ (changes (trimmed, 1).size(), 7u);

        // The drive meter is published at publishing ticks only, whatever the blocks.
        host.set (InputStage::driveInId, 1.0f);
        host.set (InputStage::driveId, 10.0f);
        stage.prepare (c.rate, 512);
        Signal meter;
        const auto loud = sine (1000.0, c.rate, 4 * (int) c.publishPeriod, 1.0f);
        for (const float x : loud)
        {
            run (stage, {x}, 1);
            meter.push_back (stage.publishedDrive.load());
        }
        const auto published = changes (meter, 1);
        EXPECT_EQ (published.size(), 3u);
        for (const auto at : published)
            EXPECT_EQ (at % c.publishPeriod, 0u) << "sample " << at;
    }
}
