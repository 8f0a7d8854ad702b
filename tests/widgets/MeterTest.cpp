// The level meter and the thumb that rides on it: level arithmetic, bars, markers, what a level
// update repaints, and how the thumb follows its meter.
#include "Stage.h"
#include "support/OnStage.h"
#include "support/RepaintRecorder.h"
#include "support/TestSupport.h"

#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/widgets/Levels.h"
#include "framework/widgets/Meter.h"
#include "framework/widgets/MeterThumb.h"
#include "framework/resources/Resources.h"

#include <limits>

namespace
{
using TestSupport::RepaintRecorder;

TEST (Levels, GainsBecomeDecibelsNeverBelowTheFloor)
{
    const struct
    {
        float gain, decibels;
    } cases[] = {
        {1.0f, 0.0f},
        {2.0f, 6.0206f},
        {0.5f, -6.0206f},
        {0.001f, -60.0f},
        {1.0e-5f, -100.0f},
        {1.0e-6f, -100.0f}, // -120 dB, floored
        {0.0f, -100.0f},
        {-0.5f, -100.0f},
        {std::numeric_limits<float>::quiet_NaN(), -100.0f},
        {std::numeric_limits<float>::denorm_min(), -100.0f},
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Tessark::Levels::gainToDecibels (c.gain), c.decibels, 1.0e-3f) << "gain " << c.gain;
}

struct ShownMeter : TestSupport::OnStage<Tessark::Meter, 20, 200>
{
    Tessark::Meter& meter = shown;
};

TEST_F (ShownMeter, LevelsAreProportionsOfTheRangeClampedAtBothEnds)
{
    const struct
    {
        const char* what;
        float rangeStart, rangeEnd;
        int inverted;
        float decibels, proportion;
    } cases[] = {
        {"above the range: full", -60.0f, 0.0f, 0, 3.0f, 1.0f},
        {"below the range: none", -60.0f, 0.0f, 0, -70.0f, 0.0f},
        {"middle of the range: half", -60.0f, 0.0f, 0, -30.0f, 0.5f},
        {"the floor", -60.0f, 0.0f, 0, -100.0f, 0.0f},
        {"inverted, 0 dB: no bar", -24.0f, 0.0f, 1, 0.0f, 0.0f},
        {"inverted, -6 dB: a quarter from the top", -24.0f, 0.0f, 1, -6.0f, 0.25f},
        {"inverted, far below: full", -24.0f, 0.0f, 1, -40.0f, 1.0f},
        {"a range above 0 dB", -60.0f, 6.0f, 0, 0.0f, 60.0f / 66.0f},
    };

    for (const auto& c : cases)
    {
        meter.setRange ({c.rangeStart, c.rangeEnd});
        meter.setInverted (c.inverted);
        meter.setLevel (0, c.decibels);
        EXPECT_NEAR (meter.getLevel (0), c.proportion, 1.0e-6f) << c.what;
    }
}

TEST_F (ShownMeter, GainsAreShownInDecibels)
{
    const struct
    {
        float gain, proportion;
    } cases[] = {
        {1.0f, 1.0f}, {4.0f, 1.0f}, {0.001f, 0.0f}, {0.0f, 0.0f}, {0.031623f, 0.5f},
    };

    for (const auto& c : cases)
    {
        meter.reset();
        meter.setGain (0, c.gain);
        EXPECT_NEAR (meter.getLevel (0), c.proportion, 1.0e-4f) << "gain " << c.gain;
    }
}

TEST_F (ShownMeter, BarsAreAddedAtTheEndAndNegativeIndexesIgnored)
{
    meter.setLevel (-1, -30.0f);
    EXPECT_EQ (meter.getNumBars(), 1);

    meter.setLevel (5, -30.0f); // past the end: appended as bar 1
    EXPECT_EQ (meter.getNumBars(), 2);
    EXPECT_FLOAT_EQ (meter.getLevel (1), 0.5f);

    // A range or direction change clears every bar; reset too.
    meter.setLevel (0, -15.0f);
    meter.setRange ({-48.0f, 0.0f});
    EXPECT_EQ (meter.getLevel (0), 0.0f);
    EXPECT_EQ (meter.getLevel (1), 0.0f);
    EXPECT_EQ (meter.getRange(), juce::Range<float> (-48.0f, 0.0f));
}

TEST_F (ShownMeter, ASecondBarTakesTheMeterColourUntilItGetsItsOwn)
{
    const auto red = juce::Colour (0xffba0707u);
    meter.setLevel (0, -6.0f);
    meter.setLevel (1, -30.0f);

    auto pixelOfBar1 = [this]
    {
        // Below the middle only bar 1 is drawn over bar 0, in the same column; this row is clear of
        // the well's shading.
        return stage->snapshot().getPixelAt (10, 115);
    };

    EXPECT_EQ (meter.getBarColour (1), juce::Colours::transparentBlack);
    EXPECT_NEAR (pixelOfBar1().getGreen(), Tessark::Palette::green.getGreen(), 2);

    meter.setBarColour (1, red);
    EXPECT_EQ (meter.getBarColour (1), red);
    EXPECT_EQ (meter.getBarColour (7), juce::Colours::transparentBlack);
    EXPECT_NEAR (pixelOfBar1().getRed(), red.getRed(), 2);
    EXPECT_NEAR (pixelOfBar1().getGreen(), red.getGreen(), 2);

    meter.setBarColour (-1, juce::Colours::blue); // changes nothing
    meter.setBarColour (9, juce::Colours::blue);  // appended as entry 2
    EXPECT_EQ (meter.getBarColour (2), juce::Colours::blue);
}

TEST_F (ShownMeter, AnUpdateRepaintsOnlyTheStripTheBarMovesThrough)
{
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.setLevel (0, -30.0f); // 0 to half: the bottom half
    EXPECT_EQ (recorder.summary(), "0 100 20 100");

    recorder.areas.clear();
    meter.setLevel (0, -30.0f);           // no change
    meter.setLevel (0, -30.0f + 1.0e-4f); // a change of 1.7e-6 of the height
    meter.setGain (0, 0.031623f);         // -30 dB again
    EXPECT_EQ (recorder.summary(), "");

    meter.setLevel (0, -45.0f); // half to a quarter: still the bottom half
    meter.setLevel (0, -15.0f); // a quarter to three quarters
    EXPECT_EQ (recorder.summary(), "0 100 20 100; 0 50 20 150");

    // A hanging bar changes at the top.
    meter.setInverted (1);
    recorder.areas.clear();
    meter.setLevel (0, -15.0f); // 0 to a quarter from the top
    EXPECT_EQ (recorder.summary(), "0 0 20 50");
}

TEST (Meter, IgnoresLevelsWhileNotShowing)
{
    Tessark::Meter meter;
    meter.setSize (20, 200);
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.setLevel (0, -6.0f);
    meter.setGain (0, 1.0f);
    EXPECT_EQ (meter.getLevel (0), 0.0f);
    EXPECT_EQ (recorder.summary(), "");
}

TEST (Meter, DecibelMarkersFollowTheRange)
{
    Tessark::Meter meter;
    meter.setBounds (8, 10, 20, 200);

    meter.setDecibelMarkers (false);
    meter.setDecibelMarkers (false); // one set, not two
    auto& markers = meter.getMarkerList();
    ASSERT_EQ (markers.getNumMarkers(), 5);
    EXPECT_EQ (markers.getMarker (0)->name, "-3");
    EXPECT_EQ (markers.getMarker (4)->name, "-48");
    EXPECT_EQ (meter.getMarkers (true), &markers);
    EXPECT_EQ (meter.getMarkers (false), &markers);

    // Rows: -6 dB is a tenth of the way down from the top of a -60..0 range.
    EXPECT_EQ (meter.getMarkerPosition (1, true), 20);
    EXPECT_EQ (meter.getMarkerPosition (1, false), 30);
    EXPECT_EQ (meter.getMarkerPosition (5, true), 0);
    EXPECT_EQ (meter.getMarkerPosition (-1, false), 0);

    meter.setRange ({-60.0f, 6.0f});
    meter.setDecibelMarkers (true);
    ASSERT_EQ (markers.getNumMarkers(), 6);
    EXPECT_EQ (markers.getMarker (0)->name, "0dB");
    EXPECT_EQ (markers.getMarker (5)->name, "-48dB");
    EXPECT_EQ (meter.getMarkerPosition (0, true), (int) (200.0f - 200.0f * 60.0f / 66.0f));
}

TEST (Meter, LetsClicksThroughAndTakesNoFocus)
{
    Tessark::Meter meter;
    bool clicks = true, childClicks = true;
    meter.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_FALSE (meter.getWantsKeyboardFocus());
}

//==============================================================================
// A meter with a thumb beside it, as a view holds them; by default as the compressor view's
// threshold: on the right, 18 pixels, the meter at (100, 50) and 20 x 200.
struct ThumbOnMeter : juce::Component
{
    explicit ThumbOnMeter (int placement = Tessark::MeterThumb::right, int thumbSize = 18,
                           juce::Rectangle<int> meterBounds = {100, 50, 20, 200})
    {
        addAndMakeVisible (meter);
        addAndMakeVisible (thumb);
        thumb.setRange (-60.0, 0.0);
        thumb.setValue (-30.0, juce::dontSendNotification);
        thumb.setPlacement (placement);
        thumb.setThumbSize (thumbSize);
        thumb.setMeter (meter);
        meter.setBounds (meterBounds); // the placement takes effect at the meter's next move
        setSize (200, 300);
    }

