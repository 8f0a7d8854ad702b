#include "EditorHostSupport.h"
#include "support/TestSupport.h"
#include "PluginTestSupport.h"
#include "support/ReferenceImages.h"
#include "Render.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <tuple>
#include <cstdio>
#include <fstream>

using namespace PluginTests;
using TarvoHost::EditorWindow;
using TarvoHost::HostedPlugin;

namespace
{
juce::Image screenshot (OpenEditor& editor, const std::string& name)
{
    return editor.screenshot (::testing::TempDir() + name + ".png");
}
} // namespace

TEST (EditorInHost, OpensRendersResizesThroughTheMenuAndCloses)
{
    REQUIRE_DISPLAY();

    struct Expected
    {
        const PluginBuild& build;
        int sizeItem; // place of "Size" in the settings menu: after "Theme" where there are themes
        juce::Point<int> panel; // a point of the panel's own background, near its bottom left
        int width = build.frameWidth, height = build.frameHeight;
    };

    // The bus panel's sections stand on black with 8-pixel margins.
    for (const auto& e : { Expected { bus(), 0, { 12, bus().frameHeight - 30 } },
                           Expected { vocal(), 1, { 6, vocal().frameHeight - 30 } } })
    {
        SCOPED_TRACE (e.build.label);
        HostedPlugin plugin (pluginPath (e.build));
        plugin.prepare (48000.0, 512);
        OpenEditor editor (plugin);
        ASSERT_TRUE (editor.isOpen());
        EXPECT_EQ (editor.width, e.width);
        EXPECT_EQ (editor.height, e.height);

        // Once the frames have settled, a look at what the window shows: the black bar with the red
        // mark, and the panel below it.
        const auto shot = editor.settledScreenshot (::testing::TempDir() + e.build.label + "-frame.png");
        ASSERT_EQ (shot.getWidth(), e.width);
        EXPECT_EQ (shot.getPixelAt (e.width / 2, 5), juce::Colours::black);
        EXPECT_NE (shot.getPixelAt (e.panel.x, e.panel.y), juce::Colours::black);
        bool red = false;
        for (int x = 10; x < 40 && ! red; ++x)
            for (int y = 8; y < 32 && ! red; ++y)
                red = shot.getPixelAt (x, y).getRed() > 0x90 && shot.getPixelAt (x, y).getGreen() < 0x40;
        EXPECT_TRUE (red) << "no mark in the bar of " << e.build.label << "-frame.png";

        // Settings, then Size > Larger from the keyboard.
        editor.chooseLarger (e.sizeItem);
        int w = 0, h = 0;
        editor.window->size (w, h);

        EXPECT_EQ (w, static_cast<int> (e.width * 1.25f)) << "the window did not grow";
        EXPECT_EQ (h, static_cast<int> (e.height * 1.25f));
        EXPECT_EQ (rootAttribute (chunkXml (plugin.getChunk()), "plugin_size"), "1.25");
    }
}

TEST (EditorInHost, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    REQUIRE_DISPLAY();

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        plugin.prepare (48000.0, 256);

        // The vocal plug-in with its analysers running whenever the editor is open.
        if (std::string (build.label) == vocal().label)
        {
            auto xml = juce::parseXML (juce::String (chunkXml (plugin.getChunk())));
            ASSERT_NE (xml, nullptr);
            xml->createNewChildElement ("RTA_IN")->setAttribute ("value", 1);
            plugin.setChunk (chunkFromXml (xml->toString (juce::XmlElement::TextFormat().withoutHeader()).toStdString()));
        }

        AudioPlayer audio (plugin, "sine:440:-6", 256);

        for (int round = 0; round < 50; ++round)
        {
            OpenEditor editor (plugin);
            ASSERT_TRUE (editor.isOpen()) << "round " << round;
            editor.run (60);
        }

        audio.stop();
        EXPECT_GT (audio.blocksPlayed(), 100);
    }
}

TEST (EditorInHost, AReloadedPluginOpensItsEditorAgain)
{
    REQUIRE_DISPLAY();

    for (int round = 0; round < 3; ++round)
        for (const auto& build : plugins())
        {
            HostedPlugin plugin (pluginPath (build));
            plugin.prepare (44100.0, 512);
            OpenEditor editor (plugin);
            ASSERT_TRUE (editor.isOpen()) << build.label << ", round " << round;
            editor.run (300);
        }
}

