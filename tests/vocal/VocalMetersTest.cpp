// The vocal plug-in's needle meter and reduction lamps: scale, needle position, repaints, the cached
// face, and how the lamps stack and light.
#include "support/RepaintRecorder.h"
#include "support/TestSupport.h"

#include "vocal/SegmentedMeter.h"
#include "vocal/VUMeter.h"

#include <limits>

namespace
{
using TestSupport::RepaintRecorder;

TEST (VocalVUMeter, TheNeedleCoversMinusTwentyFourToZeroDecibels)
{
    const struct
    {
        float gain, position;
    } cases[] = {
        {0.251189f, 0.5f},        // -12 dB, where the yellow zone starts, at the top of the arc
        {0.398107f, 2.0f / 3.0f}, // -8 dB, where the red zone starts, at 375 degrees
        {1.0f, 1.0f},
        {2.0f, 1.0f},      // +6 dB stops at the end
        {0.063096f, 0.0f}, // -24 dB
        {1.0e-6f, 0.0f},
        {0.0f, 0.0f},
        {-1.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };

    for (const auto& c : cases)
    {
        VUMeter meter;
        meter.setLevel (0.5f);
        meter.setLevel (c.gain);
        EXPECT_NEAR (meter.getNeedlePosition(), c.position, 1.0e-5f) << "gain " << c.gain;
    }
}

TEST (VocalVUMeter, RepaintsOnlyWhenTheNeedleMovesAndResetsToTheStart)
{
    VUMeter meter;
    meter.setSize (198, 124);
    meter.setVisible (true);
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.setLevel (0.5f);
    EXPECT_EQ (recorder.areas.size(), 1);
    meter.setLevel (0.5f);
    meter.setLevel (2.0f);
    meter.setLevel (1.0f); // both at the end of the scale
    EXPECT_EQ (recorder.areas.size(), 2);

    meter.reset();
    EXPECT_EQ (meter.getNeedlePosition(), 0.0f);
    EXPECT_EQ (recorder.areas.size(), 3);
    meter.reset();
    EXPECT_EQ (recorder.areas.size(), 3);
}

TEST (VocalVUMeter, TheFaceIsDrawnOnceAtTheFirstPaintsSizeAndThenStretched)
{
    VUMeter meter;
    meter.setSize (198, 124);
    EXPECT_TRUE (meter.getFaceImage().isNull());

    juce::Image image (juce::Image::ARGB, 198, 124, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        meter.paintEntireComponent (g, true);
    }
    ASSERT_TRUE (meter.getFaceImage().isValid());
    EXPECT_EQ (meter.getFaceImage().getBounds(), juce::Rectangle<int> (198, 124));

    // A cream face, the scale arc in green, yellow and red along the top, and the needle.
    const auto face = image.getPixelAt (30, 100);
    EXPECT_GT (face.getRed(), face.getBlue() + 20) << face.toDisplayString (true);

    meter.setSize (100, 60);
    {
        juce::Image small (juce::Image::ARGB, 100, 60, true, juce::SoftwareImageType());
        juce::Graphics g (small);
        meter.paintEntireComponent (g, true);
    }
    EXPECT_EQ (meter.getFaceImage().getBounds(), juce::Rectangle<int> (198, 124))
        << "nothing rebuilds the face";
}

//==============================================================================
SegmentedMeter& sevenLamps (SegmentedMeter& meter)
{
    meter.setRange ({-7.0f, 0.0f});

    for (int i = 0; i < 7; ++i)
        meter.addSegment (i, juce::String (-(i + 1)), -static_cast<float> (i + 1));

    meter.setInverted (true);
    return meter;
}

juce::String litLamps (const SegmentedMeter& meter)
{
    juce::String lit;

    for (int i = 0; i < meter.getNumSegments(); ++i)
        lit << (meter.getSegment (i)->lit ? "1" : "0");

    return lit;
}

TEST (VocalSegmentedMeter, LampsStackFromTheTopWithFourPixelGaps)
{
    SegmentedMeter meter;
    sevenLamps (meter).setSize (14, 100);

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (meter.getSegment (i)->getBounds(), juce::Rectangle<int> (0, 14 * i, 14, 10))
            << "lamp " << i;

    // The editor's column: 128 high.
    meter.setSize (14, 128);
    EXPECT_EQ (meter.getSegment (0)->getBounds(), juce::Rectangle<int> (0, 0, 14, 14));
    EXPECT_EQ (meter.getSegment (6)->getBounds(), juce::Rectangle<int> (0, 108, 14, 14));

    // Lamps added in another order still stack by index.
    SegmentedMeter shuffled;
    shuffled.addSegment (0, "b", -2.0f);
    shuffled.addSegment (0, "a", -1.0f);
    shuffled.addSegment (9, "c", -3.0f);
    shuffled.setSize (10, 28);
    EXPECT_EQ (shuffled.getSegment (0)->label, "a");
    EXPECT_EQ (shuffled.getSegment (2)->label, "c");
    EXPECT_EQ (shuffled.getSegment (2)->getY(), 20);
}

TEST (VocalSegmentedMeter, ALampLightsAtOrBelowItsThresholdAlsoWhileHidden)
{
    const struct
    {
        float gain;
        const char* lit;
    } cases[] = {
        {1.0f, "0000000"},    {0.668344f, "1110000"}, // 3.5 dB of reduction
        {0.8912f, "1000000"},                         // just past -1 dB
        {0.1f, "1111111"},    {0.0f, "1111111"},
    };

    for (const auto& c : cases)
    {
        SegmentedMeter meter; // never shown
        sevenLamps (meter).setSize (14, 128);
        meter.setLevel (c.gain);
        EXPECT_EQ (litLamps (meter), c.lit) << "gain " << c.gain;

        meter.reset();
        EXPECT_EQ (litLamps (meter), "0000000") << "after reset, from gain " << c.gain;
    }
}

TEST (VocalSegmentedMeter, OnlyLampsThatChangeAreRepaintedInBarColourZero)
{
    SegmentedMeter meter;
    sevenLamps (meter).setSize (14, 128);
    meter.setVisible (true);
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.setLevel (0.668344f); // lamps 0 to 2 light
    meter.setLevel (0.668344f);
    EXPECT_EQ (recorder.areas.size(), 3) << recorder.summary();

    meter.setBarColour (0, juce::Colour (0xffba0707));
    meter.lookAndFeelChanged();
    EXPECT_EQ (meter.getSegment (0)->colour, juce::Colour (0xffba0707));

    juce::Image image (juce::Image::ARGB, 14, 128, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        meter.paintEntireComponent (g, true);
    }
    EXPECT_EQ (image.getPixelAt (7, 7), juce::Colour (0xffba0707));   // lamp 0, lit
    EXPECT_EQ (image.getPixelAt (7, 115), juce::Colour (0xff000000)); // lamp 6, dark
    EXPECT_EQ (image.getPixelAt (7, 16).getAlpha(), 0);               // the gap between lamps 0 and 1
}
} // namespace
