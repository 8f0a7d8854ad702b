// The bus plug-in's editor through our VST 2 host, in a real X window with the frame's OpenGL
// rendering: what it shows at two sizes, its meters with and without audio, its controls following
// the host, the host hearing the user's drags, wheel turns, typing and clicks, the In and Solo
// switches, and reviewed pictures of the whole panel.
//
// Screenshots land in build/tests/bus-editor. After an intended change of the panel's drawing, look
// at them and regenerate the references on purpose:
//     TARVO_UPDATE_REFERENCES=1 ./plugin_editor_tests --gtest_filter='BusEditorInHost.PanelLooksAsReviewed'
#include "EditorHostSupport.h"
#include "PluginTestSupport.h"
#include "bus/BusPanelLayout.h"
#include "support/ReferenceImages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace PluginTests;
using TarvoHost::HostedPlugin;
using TarvoHost::HostEvent;

namespace
{
constexpr int barHeight = 40;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Two whole periods per block, so that every block and every meter period looks the same and the
// meters come to rest at steady values.
const std::string steadyTone = "sine:375:-6";
// How long the panel may take to show a change; a loaded machine's renderer lags behind.
constexpr int panelPatienceMs = 3000;

const juce::File shotDir{TARVO_EDITOR_SHOT_DIR};
const juce::File referenceDir{TARVO_EDITOR_REFERENCE_DIR};

// Where things sit in the panel at scale 1 (the frame's bar lies above them).
namespace Panel = BusPanelLayout;

juce::Rectangle<int> inWindow (juce::Rectangle<int> panelArea)
{
    return panelArea.translated (0, barHeight);
}

juce::Point<int> centreOf (juce::Rectangle<int> panelArea)
{
    return inWindow (panelArea).getCentre();
}

float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getBrightness();

    return (float) (sum / std::max (1, area.getWidth() * area.getHeight()));
}

// Pixels of a control's area that differ clearly between two pictures.
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> panelArea)
{
    constexpr int clearChange = 24;
    return TestSupport::ReferenceImages::countDifferences (a, b, clearChange, inWindow (panelArea));
}

bool isGreenish (juce::Colour c)
{
    return c.getGreen() > c.getRed() + 30 && c.getGreen() > c.getBlue() + 30 && c.getGreen() > 0x60;
}

bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, bool (*test) (juce::Colour))
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                return true;

    return false;
}

// The events the plug-in sent for one parameter, as text: "set", "begin", "end".
std::vector<std::string> eventsFor (const std::vector<HostEvent>& events, int index)
{
    std::vector<std::string> kinds;

    for (const auto& e : events)
        if (e.index == index)
        {
            if (e.kind == HostEvent::automate)
                kinds.push_back ("set");
            else if (e.kind == HostEvent::beginEdit)
                kinds.push_back ("begin");
            else if (e.kind == HostEvent::endEdit)
                kinds.push_back ("end");
        }

    return kinds;
}

// Runs of "set" folded into one, e.g. "set begin set end".
std::string folded (const std::vector<std::string>& kinds)
{
    std::string text;
    std::string last;

    for (const auto& k : kinds)
    {
        if (k == "set" && last == "set")
            continue;

        text += (text.empty() ? "" : " ") + k;
        last = k;
    }

    return text;
}

class BusEditorInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        plugin = std::make_unique<HostedPlugin> (pluginPath (bus()));
        plugin->prepare (sampleRate, blockSize);
    }

    int index (const std::string& name)
    {
        const int i = plugin->findParameter (name);
        EXPECT_GE (i, 0) << "no parameter " << name;
        return i;
    }

    // The pointer well away from the window, so that nothing shows a hover.
    static void pointerAway (OpenEditor& editor) { editor.window->moveMouse (1500, 900); }

    std::unique_ptr<HostedPlugin> plugin;
};
} // namespace