TEST (EditorInHost, TheHostProgramOpensTheEditorAndTakesAScreenshot)
{
    REQUIRE_DISPLAY();

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        const auto png = ::testing::TempDir() + build.label + "-editor.png";
        std::remove (png.c_str());

        const auto result = runHost ("editor '" + pluginPath (build) + "' --seconds 1 --audio --screenshot '" + png + "'");
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_NE (result.output.find ("editor: "), std::string::npos) << result.output;

        std::ifstream file (png, std::ios::binary);
        char magic[8] = {};
        file.read (magic, 8);
        EXPECT_EQ (std::string (magic + 1, 3), "PNG");
    }
}

// Debug builds (the sanitizer pass) report through JUCE's assertions what is torn down off its thread
// when the host closes the last instance after its editor, in both of the vocal plug-in's themes, and
// what JUCE finds amiss in an editor opened at a larger size kept in the state.
TEST (EditorInHost, OpenEditorsAndTheLastCloseRaiseNoJuceAssertion)
{
    REQUIRE_DISPLAY();

    const std::tuple<const PluginBuild&, const char*, const char*> cases[] = {
        { bus(), "Modern", "1.0" },
        { bus(), "Modern", "1.5" },
        { vocal(), "Modern", "1.0" },
        { vocal(), "Vintage", "1.25" },
    };

    for (const auto& [build, theme, size] : cases)
    {
        expectHostEndsCleanly ("editor '" + pluginPath (build) + "' --seconds 1 --audio --load-state '"
                               + writeStateWithTheme (build, theme, size) + "'");
    }
}

//==============================================================================
namespace
{
// Where the vocal panel's controls are in its window at scale 1 (the panel starts below the
// 40-pixel bar).
constexpr int vocalBar = 40;
const juce::Point<int> rtaKey { 316, vocalBar + 189 };
const juce::Point<int> rtaKeyFace { 285, vocalBar + 189 }; // beside its text
const juce::Point<int> vocalBackground { 6, vocalBar + 170 };

// The spectra's area in the window: the render view less the frequency ruler at its bottom. Its
// horizontal axis runs from 20 Hz to 20 kHz on a logarithmic scale.
const juce::Rectangle<int> spectrumArea { 56, vocalBar + 12, 548, 124 };

// Played through the plug-in while its analysers run, as a host's audio thread does.
const std::string analysedTone = "sine:1000:-12";
constexpr double analysedHertz = 1000.0;

int columnOfFrequency (double hertz)
{
    return spectrumArea.getX()
           + juce::roundToInt (std::log (hertz / 20.0) / std::log (1000.0) * spectrumArea.getWidth());
}

// The column where the spectrum drawn in `on` stands highest, judged against `off`, the same window
// without spectra (grid, gloss and background alike); -1 when nothing was drawn. The curve of a
// column starts where at least 6 pixels below each other are brighter than without it.
int highestSpectrumColumn (const juce::Image& on, const juce::Image& off)
{
    int best = -1, bestTop = spectrumArea.getBottom();

    for (int x = spectrumArea.getX(); x < spectrumArea.getRight(); ++x)
    {
        int run = 0;

        for (int y = spectrumArea.getY(); y < spectrumArea.getBottom(); ++y)
        {
            run = on.getPixelAt (x, y).getBrightness() > off.getPixelAt (x, y).getBrightness() + 0.05f ? run + 1 : 0;

            if (run == 6)
            {
                if (y - 5 < bestTop)
                {
                    bestTop = y - 5;
                    best = x;
                }

                break;
            }
        }
    }

    return best;
}

// The property "value" of the state's analyser switch record, or "(none)".
std::string analyserSwitchInChunk (HostedPlugin& plugin)
{
    const auto xml = juce::parseXML (juce::String (chunkXml (plugin.getChunk())));

    if (xml == nullptr)
        return "(none)";

    if (auto* record = xml->getChildByName ("RTA_IN"))
        return record->getStringAttribute ("value", "(none)").toStdString();

    return "(none)";
}

// Clicks the analyser switch until the state shows it at `expected`; a loaded machine now and then
// loses a synthesised click.
bool switchAnalyser (OpenEditor& editor, const std::string& expected)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        editor.window->click (rtaKey.x, rtaKey.y);

        // A loaded machine may take a while to deliver the click; clicking again too soon would undo it.
        for (int waited = 0; waited < 3000; waited += 100)
        {
            editor.run (100);

            if (analyserSwitchInChunk (editor.plugin) == expected)
                return true;
        }
    }

    return false;
}

bool isLitKey (juce::Colour c)
{
    return c.getGreen() > c.getRed() + 0x18 && c.getGreen() > c.getBlue() + 0x30;
}

// A picture of the window once it shows what is expected, or after a few seconds: under a loaded
// machine the software renderer can be a second or more behind the state.
juce::Image screenshotWhen (OpenEditor& editor, const std::string& name,
                            const std::function<bool (const juce::Image&)>& expected)
{
    constexpr int patienceMs = 8000;
    return editor.screenshotWhen (expected, patienceMs, ::testing::TempDir() + name + ".png");
}
} // namespace

