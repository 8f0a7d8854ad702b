// The analyser's grid and spectrum display drawn by a real OpenGL 3.3 core context (Mesa under Xvfb)
// into an offscreen framebuffer, and read back. The pictures are also written for review to
// build/tests/analyser-renders.
#include "AnalyserPanel.h"
#include "AnalyserSignals.h"

#include "support/OffscreenGL.h"
#include "support/ReferenceImages.h"
#include "support/TestSupport.h"
#include "vocal/SornLookAndFeel.h"

#include <cmath>
#include <memory>
#include <random>

using Tessark::DFTMeterDisplay;
using Tessark::Grid;
using Tessark::Ruler;
using TestSupport::OffscreenGL;

namespace
{
constexpr juce::int64 frameMs = 16;
constexpr int peakBand = 68; // 1002.374 Hz

const juce::File renderDir{TARVO_ANALYSER_RENDER_DIR};

void writePng (const juce::Image& image, const juce::String& name)
{
    TestSupport::ReferenceImages::writePng (image, renderDir.getChildFile (name + ".png"));
}

int brightness (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getRed();
}

// The topmost row whose pixel in this column is at least this bright, or the image's height.
int topmostRow (const juce::Image& image, int x, int threshold)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (brightness (image, x, y) >= threshold)
            return y;

    return image.getHeight();
}

// The middle of the widest run of columns with the highest score.
int peakColumn (const std::vector<int>& scores)
{
    const int best = *std::max_element (scores.begin(), scores.end());
    int bestStart = 0, bestLength = 0;

    for (int x = 0; x < static_cast<int> (scores.size());)
    {
        int length = 0;

        while (x + length < static_cast<int> (scores.size()) &&
               scores[static_cast<size_t> (x + length)] == best)
            ++length;

        if (length > bestLength)
        {
            bestStart = x;
            bestLength = length;
        }

        x += juce::jmax (length, 1);
    }

    return bestStart + bestLength / 2;
}

// Where each graph type shows the loudest band: the brightest column for the colour bar (anywhere in
// it) and the spectrogram (in its newest, bottom row), the highest fill or line for the others.
int peakColumnOf (const juce::Image& image, int graphType)
{
    std::vector<int> scores;

    for (int x = 0; x < image.getWidth(); ++x)
    {
        switch (graphType)
        {
            case DFTMeterDisplay::colourBar:
                scores.push_back (brightness (image, x, image.getHeight() / 2));
                break;
            case DFTMeterDisplay::spectrogram:
                scores.push_back (brightness (image, x, image.getHeight() - 1));
                break;
            case DFTMeterDisplay::filledCurve:
                scores.push_back (-topmostRow (image, x, 128));
                break;
            default:
                scores.push_back (-topmostRow (image, x, 64));
                break;
        }
    }

    return peakColumn (scores);
}