TEST_F (BusEditorInHost, ShowsThePanelAtScaleOneAndAfterLarger)
{
    AudioPlayer audio (*plugin, steadyTone, blockSize);
    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.isOpen());
    pointerAway (editor);

    // The switches that are on by default show green: the drive's IN key, and the In icons of the
    // compressor and the equaliser; their Solo icons do not.
    const auto defaultsShown = [] (const juce::Image& shot)
    {
        return anyPixel (shot, inWindow (Panel::driveIn), isGreenish) &&
               anyPixel (shot, inWindow (Panel::compressorIn), isGreenish) &&
               anyPixel (shot, inWindow (Panel::eqIn), isGreenish);
    };
    const auto first = editor.screenshotWhen (defaultsShown, 5000,
                                              shotDir.getChildFile ("scale-1.png").getFullPathName().toStdString());
    ASSERT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, bus().frameWidth, bus().frameHeight));

    EXPECT_TRUE (anyPixel (first, inWindow (Panel::driveIn), isGreenish));
    EXPECT_TRUE (anyPixel (first, inWindow (Panel::compressorIn), isGreenish));
    EXPECT_TRUE (anyPixel (first, inWindow (Panel::eqIn), isGreenish));
    EXPECT_FALSE (anyPixel (first, inWindow (Panel::compressorSolo), isGreenish));
    EXPECT_FALSE (anyPixel (first, inWindow (Panel::eqSolo), isGreenish));

    // Larger twice: 1.25, then 1.5; the whole panel scales with the window.
    for (const float scale : {1.25f, 1.5f})
    {
        ASSERT_TRUE (editor.chooseLarger (0)) << "at " << scale;
        pointerAway (editor);
        editor.run (800);
        const auto name = "scale-" + juce::String (scale) + ".png";
        const auto shot = editor.screenshot (shotDir.getChildFile (name).getFullPathName().toStdString());
        // Each step adds a quarter to the scale the window has, which may be a pixel short.
        ASSERT_NEAR (shot.getWidth(), bus().frameWidth * scale, 1.0);
        ASSERT_NEAR (shot.getHeight(), bus().frameHeight * scale, 1.0);

        const auto factor = (float) shot.getWidth() / (float) bus().frameWidth;
        const auto scaled = [factor] (juce::Rectangle<int> panelArea)
        {
            return inWindow (panelArea)
                .toFloat()
                .transformedBy (juce::AffineTransform::scale (factor))
                .toNearestInt();
        };

        EXPECT_TRUE (anyPixel (shot, scaled (Panel::driveIn), isGreenish)) << name;
        EXPECT_TRUE (anyPixel (shot, scaled (Panel::eqIn), isGreenish)) << name;
        EXPECT_FALSE (anyPixel (shot, scaled (Panel::eqSolo), isGreenish)) << name;
    }
}

TEST_F (BusEditorInHost, MetersFollowTheAudioAndRestWhenItStops)
{
    // Every meter well off its rest: drive up, heavy compression, and the limiter driven hard.
    setText (*plugin, "Input Drive", "10");
    setText (*plugin, "Compressor Threshold", "-40 dB");
    setText (*plugin, "Compressor Ratio", "10");
    plugin->setParameter (index ("Compressor Makeup"), 1.0f);
    plugin->setParameter (index ("Output Trim"), 1.0f);

    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.isOpen());
    pointerAway (editor);
    const auto resting = editor.settledScreenshot();

    AudioPlayer audio (*plugin, steadyTone, blockSize);
    editor.run (1500);
    const auto playing =
        editor.screenshot (shotDir.getChildFile ("meters-lit.png").getFullPathName().toStdString());

    const std::pair<const char*, juce::Rectangle<int>> meters[] = {
        {"drive meter", Panel::driveMeter},        {"input level", Panel::inputMeter},
        {"gain reduction", Panel::reductionMeter}, {"VU meter", Panel::vuMeter},
        {"limiter lamps", Panel::limiterLamps},
    };

    // The needles are thin: a hundred pixels is a clear swing.
    for (const auto& [name, area] : meters)
        EXPECT_GT (changedPixels (resting, playing, area), 100) << name << " did not move";

    // Once the audio stops the processor idles, and every meter returns to rest.
    audio.stop();
    const auto stopped = editor.settledScreenshot();

    for (const auto& [name, area] : meters)
        EXPECT_LE (changedPixels (resting, stopped, area), 4) << name << " did not return to rest";
}