TEST (VocalEditorInHost, TheThemeChangesThroughTheSettingsMenuAndIsSaved)
{
    REQUIRE_DISPLAY();
    HostedPlugin plugin (pluginPath (vocal()));
    plugin.prepare (48000.0, 512);
    OpenEditor editor (plugin);
    ASSERT_TRUE (editor.isOpen());
    editor.run (1000);

    // Modern: near-black checks; Vintage: the cream picture.
    const auto modern = screenshot (editor, "vocal-modern");
    EXPECT_LT (modern.getPixelAt (vocalBackground.x, vocalBackground.y).getBrightness(), 0.2f);
    EXPECT_EQ (rootAttribute (chunkXml (plugin.getChunk()), "plugin_theme"), "Modern");

    // Theme > Vintage: Down to "Theme", Right opens it on "Modern", Down to "Vintage".
    EXPECT_TRUE (editor.chooseInSettingsMenu ({ "Down", "Right", "Down", "Return" },
                                       [&] { return rootAttribute (chunkXml (plugin.getChunk()), "plugin_theme") == "Vintage"; }));

    const auto vintage = screenshotWhen (
        editor, "vocal-vintage",
        [] (const juce::Image& image)
        { return image.getPixelAt (vocalBackground.x, vocalBackground.y).getBrightness() > 0.5f; });
    EXPECT_GT (vintage.getPixelAt (vocalBackground.x, vocalBackground.y).getBrightness(), 0.5f);
}

TEST (VocalEditorInHost, AThemeRestoredWithTheEditorOpenShowsAsIfTheEditorHadOpenedInIt)
{
    REQUIRE_DISPLAY();
    // Two live pictures of one state differ only in a few antialiased edges; a panel drawn partly in
    // each theme differs in thousands of pixels.
    constexpr int channelTolerance = 24, allowedPixels = 200;
    const auto sameAs = [] (const juce::Image& expected)
    {
        return [expected] (const juce::Image& image)
        {
            return image.getBounds() == expected.getBounds()
                   && TestSupport::ReferenceImages::countDifferences (image, expected, channelTolerance,
                                                                     expected.getBounds())
                          <= allowedPixels;
        };
    };

    std::map<std::string, std::vector<std::uint8_t>> chunks;
    std::map<std::string, juce::Image> openedIn;

    for (const std::string theme : { "Modern", "Vintage" })
    {
        chunks[theme] = TarvoHost::readBytes (writeStateWithTheme (vocal(), theme));
        HostedPlugin plugin (pluginPath (vocal()));
        plugin.prepare (48000.0, 512);
        plugin.setChunk (chunks[theme]);
        OpenEditor editor (plugin);
        ASSERT_TRUE (editor.isOpen());
        openedIn[theme] = editor.settledScreenshot (::testing::TempDir() + "vocal-opened-" + theme + ".png");
    }

    ASSERT_FALSE (sameAs (openedIn["Modern"]) (openedIn["Vintage"]));

    HostedPlugin plugin (pluginPath (vocal()));
    plugin.prepare (48000.0, 512);
    OpenEditor editor (plugin);
    ASSERT_TRUE (editor.isOpen());
    editor.settledScreenshot();

    // A host restores from a thread of its own (an undo, an A/B compare), and from its main thread.
    struct Restore
    {
        std::string theme;
        bool fromAnotherThread;
    };

    for (const auto& [theme, fromAnotherThread] : { Restore { "Vintage", true }, Restore { "Modern", false } })
    {
        SCOPED_TRACE (theme);

        if (fromAnotherThread)
            std::thread ([&, theme = theme] { plugin.setChunk (chunks[theme]); }).join();
        else
            plugin.setChunk (chunks[theme]);

        EXPECT_EQ (rootAttribute (chunkXml (plugin.getChunk()), "plugin_theme"), theme);

        const auto shot = screenshotWhen (editor, "vocal-restored-" + theme, sameAs (openedIn[theme]));
        EXPECT_LE (TestSupport::ReferenceImages::countDifferences (shot, openedIn[theme], channelTolerance,
                                                                   shot.getBounds()),
                   allowedPixels)
            << "vocal-restored-" << theme << ".png against vocal-opened-" << theme << ".png in "
            << ::testing::TempDir();
    }
}