    Tessark::Meter meter;
    Tessark::MeterThumb thumb;
};

TEST (MeterThumb, CoversTheMeterAndAStripOnItsSide)
{
    const struct
    {
        const char* what;
        int placement, size;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {"right, size 18", Tessark::MeterThumb::right, 18, {100, 43, 38, 214}},
        {"left, size 18", Tessark::MeterThumb::left, 18, {82, 45, 38, 210}},
        {"left wins over right",
         Tessark::MeterThumb::left | Tessark::MeterThumb::right,
         18,
         {82, 45, 38, 210}},
        {"default placement is left",
         Tessark::MeterThumb::left | Tessark::MeterThumb::above,
         18,
         {82, 45, 38, 210}},
        {"size from the meter: 20 / 1.5", Tessark::MeterThumb::right, 0, {100, 46, 33, 208}},
        {"neither side: no size", Tessark::MeterThumb::above, 18, {0, 0, 0, 0}},
    };

    for (const auto& c : cases)
    {
        ThumbOnMeter view (c.placement, c.size);
        EXPECT_EQ (view.thumb.getBounds(), c.bounds) << c.what;
    }
}

TEST (MeterThumb, FollowsTheMeterAndOutlivesIt)
{
    ThumbOnMeter view;

    view.meter.setTopLeftPosition (10, 20);
    EXPECT_EQ (view.thumb.getBounds(), juce::Rectangle<int> (10, 13, 38, 214));

    view.thumb.setThumbSize (10);
    EXPECT_EQ (view.thumb.getBounds(), juce::Rectangle<int> (10, 17, 30, 206));

    view.meter.setVisible (false);
    EXPECT_FALSE (view.thumb.isVisible());
    view.meter.setVisible (true);
    EXPECT_TRUE (view.thumb.isVisible());

    // A vertical slider whose full drag is the meter's height, or near it.
    EXPECT_EQ (view.thumb.getSliderStyle(), juce::Slider::LinearVertical);

    {
        Tessark::Meter shortLived;
        view.addAndMakeVisible (shortLived);
        view.thumb.setMeter (shortLived);
        EXPECT_EQ (view.thumb.getMeter(), &shortLived);
    }
    EXPECT_EQ (view.thumb.getMeter(), nullptr);
    view.thumb.setThumbSize (12); // nothing to follow, nothing to crash
}

TEST (MeterThumb, ADestroyedThumbNoLongerListensToItsMeter)
{
    Tessark::Meter meter;
    meter.setBounds (0, 0, 20, 100);
    {
        Tessark::MeterThumb thumb;
        thumb.setMeter (meter);
    }
    meter.setBounds (10, 10, 20, 120); // would reach a dangling listener
    SUCCEED();
}

TEST (MeterThumb, ThePointerRidesOnTheValueWithItsTipAtTheMeter)
{
    ThumbOnMeter view;
    const float h = (float) view.thumb.getHeight(), w = (float) view.thumb.getWidth();

    const struct
    {
        double value;
        float centreRow;
    } cases[] = {{0.0, 10.0f}, {-60.0, h - 10.0f}, {-30.0, (h - 20.0f) * 0.5f + 10.0f}};

    for (const auto& c : cases)
    {
        view.thumb.setValue (c.value, juce::dontSendNotification);
        const auto b = view.thumb.getThumbPath().getBounds();
        EXPECT_NEAR (b.getCentreY(), c.centreRow, 0.01f) << "value " << c.value;
        EXPECT_NEAR (b.getHeight(), 18.0f, 0.01f);
        EXPECT_NEAR (b.getRight(), w - 1.0f, 0.01f);     // its back one pixel in from the outer edge
        EXPECT_NEAR (b.getX(), w - 1.0f - 27.0f, 0.01f); // 1.5 thumb sizes long
    }

    // The whole meter is a drag surface; outside it and the pointer nothing is.
    EXPECT_TRUE (view.thumb.hitTest (5, 150));
    EXPECT_TRUE (view.thumb.hitTest (30, 100));
    EXPECT_FALSE (view.thumb.hitTest (30, 2));

    view.thumb.setPlacement (Tessark::MeterThumb::above);
    EXPECT_TRUE (view.thumb.getThumbPath().isEmpty());
}

TEST (MeterThumb, DraggingAlongTheMeterMovesTheValue)
{
    REQUIRE_DISPLAY();
    Tessark::MevoLookAndFeel lookAndFeel;
    ThumbOnMeter view (Tessark::MeterThumb::right, 18, {20, 50, 20, 200});
    TarvoGallery::Stage stage (view, lookAndFeel);

    // Pressed on the meter itself, away from the pointer, and dragged 40 pixels up: about a fifth
    // of the 60 dB range, as the whole travel is about the meter's height.
    stage.press ({30.0f, 220.0f});
    stage.drag ({30.0f, 200.0f});
    stage.drag ({30.0f, 180.0f});
    stage.release ({30.0f, 180.0f});

    EXPECT_NEAR (view.thumb.getValue(), -30.0 + 40.0 * 60.0 / 200.0, 2.0);
}

TEST (MeterColours, TheBusLookAndFeelSetsThemExactly)
{
    Tessark::MevoLookAndFeel lookAndFeel;
    const struct
    {
        int id;
        juce::uint32 argb;
    } cases[] = {
        {Tessark::Meter::backgroundColourId, 0xff000000u},
        {Tessark::Meter::markerColourId, 0x7fdededeu},
        {Tessark::Meter::barColourId, 0xff78a518u},
        {Tessark::MeterThumb::thumbColourId, 0xffa8a8a8u},
    };

    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;
}
} // namespace