TEST_F (BusEditorInHost, HostAutomationMovesEveryBoundControl)
{
    struct Case
    {
        const char* parameter;
        float value;                             // normalised, away from the default
        std::vector<juce::Rectangle<int>> areas; // the controls that show it
    };

    // clang-format off
    const Case cases[] = {
        { "Compressor In", 0.0f, { Panel::compressorIn, Panel::ratioKnob, Panel::inputMeter } },
        { "Compressor Solo", 1.0f, { Panel::compressorSolo, Panel::hiGainKnob, Panel::eqIn } },
        { "Equalizer In", 0.0f, { Panel::eqIn, Panel::hiGainKnob, Panel::preComp } },
        { "Equalizer Solo", 1.0f, { Panel::eqSolo, Panel::ratioKnob, Panel::compressorIn } },
        { "EQ Pre Comp", 1.0f, { Panel::preComp } },
        { "Input Drive", 1.0f, { Panel::driveKnob } },
        { "Input Drive In", 0.0f, { Panel::driveIn, Panel::driveKnob, Panel::driveMeter } },
        { "Input Trim", 0.9f, { Panel::inputTrimKnob, Panel::inputTrimLabel } },
        { "Compressor Threshold", 0.5f, { Panel::thresholdThumb } },
        { "Compressor Ratio", 0.9f, { Panel::ratioKnob, Panel::ratioLabel } },
        { "Compressor Attack", 0.8f, { Panel::attackKnob, Panel::attackLabel } },
        { "Compressor Release", 0.8f, { Panel::releaseKnob, Panel::releaseLabel } },
        { "Compressor Sidechain HPF In", 1.0f, { Panel::hpfButton, Panel::hpfFreqKnob, Panel::hpfFreqLabel } },
        // With the high-pass out the knob is dark and its pointer hardly shows; its label does.
        { "Compressor Sidechain HPF Frequen", 0.6f, { Panel::hpfFreqLabel } },
        { "Compressor Makeup", 0.7f, { Panel::makeupFader, Panel::makeupLabel } },
        { "EQ Hi Band Gain", 0.9f, { Panel::hiGainKnob, Panel::hiGainLabel } },
        { "EQ Hi Band Frequency", 0.1f, { Panel::hiFreqKnob, Panel::hiFreqLabel } },
        { "EQ Mid Band Gain", 0.1f, { Panel::midGainKnob, Panel::midGainLabel } },
        { "EQ Low Band Gain", 0.9f, { Panel::lowGainKnob, Panel::lowGainLabel } },
        { "Limiter In", 0.0f, { Panel::limit } },
        { "Output Trim", 0.1f, { Panel::outputTrimKnob, Panel::outputTrimLabel } },
    };
    // clang-format on

    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.isOpen());
    pointerAway (editor);
    const auto defaults = editor.settledScreenshot();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        const int i = index (c.parameter);
        const float original = plugin->parameter (i);

        // Whether every area of the picture differs from the defaults (or none does).
        const auto allAreas = [&c, &defaults] (bool changed)
        {
            return [&c, &defaults, changed] (const juce::Image& shot)
            {
                for (const auto& area : c.areas)
                    if ((changedPixels (defaults, shot, area) > 20) != changed)
                        return false;
                return true;
            };
        };

        // The panel shows the change within a few frames; a loaded machine may take longer.
        plugin->setParameter (i, c.value);
        const auto moved = editor.screenshotWhen (allAreas (true), panelPatienceMs);

        for (const auto& area : c.areas)
            EXPECT_GT (changedPixels (defaults, moved, area), 20) << "nothing changed in " << area.toString();

        plugin->setParameter (i, original);
        const auto back = editor.screenshotWhen (allAreas (false), panelPatienceMs);

        for (const auto& area : c.areas)
            EXPECT_LE (changedPixels (defaults, back, area), 4) << area.toString() << " did not return";
    }

    // The editor never answered the host's changes with changes of its own.
    for (const auto& e : plugin->takeEvents())
        EXPECT_NE (e.kind, HostEvent::beginEdit) << "a gesture on parameter " << e.index;
}

