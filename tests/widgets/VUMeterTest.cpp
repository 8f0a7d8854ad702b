// The needle meter: where a level puts the needle, that its dial is rendered once and reused, and
// what a level update repaints.
#include "Stage.h"
#include "support/OnStage.h"
#include "support/RepaintRecorder.h"
#include "support/TestSupport.h"

#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/widgets/VUMeter.h"

namespace
{
using TestSupport::RepaintRecorder;

float degrees (float radians)
{
    return juce::radiansToDegrees (radians);
}

TEST (VUMeter, TheNeedleSwingsThroughNinetyDegreesOverSixtyDecibels)
{
    const struct
    {
        const char* what;
        float gain, proportion, angle; // angle in degrees clockwise from straight up, as 315..405
    } cases[] = {
        {"full scale", 1.0f, 1.0f, 405.0f},
        {"above full scale", 2.0f, 1.0f, 405.0f},
        {"-60 dB", 0.001f, 0.0f, 315.0f},
        {"silence", 0.0f, 0.0f, 315.0f},
        {"nonsense", -1.0f, 0.0f, 315.0f},
        {"-20 dB", 0.1f, 2.0f / 3.0f, 375.0f},
        {"-6.02 dB, just short of the red zone", 0.5f, 0.89966f, 395.97f},
    };

    Tessark::VUMeter meter;

    for (const auto& c : cases)
    {
        meter.setLevel (c.gain);
        EXPECT_NEAR (meter.getNeedle(), c.proportion, 1.0e-5f) << c.what;
        EXPECT_NEAR (degrees (Tessark::VUMeter::angleOf (meter.getNeedle())), c.angle, 0.01f) << c.what;
    }

    // The zones: yellow from -12 dB, red from -6 dB.
    EXPECT_NEAR (degrees (Tessark::VUMeter::angleOf (48.0f / 60.0f)), 387.0f, 1.0e-3f);
    EXPECT_NEAR (degrees (Tessark::VUMeter::angleOf (54.0f / 60.0f)), 396.0f, 1.0e-3f);
    EXPECT_LT (degrees (Tessark::VUMeter::angleOf (meter.getNeedle())), 396.0f);

    meter.reset();
    EXPECT_EQ (meter.getNeedle(), 0.0f);
}

// The output view's meter size.
struct ShownVUMeter : TestSupport::OnStage<Tessark::VUMeter, 156, 96>
{
    Tessark::VUMeter& meter = shown;
};

TEST_F (ShownVUMeter, TheDialIsRenderedOnceAndReusedWhenTheLevelChanges)
{
    EXPECT_FALSE (meter.getFace().isValid());

    stage->snapshot();
    ASSERT_TRUE (meter.getFace().isValid());
    EXPECT_EQ (meter.getFace().getBounds(), meter.getLocalBounds());
    const auto* dial = meter.getFace().getPixelData();

    meter.setLevel (0.5f);
    stage->snapshot();
    meter.setLevel (0.01f);
    meter.setSize (200, 120); // a new size only stretches the dial
    stage->snapshot();
    EXPECT_EQ (meter.getFace().getPixelData(), dial);
}

TEST_F (ShownVUMeter, OnlyANeedleMoveRepaintsAndThenTheWholeMeter)
{
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.reset();         // already at the start
    meter.setLevel (0.0f); // still there
    meter.setLevel (1.0e-4f);
    EXPECT_EQ (recorder.summary(), "");

    meter.setLevel (0.5f);
    meter.setLevel (0.5f);
    EXPECT_EQ (recorder.summary(), "0 0 156 96");

    recorder.areas.clear();
    meter.reset();
    EXPECT_EQ (recorder.summary(), "0 0 156 96");
}

TEST_F (ShownVUMeter, TheNeedlePointsUpLeftAtTheBottomOfTheScaleAndUpRightAtTheTop)
{
    // A point on the needle's path at three quarters of the height from the pivot, on either side.
    const float h = 96.0f, w = 156.0f;
    const juce::Point<float> pivot (w * 0.5f, 1.2f * h);
    const float r = 0.75f * h, s = std::sqrt (0.5f);
    const juce::Point<int> left ((int) (pivot.x - r * s), (int) (pivot.y - r * s));
    const juce::Point<int> right ((int) (pivot.x + r * s), (int) (pivot.y - r * s));

    auto darkness = [this] (juce::Point<int> p)
    {
        const auto picture = stage->snapshot();
        float darkest = 1.0f;

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                darkest = std::min (darkest, picture.getPixelAt (p.x + dx, p.y + dy).getBrightness());

        return 1.0f - darkest;
    };

    meter.setLevel (0.0f);
    EXPECT_GT (darkness (left), darkness (right) + 0.3f);

    meter.setLevel (1.0f);
    EXPECT_GT (darkness (right), darkness (left) + 0.3f);
}
} // namespace