float smoothStep (float edge0, float edge1, float x)
{
    const float t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// The level the filled curve reaches in a column: the bands on either side, blended as the shader does.
float curveLevelAt (const std::vector<float>& levels, int x, int width)
{
    const float band = (static_cast<float> (x) + 0.5f) / static_cast<float> (width) * (levels.size() - 1);
    const float below = std::floor (band), above = std::ceil (band);
    const float weight = smoothStep (below, above, band);
    return levels[static_cast<size_t> (below)] * (1.0f - weight) +
           levels[static_cast<size_t> (above)] * weight;
}

std::vector<float> newestRow (const Tessark::DFTMeter& meter)
{
    const auto row = meter.getLatestRow();
    return {row.getReadPointer (0), row.getReadPointer (0) + row.getNumSamples()};
}

// Colours for the colour bar and the spectrogram: black, turning white only within the top few dB
// below 0 dB, so that the loudest band stands out alone.
juce::ColourGradient peakColours()
{
    juce::ColourGradient gradient;

    for (int i = 0; i < DFTMeterDisplay::maxColours; ++i)
        gradient.addColour (i / 15.0, i == DFTMeterDisplay::maxColours - 1 ? juce::Colours::white
                                                                           : juce::Colours::black);

    return gradient;
}

// Sets a renderer up on the context and releases it again at the end of the scope.
struct OnContext
{
    OnContext (OffscreenGL& g, juce::OpenGLRenderer& r)
        : gl (g)
        , renderer (r)
    {
        gl.run ([this] { renderer.newOpenGLContextCreated(); });
    }

    ~OnContext()
    {
        gl.run ([this] { renderer.openGLContextClosing(); });
    }

    OffscreenGL& gl;
    juce::OpenGLRenderer& renderer;
};

// One display following the vocal editor's rulers, with its own analyser.
struct DisplayScene : AnalyserPanel::SingleDisplay
{
    DisplayScene (int graphType, const juce::ColourGradient& colours)
        : SingleDisplay (graphType, colours)
    {
        display.setSource (&analyser.meter);
    }

    AnalyserSignals::Analyser analyser;
};

class AnalyserRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        gl = std::make_unique<OffscreenGL>();
        ASSERT_TRUE (gl->isRunning()) << "no OpenGL context";
    }

    // Frames of one display, 16 ms apart from the time given; the picture of the last one.
    juce::Image renderFrames (DFTMeterDisplay& display, int width, int height, juce::int64 startMs,
                              int frames = 1)
    {
        juce::Image image;
        juce::String error;

        EXPECT_TRUE (gl->run (
            [&]
            {
                for (int i = 0; i < frames; ++i)
                {
                    gl->beginFrame (width, height);
                    display.renderAt (startMs + i * frameMs);
                }

                image = gl->readPixels();
                error = OffscreenGL::takeError();
            }));

        EXPECT_TRUE (error.isEmpty()) << error;
        return image;
    }

    juce::Image renderGrid (Grid& grid, int width, int height)
    {
        juce::Image image;
        juce::String error;

        EXPECT_TRUE (gl->run (
            [&]
            {
                gl->beginFrame (width, height);
                grid.renderOpenGL();
                image = gl->readPixels();
                error = OffscreenGL::takeError();
            }));

        EXPECT_TRUE (error.isEmpty()) << error;
        return image;
    }

    std::unique_ptr<OffscreenGL> gl;
};
} // namespace