TEST_F (BusEditorInHost, DragsWheelTurnsTypingAndClicksReachTheHost)
{
    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.isOpen());
    editor.run (400);
    auto& window = *editor.window;
    plugin->takeEvents();

    const auto drag = [&] (juce::Rectangle<int> panelArea, int dx, int dy)
    {
        const auto from = centreOf (panelArea);
        window.press (from.x, from.y);
        editor.run (60);

        for (int step = 1; step <= 8; ++step)
        {
            window.moveMouse (from.x + dx * step / 8, from.y + dy * step / 8);
            editor.run (30);
        }

        window.release (from.x + dx, from.y + dy);
    };

    // The plug-in's events for one parameter, up to the end of a gesture (or for a while).
    const auto eventsUntilEnd = [&] (int parameter)
    {
        std::vector<std::string> kinds;
        editor.runUntil (
            [&]
            {
                for (auto& k : eventsFor (plugin->takeEvents(), parameter))
                    kinds.push_back (k);
                return !kinds.empty() && kinds.back() == "end";
            },
            5000);
        return folded (kinds);
    };

    struct DragCase
    {
        const char* parameter;
        juce::Rectangle<int> area;
        int dx, dy;
        bool increases;
    };

    // Up or right raises a knob, a fader and a label; down lowers the threshold along its meter.
    const DragCase drags[] = {
        {"Compressor Ratio", Panel::ratioKnob, 0, -60, true},
        {"Compressor Threshold", Panel::inputMeter, 0, 80, false},
        {"Compressor Makeup", Panel::makeupFader.withTrimmedTop (200), 0, -60, true},
        {"EQ Mid Band Gain", Panel::midGainLabel, 40, 0, true},
        {"Input Trim", Panel::inputTrimKnob, 0, 50, false},
    };

    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.parameter);
        const int i = index (d.parameter);
        const float before = plugin->parameter (i);
        drag (d.area, d.dx, d.dy);
        // One gesture around the changes.
        EXPECT_EQ (eventsUntilEnd (i), "begin set end");
        const float after = plugin->parameter (i);
        EXPECT_EQ (after > before, d.increases) << before << " -> " << after;
        EXPECT_NE (after, before);
    }

    // A burst of wheel steps: the first step's change reaches the host before the gesture that the
    // following steps make, which ends 750 ms after the first step.
    {
        const int i = index ("Compressor Attack");
        const float before = plugin->parameter (i);
        const auto at = centreOf (Panel::attackKnob);
        window.wheel (at.x, at.y, 1);
        editor.run (50);
        window.wheel (at.x, at.y, 2);
        EXPECT_EQ (eventsUntilEnd (i), "set begin set end");
        EXPECT_GT (plugin->parameter (i), before);
    }

    // Typing into a value label sets the parameter from the text, without a gesture.
    {
        const int i = index ("EQ Low Band Gain");
        const auto at = centreOf (Panel::lowGainLabel);
        window.click (at.x, at.y);
        editor.run (200);
        window.focusPlugin();
        window.typeText ("-4.5");
        window.pressKey ("Return");
        EXPECT_TRUE (editor.runUntil ([&] { return plugin->parameterText (i) == "-4.5 dB"; }))
            << plugin->parameterText (i);
        editor.run (100);
        EXPECT_EQ (folded (eventsFor (plugin->takeEvents(), i)), "set");
    }

    // With the label's editor open, a drag across its text selects text and sets nothing, and an
    // entry emptied and confirmed with Return leaves the parameter as it was.
    {
        const int i = index ("EQ Low Band Gain");
        const auto at = centreOf (Panel::lowGainLabel);
        window.click (at.x, at.y);
        editor.run (400);
        window.focusPlugin();
        window.press (at.x - 20, at.y);
        editor.run (60);

        for (int step = 1; step <= 8; ++step)
        {
            window.moveMouse (at.x - 20 + 5 * step, at.y);
            editor.run (30);
        }

        window.release (at.x + 20, at.y);
        editor.run (200);
        window.pressKey ("a", false, true); // select all
        window.pressKey ("BackSpace");
        window.pressKey ("Return");
        editor.run (300);
        EXPECT_EQ (plugin->parameterText (i), "-4.5 dB");
        EXPECT_TRUE (eventsFor (plugin->takeEvents(), i).empty());
    }

    // A click on a switch sets it, without a gesture.
    {
        const int i = index ("EQ Pre Comp");
        const auto at = centreOf (Panel::preComp);
        window.click (at.x, at.y);
        EXPECT_TRUE (editor.runUntil ([&] { return plugin->parameter (i) == 1.0f; }));
        editor.run (100);
        EXPECT_EQ (folded (eventsFor (plugin->takeEvents(), i)), "set");
    }
}

