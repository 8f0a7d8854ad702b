// The spectrum display's frame logic, without OpenGL: what each frame takes from its analyser and
// hands to the shaders.
#include "AnalyserPanel.h"
#include "AnalyserSignals.h"

#include "support/TestSupport.h"

#include <cmath>
#include <limits>

using Tessark::DFTMeterDisplay;
using Frame = DFTMeterDisplay::Frame;

namespace
{
constexpr int peakBand = 68;          // 1002.374 Hz
constexpr juce::int64 frameMs = 16;   // the frame's pacing
constexpr float fallPerFrame = 0.48f; // dB: 30 dB/s over 16 ms

// One display following the vocal editor's rulers, fed by an analyser of its own.
struct Fixture : AnalyserPanel::SingleDisplay
{
    Fixture()
        : SingleDisplay (DFTMeterDisplay::filledCurve, AnalyserPanel::singleColour (juce::Colours::white))
    {
    }

    bool take (juce::int64 atMs)
    {
        frame = {};
        return display.takeFrame (frame, atMs);
    }

    float drawn (int band) const { return frame.levels[band]; }

    // The band coordinate (0 the lowest band, 1 the highest) at a horizontal view position.
    float bandCoordinate (float viewX) const
    {
        const auto& m = frame.transform;
        return m[0] * viewX + m[4] * 0.5f + m[12];
    }

    AnalyserSignals::Analyser analyser;
    Frame frame;
};
} // namespace

TEST (DFTMeterDisplay, LevelsFallByAtMostOneStepPerFrame)
{
    struct Case
    {
        const char* name;
        float held, level, step, expected;
    };

    const float infinity = std::numeric_limits<float>::infinity();

    const Case cases[] = {
        {"a lower level: one step down", -20.0f, -80.0f, 0.48f, -20.48f},
        {"and the next", -20.48f, -80.0f, 0.48f, -20.96f},
        {"the last step may pass it", -79.9f, -80.0f, 0.48f, -80.38f},
        {"then the level itself", -80.38f, -80.0f, 0.48f, -80.0f},
        {"a higher level at once", -20.0f, -10.0f, 0.48f, -10.0f},
        {"minus infinity is lower than anything", 0.0f, -infinity, 0.48f, -0.48f},
        {"not a number counts as 0 dB", -20.0f, std::nanf (""), 0.48f, 0.0f},
        {"zero counts as 0 dB", -20.0f, 0.0f, 0.48f, 0.0f},
        {"no time, no fall", -20.0f, -80.0f, 0.0f, -20.0f},
    };

    for (const auto& c : cases)
        EXPECT_NEAR (DFTMeterDisplay::fallenLevel (c.held, c.level, c.step), c.expected, 1.0e-5f) << c.name;
}

TEST (DFTMeterDisplay, DrawsNothingWithoutARowAndKeepsItsHistory)
{
    Fixture f;
    EXPECT_FALSE (f.take (1000)) << "no source";

    Tessark::DFTMeter unprepared (12, 20.0, 20000.0);
    f.display.setSource (&unprepared);
    EXPECT_FALSE (f.take (1000)) << "a source never prepared";

    f.display.setSource (&f.analyser.meter);
    EXPECT_FALSE (f.take (1000)) << "a source without rows";

    f.analyser.tone (1000.0, 0.0f, 0.1);
    ASSERT_TRUE (f.take (1000));
    EXPECT_EQ (f.frame.historyRow, 0);
    EXPECT_TRUE (f.frame.newHistory);

    f.display.setSource (nullptr);
    EXPECT_FALSE (f.take (1016));

    // The history goes on where it stopped.
    f.display.setSource (&f.analyser.meter);
    ASSERT_TRUE (f.take (1032));
    EXPECT_EQ (f.frame.historyRow, 1);
    EXPECT_FALSE (f.frame.newHistory);
}