TEST_F (AnalyserRender, EachGraphTypePeaksWhereTheFrequencyRulerPutsTheTone)
{
    constexpr int width = 600, height = 220;
    constexpr float bandWidth = width / 120.0f;
    const char* names[] = {"", "colour-bar", "filled-curve", "spectrogram", "peak-against-average"};

    for (const int type : {1, 2, 3, 4})
    {
        const bool bright = type == DFTMeterDisplay::colourBar || type == DFTMeterDisplay::spectrogram;
        DisplayScene scene (type,
                            bright ? peakColours() : AnalyserPanel::singleColour (juce::Colours::white));
        const OnContext context (*gl, scene.display);
        juce::int64 now = 100'000;

        for (const double hertz : {1000.0, 5000.0})
        {
            scene.analyser.tone (hertz, 0.0f, 1.0);

            // Enough frames for the average of the peak line; a long pause first lets the previous
            // tone's curve drop at once.
            const auto image = renderFrames (scene.display, width, height, now += 10'000, 32);
            now += 32 * frameMs;
            writePng (image, juce::String (names[type]) + "-" + juce::String (hertz / 1000.0) + "kHz");

            const float expected =
                scene.frequencyRuler.getPositionInView (static_cast<float> (hertz)) * width - 0.5f;
            EXPECT_NEAR (peakColumnOf (image, type), expected, bandWidth)
                << names[type] << " at " << hertz << " Hz";
        }
    }
}

TEST_F (AnalyserRender, TheCurveStandsAtTheGainRulersLevelAndFallsAt30DecibelsPerSecond)
{
    // 10 pixels per dB, so that one frame's fall of 0.48 dB shows as 4.8 pixels.
    constexpr int width = 240, height = 1100;
    DisplayScene scene (DFTMeterDisplay::filledCurve, AnalyserPanel::singleColour (juce::Colours::white));
    const OnContext context (*gl, scene.display);
    const double centre = AnalyserSignals::bandCentre (peakBand);

    scene.analyser.tone (centre, -20.0f, 3.0);
    auto drawn = newestRow (scene.analyser.meter);
    ASSERT_NEAR (drawn[peakBand], -20.0f, 0.02f);

    // The first frame rises from the bottom of the gain range to the levels at once.
    for (auto& level : drawn)
        level = DFTMeterDisplay::fallenLevel (-100.0f, level, 0.0f);

    // Where the fill must end in a column: the gain ruler's position of the level drawn there.
    const auto checkColumns = [&] (const juce::Image& image, const char* when)
    {
        for (int x = 0; x < width; x += 3)
        {
            const float level = curveLevelAt (drawn, x, width);

            if (level < -99.0f)
                continue;

            const float expected = scene.gainRuler.getPositionInView (level) * height;
            const int top = topmostRow (image, x, 250);
            ASSERT_NEAR (top + 0.5f, expected, 1.0f) << when << ", column " << x << ", " << level << " dB";
        }
    };

    juce::int64 now = 50'000;
    const auto first = renderFrames (scene.display, width, height, now);
    checkColumns (first, "first frame");
    const int peakX = static_cast<int> (peakBand / 120.0f * width);
    const int peakTop = topmostRow (first, peakX, 250);

    // From -20 dB to -80 dB: drawn at -20.48 dB one 16 ms frame later, then 0.48 dB lower each frame.
    scene.analyser.tone (centre, -80.0f, 0.25);
    const auto row = newestRow (scene.analyser.meter);
    ASSERT_NEAR (row[peakBand], -80.0f, 0.05f);

    for (int frame = 1; frame <= 3; ++frame)
    {
        for (size_t band = 0; band < drawn.size(); ++band)
            drawn[band] = DFTMeterDisplay::fallenLevel (drawn[band], row[band], 0.48f);

        const auto image = renderFrames (scene.display, width, height, now += frameMs);
        checkColumns (image, ("frame " + juce::String (frame)).toRawUTF8());
        EXPECT_NEAR (topmostRow (image, peakX, 250) - peakTop, frame * 4.8f, 1.0f) << "frame " << frame;

        if (frame == 1)
            writePng (image, "decay-after-one-frame");
    }
}

TEST_F (AnalyserRender, GridLinesCrossWithoutPaintingTwice)
{
    constexpr int width = 200, height = 100;
    Ruler x, y;
    y.setOrientation (Ruler::vertical, true);
    x.getMarkers (true)->setMarker ("middle", juce::RelativeCoordinate (0.5));
    y.getMarkers (false)->setMarker ("middle", juce::RelativeCoordinate (0.5));

    Grid grid;
    grid.setRulers (&x, &y);
    grid.setColour (juce::Colours::white.withAlpha (0.5f));
    const OnContext context (*gl, grid);

    const auto image = renderGrid (grid, width, height);
    writePng (image, "grid-crossing");

    // Both lines cover the two pixels on either side of the middle, at half their colour's alpha.
    const int lineX = width / 2 - 1, lineY = height / 2 - 1;
    const int vertical = brightness (image, lineX, 10);
    const int horizontal = brightness (image, 10, lineY);
    EXPECT_NEAR (vertical, 64, 3);
    EXPECT_NEAR (horizontal, 64, 3);
    EXPECT_EQ (brightness (image, lineX - 2, 10), 0);
    EXPECT_EQ (brightness (image, 10, lineY - 2), 0);

    // Where they cross, only the horizontal line's fragment is painted; twice would give 112.
    EXPECT_EQ (brightness (image, lineX, lineY), horizontal);
    EXPECT_EQ (brightness (image, lineX + 1, lineY + 1), brightness (image, 10, lineY + 1));
}

TEST_F (AnalyserRender, GridLinesFollowZoomWithoutRebuildingAndMarkersWithIt)
{
    constexpr int width = 200, height = 100;
    Ruler x, y;
    y.setOrientation (Ruler::vertical, true);
    x.getMarkers (true)->setMarker ("quarter", juce::RelativeCoordinate (0.25));

    Grid grid;
    grid.setRulers (&x, &y);
    const OnContext context (*gl, grid);

    auto image = renderGrid (grid, width, height);
    EXPECT_GT (brightness (image, 49, 50), 0);
    EXPECT_TRUE (grid.isGeometryValid());

    // Zoom moves the line through the transform alone.
    x.setZoom (2.0f);
    TestSupport::pumpMessages (20);
    EXPECT_TRUE (grid.isGeometryValid());
    image = renderGrid (grid, width, height);
    EXPECT_EQ (brightness (image, 49, 50), 0);
    EXPECT_GT (brightness (image, 99, 50), 0);

    // New markers are taken on the next frame.
    x.getMarkers (true)->setMarker ("quarter", juce::RelativeCoordinate (0.125));
    EXPECT_FALSE (grid.isGeometryValid());
    image = renderGrid (grid, width, height);
    EXPECT_TRUE (grid.isGeometryValid());
    EXPECT_EQ (brightness (image, 99, 50), 0);
    EXPECT_GT (brightness (image, 49, 50), 0);

    // A transparent colour or no width draws nothing at all.
    for (const bool transparent : {true, false})
    {
        grid.setColour (transparent ? juce::Colours::transparentWhite : juce::Colours::white);
        grid.setLineWidth (transparent ? 1 : 0);
        image = renderGrid (grid, width, height);

        for (int column = 0; column < width; ++column)
            ASSERT_EQ (brightness (image, column, 50), 0) << (transparent ? "transparent" : "no width");
    }
}

TEST_F (AnalyserRender, ThePanelReleasesEverythingOnCloseAndDrawsTheSameAfterReopening)
{
    AnalyserPanel::Panel panel;
    AnalyserSignals::Analyser before, after;
    panel.displayA.setSource (&before.meter);
    panel.displayB.setSource (&after.meter);

    // A voice-like test signal: noise with a 1 kHz tone before the filters, low-passed after them.
    {
        std::mt19937 random (7);
        std::normal_distribution<float> noise (0.0f, 0.03f);
        juce::AudioBuffer<float> block (1, AnalyserSignals::blockLength),
            filtered (1, AnalyserSignals::blockLength);
        float state = 0.0f;

        for (int n = 0; n < 100; ++n)
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto t = (n * block.getNumSamples() + i) / AnalyserSignals::sampleRate;
                const float x = noise (random) +
                                0.25f * static_cast<float> (
                                            std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t));
                block.setSample (0, i, x);
                state += 0.2f * (x - state);
                filtered.setSample (0, i, state);
            }

            before.meter.process (block);
            after.meter.process (filtered);
        }
    }

    constexpr int width = AnalyserPanel::Panel::width, height = AnalyserPanel::Panel::height;
    const auto draw = [&]
    {
        juce::Image image;
        juce::String error;
        EXPECT_TRUE (gl->run (
            [&]
            {
                gl->beginFrame (width, height);
                panel.renderView.renderOpenGL();
                image = gl->readPixels();
                error = OffscreenGL::takeError();
            }));
        EXPECT_TRUE (error.isEmpty()) << error;
        return image;
    };

    OffscreenGL::ObjectCounts empty, running, closed;
    gl->run ([&] { empty = OffscreenGL::countObjects(); });
    gl->run ([&] { panel.renderView.newOpenGLContextCreated(); });
    const auto first = draw();
    gl->run ([&] { running = OffscreenGL::countObjects(); });
    gl->run ([&] { panel.renderView.openGLContextClosing(); });
    gl->run ([&] { closed = OffscreenGL::countObjects(); });

    EXPECT_FALSE (running == empty) << running.toString();
    EXPECT_TRUE (closed == empty) << "left behind: " << closed.toString() << ", before: " << empty.toString();

    // The render view draws display A, display B, then the grid over them.
    EXPECT_EQ (panel.renderView.getRenderers(),
               (std::vector<juce::OpenGLRenderer*>{&panel.displayA, &panel.displayB, &panel.grid}));

    // The grid's 1 kHz line runs over the black background from top to bottom, and the tone's peak
    // rises beside it.
    const auto columnOf = [&panel] (float hertz)
    { return juce::roundToInt (panel.frequencyRuler.getPositionInView (hertz) * width - 0.5f); };

    EXPECT_GT (brightness (first, columnOf (1000.0f), 1), 0);
    EXPECT_EQ (brightness (first, columnOf (1414.0f), 1), 0);
    EXPECT_LT (topmostRow (first, columnOf (1000.0f) + 3, 20), height / 3);

    // Reopened on the same context, and then on a new one, the first frame is the same picture.
    const auto differences = [&first] (const juce::Image& image)
    {
        EXPECT_EQ (image.getBounds(), first.getBounds());
        return TestSupport::ReferenceImages::countDifferences (image, first, 0, {0, 0, width, height});
    };

    gl->run ([&] { panel.renderView.newOpenGLContextCreated(); });
    EXPECT_EQ (differences (draw()), 0) << "reopened";
    gl->run ([&] { panel.renderView.openGLContextClosing(); });

    gl = std::make_unique<OffscreenGL>();
    ASSERT_TRUE (gl->isRunning());
    gl->run ([&] { panel.renderView.newOpenGLContextCreated(); });
    EXPECT_EQ (differences (draw()), 0) << "on a new context";
    gl->run ([&] { panel.renderView.openGLContextClosing(); });
}