TEST (VocalEditorInHost, RtaInRunsTheAnalysersOnATonesFrequencyAndSurvivesSaveAndRestore)
{
    REQUIRE_DISPLAY();
    const int toneColumn = columnOfFrequency (analysedHertz);
    const int bandWidth = spectrumArea.getWidth() / 120;
    std::vector<std::uint8_t> saved;
    juce::Image off;

    {
        HostedPlugin plugin (pluginPath (vocal()));
        plugin.prepare (48000.0, 256);
        AudioPlayer audio (plugin, analysedTone, 256);
        OpenEditor editor (plugin);
        ASSERT_TRUE (editor.isOpen());
        editor.run (1000);

        EXPECT_EQ (analyserSwitchInChunk (plugin), "0") << "the first editor adds the switch, off";
        // The unlit key's grey face shows that the panel has been drawn.
        off = screenshotWhen (editor, "vocal-rta-off", [] (const juce::Image& image)
                              { return image.getPixelAt (rtaKeyFace.x, rtaKeyFace.y).getBrightness() > 0.1f; });
        EXPECT_FALSE (isLitKey (off.getPixelAt (rtaKeyFace.x, rtaKeyFace.y)));

        // On: the processor runs its analysers, and the spectra stand highest at the tone.
        EXPECT_TRUE (switchAnalyser (editor, "1"));
        const auto on = screenshotWhen (editor, "vocal-rta-on", [&] (const juce::Image& image)
                                        {
                                            return isLitKey (image.getPixelAt (rtaKeyFace.x, rtaKeyFace.y))
                                                   && std::abs (highestSpectrumColumn (image, off) - toneColumn) <= bandWidth;
                                        });
        EXPECT_TRUE (isLitKey (on.getPixelAt (rtaKeyFace.x, rtaKeyFace.y)));
        EXPECT_NEAR (highestSpectrumColumn (on, off), toneColumn, bandWidth) << "see vocal-rta-on.png";
        saved = plugin.getChunk();

        // Off again: no spectra.
        EXPECT_TRUE (switchAnalyser (editor, "0"));
        const auto offAgain = screenshotWhen (editor, "vocal-rta-off-again", [&] (const juce::Image& image)
                                              { return highestSpectrumColumn (image, off) == -1; });
        EXPECT_EQ (highestSpectrumColumn (offAgain, off), -1);
    }

    // A new instance with the saved state opens with the switch on and the spectra running.
    HostedPlugin plugin (pluginPath (vocal()));
    plugin.prepare (48000.0, 256);
    plugin.setChunk (saved);
    AudioPlayer audio (plugin, analysedTone, 256);
    OpenEditor editor (plugin);
    ASSERT_TRUE (editor.isOpen());
    editor.run (1000);
    EXPECT_EQ (analyserSwitchInChunk (plugin), "1");
    const auto restored = screenshotWhen (editor, "vocal-rta-restored", [&] (const juce::Image& image)
                                          {
                                              return isLitKey (image.getPixelAt (rtaKeyFace.x, rtaKeyFace.y))
                                                     && std::abs (highestSpectrumColumn (image, off) - toneColumn) <= bandWidth;
                                          });
    EXPECT_TRUE (isLitKey (restored.getPixelAt (rtaKeyFace.x, rtaKeyFace.y)));
    EXPECT_NEAR (highestSpectrumColumn (restored, off), toneColumn, bandWidth) << "see vocal-rta-restored.png";
}

TEST (EditorInHost, EveryClickTakesEffectWithoutFurtherInput)
{
    REQUIRE_DISPLAY();

    // The frame's render thread swaps its buffers over the X connection that JUCE's message loop
    // reads, and may take input events off it into Xlib's queue, where only the frame's own pump
    // finds them. A slower renderer (only Mesa's software one reads this) makes that likelier.
    struct SlowRenderer
    {
        SlowRenderer() { setenv ("LP_NUM_THREADS", "2", 1); }
        ~SlowRenderer() { unsetenv ("LP_NUM_THREADS"); }
    } slowRenderer;

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        plugin.prepare (48000.0, 512);
        OpenEditor editor (plugin);
        ASSERT_TRUE (editor.isOpen());
        editor.run (1000);

        // The momentary-bypass button in the top bar: each click sets the parameter to 1 and back.
        const int momentary = plugin.findParameter ("Momentary Bypass");
        const int x = editor.width - 56, y = 20;
        plugin.takeEvents();

        for (int click = 0; click < 20; ++click)
        {
            editor.window->click (x, y);
            int sets = 0;
            const bool arrived = editor.runUntil (
                [&]
                {
                    for (const auto& e : plugin.takeEvents())
                        sets += e.index == momentary && e.kind == TarvoHost::HostEvent::automate ? 1 : 0;
                    return sets == 2;
                },
                1000);
            ASSERT_TRUE (arrived) << "click " << click << " was not handled within a second";
        }
    }
}