TEST (DFTMeterDisplay, OnlyTheFourGraphTypesDraw)
{
    Fixture f;
    f.display.setSource (&f.analyser.meter);
    f.analyser.tone (1000.0, 0.0f, 0.1);

    for (const int type : {-1, 0, 5, 1, 2, 3, 4})
    {
        f.display.setGraphType (type);
        EXPECT_EQ (f.take (1000), type >= 1 && type <= 4) << "type " << type;
    }
}

TEST (DFTMeterDisplay, BandsLieAlongTheFrequencyRuler)
{
    // With the analyser's own range on the ruler, band k is at k / 120 of the view.
    Fixture f;
    f.display.setSource (&f.analyser.meter);
    f.analyser.tone (1000.0, 0.0f, 0.1);
    ASSERT_TRUE (f.take (1000));

    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ (f.frame.transform, identity);

    for (const int band : {0, 60, 68, 120})
        EXPECT_NEAR (f.bandCoordinate (band / 120.0f), band / 120.0f, 1.0e-6f) << "band " << band;

    // An analyser over 40 Hz to 20 kHz starts at the ruler's 40 Hz.
    Tessark::DFTMeter narrow (12, 40.0, 20000.0);
    narrow.prepare (AnalyserSignals::sampleRate);
    juce::AudioBuffer<float> oneSample (1, 1);
    oneSample.clear();
    narrow.process (oneSample);
    f.display.setSource (&narrow);
    ASSERT_TRUE (f.take (1016));
    EXPECT_TRUE (f.frame.newHistory);
    EXPECT_NEAR (f.bandCoordinate (f.frequencyRuler.getPositionInView (40.0f)), 0.0f, 1.0e-5f);
    EXPECT_NEAR (f.bandCoordinate (f.frequencyRuler.getPositionInView (20000.0f)), 1.0f, 1.0e-5f);

    // Zooming the ruler zooms the bands with it.
    f.display.setSource (&f.analyser.meter);
    f.frequencyRuler.zoomEnabled = true;
    f.frequencyRuler.setZoom (2.0f);
    TestSupport::pumpMessages (20);
    ASSERT_TRUE (f.take (1032));
    EXPECT_NEAR (f.bandCoordinate (0.5f), 0.25f, 1.0e-6f);
}

TEST (DFTMeterDisplay, ADropFromMinus20ToMinus80DecibelsFallsAt30DecibelsPerSecond)
{
    Fixture f;
    f.display.setSource (&f.analyser.meter);
    const double centre = AnalyserSignals::bandCentre (peakBand);

    f.analyser.tone (centre, -20.0f, 3.0);
    const float before = f.analyser.newestLevel (peakBand);
    ASSERT_NEAR (before, -20.0f, 0.02f);

    juce::int64 now = 10'000;
    ASSERT_TRUE (f.take (now));
    EXPECT_EQ (f.drawn (peakBand), before);

    f.analyser.tone (centre, -80.0f, 0.25);
    const float after = f.analyser.newestLevel (peakBand);
    ASSERT_NEAR (after, -80.0f, 0.05f);

    // One frame later -20.48 dB, then 0.48 dB lower every frame until it meets the new level.
    float expected = before;
    int frames = 0;

    while (expected > after)
    {
        now += frameMs;
        ++frames;
        expected -= fallPerFrame;
        ASSERT_TRUE (f.take (now));
        ASSERT_NEAR (f.drawn (peakBand), expected, 1.0e-3f) << "frame " << frames;
    }

    EXPECT_NEAR (frames, 125, 1); // 60 dB at 0.48 dB a frame
    ASSERT_TRUE (f.take (now + frameMs));
    EXPECT_EQ (f.drawn (peakBand), after);
}