TEST_F (AnalyserRender, ThePanelAtScaleOneAndOneAndAHalf)
{
    // For review: the analyser panel with both rulers, as the vocal editor lays it out.
    AnalyserPanel::Panel panel;
    Tessark::SornLookAndFeel lookAndFeel;
    panel.gainRuler.setLookAndFeel (&lookAndFeel);
    panel.frequencyRuler.setLookAndFeel (&lookAndFeel);

    AnalyserSignals::Analyser before, after;
    before.tone (180.0, -14.0f, 0.5);
    before.tone (1000.0, -6.0f, 0.5);
    after.tone (2400.0, -20.0f, 1.0);
    panel.displayA.setSource (&before.meter);
    panel.displayB.setSource (&after.meter);

    const OnContext context (*gl, panel.renderView);

    for (const float scale : {1.0f, 1.5f})
    {
        const int width = juce::roundToInt (AnalyserPanel::Panel::width * scale);
        const int height = juce::roundToInt (AnalyserPanel::Panel::height * scale);
        juce::Image spectrum;
        gl->run (
            [&]
            {
                gl->beginFrame (width, height);
                panel.renderView.renderOpenGL();
                spectrum = gl->readPixels();
            });

        const int ruler = AnalyserPanel::Panel::rulerThickness;
        juce::Image picture (juce::Image::RGB,
                             juce::roundToInt ((AnalyserPanel::Panel::width + ruler) * scale), height, true);
        {
            juce::Graphics g (picture);
            g.drawImageAt (spectrum, juce::roundToInt (ruler * scale), 0);
            g.addTransform (juce::AffineTransform::scale (scale));
            panel.gainRuler.paintEntireComponent (g, false);
            g.setOrigin (ruler, AnalyserPanel::Panel::height - ruler);
            panel.frequencyRuler.paintEntireComponent (g, false);
        }

        writePng (picture, "panel-scale-" + juce::String (scale));

        // Marker labels are drawn in the rulers: light pixels in the gain ruler beside 0 dB.
        const int zeroY = juce::roundToInt (panel.gainRuler.getPositionInView (0.0f) * height);
        int light = 0;

        for (int x = 0; x < juce::roundToInt (ruler * scale); ++x)
            light += picture.getPixelAt (x, zeroY).getBrightness() > 0.5f ? 1 : 0;

        EXPECT_GT (light, 0) << "scale " << scale;
    }

    panel.gainRuler.setLookAndFeel (nullptr);
    panel.frequencyRuler.setLookAndFeel (nullptr);
}