TEST_F (BusEditorInHost, InAndSoloSwitchTheSectionsAndResetRestoresTheDefaults)
{
    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.isOpen());
    auto& window = *editor.window;
    pointerAway (editor);
    const auto start = editor.settledScreenshot();
    plugin->takeEvents();

    // A click, or a press held for a while.
    const auto click = [&] (juce::Rectangle<int> panelArea, int holdMs = 0)
    {
        const auto at = centreOf (panelArea);

        if (holdMs == 0)
        {
            window.click (at.x, at.y);
        }
        else
        {
            window.press (at.x, at.y);
            editor.run (holdMs);
            window.release (at.x, at.y);
        }

        pointerAway (editor);
    };

    // The panel may lag behind on a loaded machine, so outcomes are waited for.
    const auto becomes = [&] (int parameter, float value)
    { return editor.runUntil ([&] { return plugin->parameter (parameter) == value; }, 5000); };

    // Whether the area shows dimmed, as a disabled section does, once the panel has caught up.
    const auto dimmed = [&] (juce::Rectangle<int> area, bool expected)
    {
        const float before = meanBrightness (start, inWindow (area));
        const auto shows = [&] (const juce::Image& shot)
        { return (meanBrightness (shot, inWindow (area)) < 0.8f * before) == expected; };
        return shows (editor.screenshotWhen (shows, panelPatienceMs));
    };

    // Compressor In off: the compressor section dims, the equaliser does not.
    const int compressorIn = index ("Compressor In");
    click (Panel::compressorIn);
    EXPECT_TRUE (becomes (compressorIn, 0.0f));
    EXPECT_TRUE (dimmed (Panel::ratioKnob, true));
    EXPECT_TRUE (dimmed (Panel::hiGainKnob, false));

    // Its solo brings it back and takes the equaliser out; a short click latches.
    const int compressorSolo = index ("Compressor Solo");
    click (Panel::compressorSolo);
    EXPECT_TRUE (becomes (compressorSolo, 1.0f));
    EXPECT_TRUE (dimmed (Panel::ratioKnob, false));
    EXPECT_TRUE (dimmed (Panel::hiGainKnob, true));

    // The equaliser's switches are out of reach while the compressor is soloed.
    const int eqSolo = index ("Equalizer Solo");
    click (Panel::eqSolo);
    editor.run (300);
    EXPECT_EQ (plugin->parameter (eqSolo), 0.0f);

    click (Panel::compressorSolo);
    EXPECT_TRUE (becomes (compressorSolo, 0.0f));
    click (Panel::compressorIn);
    EXPECT_TRUE (becomes (compressorIn, 1.0f));
    const auto restored = editor.screenshotWhen (
        [&] (const juce::Image& shot) { return changedPixels (start, shot, Panel::compressorView) <= 4; },
        panelPatienceMs);
    EXPECT_LE (changedPixels (start, restored, Panel::compressorView), 4)
        << "the compressor section does not look as it did";

    // Held for longer, the equaliser's Solo works momentarily: on while held, off on release.
    plugin->takeEvents();
    click (Panel::eqSolo, 600);
    EXPECT_TRUE (becomes (eqSolo, 0.0f));
    std::vector<float> values;
    editor.runUntil (
        [&]
        {
            for (const auto& e : plugin->takeEvents())
                if (e.index == eqSolo && e.kind == HostEvent::automate)
                    values.push_back (e.value);
            return values.size() >= 2;
        });
    EXPECT_EQ (values, (std::vector<float>{1.0f, 0.0f}));

    // Reset puts back what differs from the defaults, with no gesture, and leaves the switches.
    const int ratio = index ("Compressor Ratio"), attack = index ("Compressor Attack");
    setText (*plugin, "Compressor Ratio", "8");
    plugin->setParameter (compressorIn, 0.0f);
    editor.run (200);
    plugin->takeEvents();
    click (Panel::compressorReset);
    EXPECT_TRUE (editor.runUntil ([&] { return plugin->parameterText (ratio) == "3.0:1"; }));
    EXPECT_EQ (plugin->parameter (compressorIn), 0.0f);
    const auto events = plugin->takeEvents();
    EXPECT_EQ (folded (eventsFor (events, ratio)), "set");
    EXPECT_TRUE (eventsFor (events, attack).empty());
}