TEST (DFTMeterDisplay, AnIdleAnalysersCurveFallsToTheBottomOfTheView)
{
    Fixture f;
    f.display.setSource (&f.analyser.meter);

    // Idle before any row: nothing to let fall.
    f.analyser.meter.setIdle (true);
    EXPECT_FALSE (f.take (1000));
    f.analyser.meter.setIdle (false);

    f.analyser.tone (AnalyserSignals::bandCentre (peakBand), 0.0f, 3.0);
    ASSERT_TRUE (f.take (1000));
    const float start = f.drawn (peakBand);
    ASSERT_NEAR (start, 0.0f, 0.02f);

    // A band drawn at 0 dB reaches the -100 dB bottom 3.33 s later, frame by frame.
    f.analyser.meter.setIdle (true);
    juce::int64 now = 1000;

    for (int frame = 0; frame < 208; ++frame)
        ASSERT_TRUE (f.take (now += frameMs));

    EXPECT_NEAR (f.drawn (peakBand), start - 208 * fallPerFrame, 1.0e-3f);
    EXPECT_GT (f.drawn (peakBand), -100.0f) << "after 3.328 s";
    ASSERT_TRUE (f.take (now += frameMs));
    EXPECT_LE (f.drawn (peakBand), -100.0f) << "after 3.344 s";
    EXPECT_EQ (f.frame.gainStart, -100.0f);
}

TEST (DFTMeterDisplay, TheHistoryMovesOnOneRowPerFrameAndStartsAgainWithANewContext)
{
    Fixture f;
    f.display.setSource (&f.analyser.meter);
    f.analyser.tone (1000.0, 0.0f, 0.1);

    for (int frame = 0; frame < 513; ++frame)
    {
        ASSERT_TRUE (f.take (1000 + frame * frameMs));
        ASSERT_EQ (f.frame.historyRow, frame % 512) << "frame " << frame;
        ASSERT_EQ (f.frame.newHistory, frame == 0) << "frame " << frame;
        ASSERT_EQ (f.frame.historyRows, 512);
        ASSERT_EQ (f.frame.bands, AnalyserSignals::numBands);
        ASSERT_EQ (f.frame.rowLength, AnalyserSignals::numBands);
    }

    // The same row is written again on every frame until the analyser closes its next one.
    const float held = f.drawn (peakBand);
    ASSERT_TRUE (f.take (1000 + 513 * frameMs));
    EXPECT_EQ (f.drawn (peakBand), held);

    f.display.openGLContextClosing();
    ASSERT_TRUE (f.take (20'000));
    EXPECT_TRUE (f.frame.newHistory);
    EXPECT_EQ (f.frame.historyRow, 0);
}

TEST (DFTMeterDisplay, HandsTheShadersTheGainRangeAndTheColours)
{
    Fixture f;
    f.display.setSource (&f.analyser.meter);
    f.analyser.tone (1000.0, 0.0f, 0.1);

    juce::ColourGradient three (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue, 1.0f, 0.0f, false);
    three.addColour (0.5, juce::Colours::lime.withAlpha (0.5f));
    f.display.setColours (three);
    ASSERT_TRUE (f.take (1000));

    EXPECT_EQ (f.frame.gainStart, -100.0f);
    EXPECT_EQ (f.frame.gainEnd, 10.0f);
    EXPECT_EQ (f.frame.trim, 0.0f);
    EXPECT_EQ (f.frame.coloursUsed, 3);

    // In gradient order: red, half-transparent lime, blue, then nothing.
    const float expected[] = {1, 0, 0, 1, 0, 1, 0, 0.5f, 0, 0, 1, 1, 0, 0, 0, 0};

    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (f.frame.colours[static_cast<size_t> (i)], expected[i], 0.003f) << "entry " << i;

    // No more than sixteen.
    juce::ColourGradient many;

    for (int i = 0; i < 20; ++i)
        many.addColour (i / 19.0, juce::Colours::white);

    f.display.setColours (many);
    ASSERT_TRUE (f.take (1016));
    EXPECT_EQ (f.frame.coloursUsed, 16);

    // A new gain range reaches the next frame.
    f.gainRuler.setRange (juce::Range<float> (-60.0f, 0.0f));
    ASSERT_TRUE (f.take (1032));
    EXPECT_EQ (f.frame.gainStart, -60.0f);
    EXPECT_EQ (f.frame.gainEnd, 0.0f);

    // A gain range without extent draws nothing.
    f.gainRuler.setRange (juce::Range<float> (5.0f, 5.0f));
    EXPECT_FALSE (f.take (1048));
}
