#include "EditorHostSupport.h"
#include "support/TestSupport.h"
#include "PluginTestSupport.h"
#include "Render.h"
#include "Signals.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

using namespace PluginTests;
using TarvoHost::EditorWindow;
using TarvoHost::HostedPlugin;

TEST (EditorInHost, OpensRendersResizesThroughTheMenuAndCloses)
{
    REQUIRE_DISPLAY();

    struct Expected
    {
        const PluginBuild& build;
        int width, height;
        int sizeItem; // place of "Size" in the settings menu: after "Theme" where there are themes
    };

    for (const auto& e : { Expected { bus(), 830, 390, 0 }, Expected { vocal(), 632, 374, 1 } })
    {
        SCOPED_TRACE (e.build.label);
        HostedPlugin plugin (pluginPath (e.build));
        plugin.prepare (48000.0, 512);
        OpenEditor editor (plugin);
        ASSERT_TRUE (editor.isOpen());
        EXPECT_EQ (editor.width, e.width);
        EXPECT_EQ (editor.height, e.height);

        // A couple of seconds of frames, then a look at what the window shows: the black bar with
        // the red mark, and the panel below it.
        editor.run (2000);
        const auto png = ::testing::TempDir() + e.build.label + "-frame.png";
        const auto shot = editor.screenshot (png);
        ASSERT_EQ (shot.getWidth(), e.width);
        EXPECT_EQ (shot.getPixelAt (e.width / 2, 5), juce::Colours::black);
        EXPECT_NE (shot.getPixelAt (e.width / 2, e.height / 2), juce::Colours::black);
        bool red = false;
        for (int x = 10; x < 40 && ! red; ++x)
            for (int y = 8; y < 32 && ! red; ++y)
                red = shot.getPixelAt (x, y).getRed() > 0x90 && shot.getPixelAt (x, y).getGreen() < 0x40;
        EXPECT_TRUE (red) << "no mark in the bar of " << png;

        // Settings, then Size > Larger from the keyboard.
        EXPECT_TRUE (editor.chooseLarger (e.sizeItem));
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