TEST_F (BusEditorInHost, PanelLooksAsReviewed)
{
    struct State
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> texts;
        bool audio;
    };

    const State states[] = {
        {"defaults", {}, false},
        {"heavy-compression",
         {{"Input Drive", "6"},
          {"Compressor Threshold", "-40 dB"},
          {"Compressor Ratio", "10"},
          {"Compressor Makeup", "18 dB"},
          {"Output Trim", "20 dB"}},
         true},
        {"sections-disabled",
         {{"Input Drive In", "Off"},
          {"Compressor In", "Off"},
          {"Equalizer In", "Off"},
          {"Limiter In", "Off"}},
         false},
    };

    // Compared section by section, so that a changed caption or scale number shows (a digit of a
    // knob's scale alone differs in about 17 pixels by more than 8 levels) and is not lost in an
    // allowance for the whole window. Runs of Release and sanitizer builds under Xvfb, idle and under
    // load, differ from the references by at most 4 levels, needles and lamps included.
    constexpr int channelTolerance = 8;
    constexpr int allowedPixels = 4;
    using Area = TestSupport::ReferenceImages::Area;
    const std::vector<Area> areas = {
        {"the frame's bar", {0, 0, bus().frameWidth, barHeight}, allowedPixels},
        {"INPUT", inWindow (Panel::inputPanel), allowedPixels},
        {"COMPRESSOR", inWindow (Panel::compressorPanel), allowedPixels},
        {"EQ", inWindow (Panel::eqPanel), allowedPixels},
        {"OUTPUT", inWindow (Panel::outputPanel), allowedPixels},
        // Their allowances together, and a few pixels more for the margins between the sections.
        {"the whole window", {0, 0, bus().frameWidth, bus().frameHeight}, 6 * allowedPixels},
    };

    for (const auto& state : states)
    {
        SCOPED_TRACE (state.name);
        HostedPlugin fresh (pluginPath (bus()));
        fresh.prepare (sampleRate, blockSize);

        for (const auto& [name, text] : state.texts)
            setText (fresh, name, text);

        std::unique_ptr<AudioPlayer> audio;
        if (state.audio)
            audio = std::make_unique<AudioPlayer> (fresh, steadyTone, blockSize);

        OpenEditor editor (fresh);
        ASSERT_TRUE (editor.isOpen());
        pointerAway (editor);
        // With audio the meters settle on the steady tone's values; without, they rest.
        if (state.audio)
            editor.run (2500);

        // Written for review beside the screenshots, and compared with the reviewed picture.
        const auto name = juce::String ("bus-editor-") + state.name;
        const auto path = shotDir.getChildFile (name + ".png").getFullPathName().toStdString();
        const auto shot = state.audio ? editor.screenshot (path) : editor.settledScreenshot (path);
        TestSupport::ReferenceImages::expectMatches (shot, name, referenceDir, shotDir, channelTolerance,
                                                     areas);
    }
}
