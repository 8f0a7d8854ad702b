// The bus plug-in's row of gain-reduction lamps: which lamps a level lights, how they are laid out,
// and that an update repaints only the lamps that change.
#include "Stage.h"
#include "support/OnStage.h"
#include "support/RepaintRecorder.h"
#include "support/TestSupport.h"

#include "bus/SegmentedMeter.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Levels.h"

namespace
{
using TestSupport::RepaintRecorder;

// The output view's meter: eight lamps "-1" to "-8" over -8..0 dB, in a row filled from the right.
void addOutputLamps (SegmentedMeter& meter)
{
    meter.setRange ({-8.0f, 0.0f});

    for (int i = 0; i < 8; ++i)
        meter.addSegment (i, juce::String (-(i + 1)), (float) -(i + 1));

    meter.setOrientation (1);
}

// "1" per lit lamp, in index order.
juce::String litLamps (const SegmentedMeter& meter)
{
    juce::String lit;

    for (int i = 0; i < meter.getNumSegments(); ++i)
        lit << (meter.getSegment (i)->isLit() ? "1" : "0");

    return lit;
}

float decibelsToGain (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

// The output view's lamps at its size.
struct ShownSegmentedMeter : TestSupport::OnStage<SegmentedMeter, 156, 14>
{
    SegmentedMeter& meter = shown;

    void prepare() override { addOutputLamps (meter); }
};

TEST_F (ShownSegmentedMeter, ALampIsLitWhileTheLevelIsAtOrBelowItsThreshold)
{
    const struct
    {
        const char* what;
        float gain;
        const char* lit;
    } cases[] = {
        {"no reduction", 1.0f, "00000000"},
        {"above 0 dB, clamped", 2.0f, "00000000"},
        {"0.5 dB", decibelsToGain (-0.5f), "00000000"},
        {"3.5 dB", decibelsToGain (-3.5f), "11100000"},
        {"4.5 dB", decibelsToGain (-4.5f), "11110000"},
        {"9 dB, clamped to the range start", decibelsToGain (-9.0f), "11111111"},
        {"far below the range", decibelsToGain (-40.0f), "11111111"},
        {"silence", 0.0f, "11111111"},
        {"back to no reduction", 1.0f, "00000000"},
    };

    for (const auto& c : cases)
    {
        meter.setLevel (c.gain);
        EXPECT_EQ (litLamps (meter), c.lit) << c.what;
    }
}

TEST_F (ShownSegmentedMeter, ALevelExactlyAtAThresholdLightsThatLamp)
{
    SegmentedMeter halfGain;
    halfGain.addSegment (0, "half", Tessark::Levels::gainToDecibels (0.5f));
    halfGain.addSegment (1, "below", std::nextafter (Tessark::Levels::gainToDecibels (0.5f), -10.0f));
    meter.addAndMakeVisible (halfGain);

    halfGain.setLevel (0.5f);
    EXPECT_EQ (litLamps (halfGain), "10");
}

TEST_F (ShownSegmentedMeter, LampsBelowTheRangeStayDarkAndResetShowsZeroDecibels)
{
    // A ninth lamp below the range start never lights; a lamp above 0 dB is lit even at 0 dB.
    meter.addSegment (8, "-10", -10.0f);
    meter.addSegment (0, "+1", 1.0f); // inserted in front

    ASSERT_EQ (meter.getNumSegments(), 10);
    EXPECT_EQ (meter.getSegment (0)->getLabel(), "+1");
    EXPECT_EQ (meter.getSegment (9)->getLabel(), "-10");

    meter.setLevel (0.0f);
    EXPECT_EQ (litLamps (meter), "1111111110");

    meter.reset();
    EXPECT_EQ (litLamps (meter), "1000000000");
}

TEST_F (ShownSegmentedMeter, AnUpdateRepaintsOnlyTheLampsThatChange)
{
    auto& recorder = RepaintRecorder::attachTo (meter);

    meter.setLevel (1.0f); // all dark already
    EXPECT_EQ (recorder.summary(), "");

    meter.setLevel (decibelsToGain (-3.5f)); // lamps 0 to 2, from the right
    EXPECT_EQ (recorder.summary(), "140 0 16 14; 120 0 16 14; 100 0 16 14");

    recorder.areas.clear();
    meter.setLevel (decibelsToGain (-3.4f)); // the same lamps
    EXPECT_EQ (recorder.summary(), "");

    meter.setLevel (decibelsToGain (-2.5f)); // lamp 2 goes dark
    EXPECT_EQ (recorder.summary(), "100 0 16 14");

    recorder.areas.clear();
    meter.reset();
    EXPECT_EQ (recorder.summary(), "140 0 16 14; 120 0 16 14");
}

TEST_F (ShownSegmentedMeter, LitLampsShowBarColourZeroOnceTheLookAndFeelChanges)
{
    meter.setLevel (decibelsToGain (-1.0f)); // lamp 0, the rightmost
    const juce::Point<int> lamp0 (148, 7), lamp7 (8, 7);

    // Never given a colour: a look-and-feel change makes lit lamps transparent.
    meter.sendLookAndFeelChange();
    EXPECT_EQ (meter.getSegment (0)->getColour(), juce::Colours::transparentBlack);

    meter.setBarColour (0, Tessark::Palette::red);
    meter.sendLookAndFeelChange();
    EXPECT_EQ (meter.getSegment (0)->getColour(), Tessark::Palette::red);
    EXPECT_EQ (meter.getSegment (7)->getColour(), Tessark::Palette::red);

    const auto picture = stage->snapshot();
    EXPECT_EQ (picture.getPixelAt (lamp0.x, lamp0.y), Tessark::Palette::red);
    EXPECT_EQ (picture.getPixelAt (lamp7.x, lamp7.y), juce::Colours::black);
}

TEST (SegmentedMeter, IgnoresLevelsWhileNotShowing)
{
    SegmentedMeter meter;
    addOutputLamps (meter);
    meter.setLevel (0.0f);
    EXPECT_EQ (litLamps (meter), "00000000");
}

TEST (SegmentedMeter, LampsFillARowFromTheRightOrAColumnFromTheTop)
{
    const struct
    {
        const char* what;
        int orientation, width, height;
        juce::Rectangle<int> lamp0, lamp1, lamp7;
    } cases[] = {
        // (103 - 32 + 4) / 8 = 9 wide; pixels 0 to 2 stay empty.
        {"row of 103", 1, 103, 14, {94, 0, 9, 14}, {81, 0, 9, 14}, {3, 0, 9, 14}},
        {"the output view's row", 1, 156, 14, {140, 0, 16, 14}, {120, 0, 16, 14}, {0, 0, 16, 14}},
        {"column of 103", 0, 14, 103, {0, 0, 14, 9}, {0, 13, 14, 9}, {0, 91, 14, 9}},
        {"any other value is a column", 7, 14, 103, {0, 0, 14, 9}, {0, 13, 14, 9}, {0, 91, 14, 9}},
        {"too narrow for any lamp", 1, 20, 14, {20, 0, 0, 14}, {16, 0, 0, 14}, {0, 0, 0, 14}},
    };

    for (const auto& c : cases)
    {
        SegmentedMeter meter;
        addOutputLamps (meter);
        meter.setOrientation (c.orientation);
        meter.setSize (c.width, c.height);
        EXPECT_EQ (meter.getSegment (0)->getBounds(), c.lamp0) << c.what;
        EXPECT_EQ (meter.getSegment (1)->getBounds(), c.lamp1) << c.what;
        EXPECT_EQ (meter.getSegment (7)->getBounds(), c.lamp7) << c.what;
    }

    SegmentedMeter empty;
    empty.setSize (100, 10); // nothing to lay out
    EXPECT_EQ (empty.getNumSegments(), 0);
}
} // namespace
