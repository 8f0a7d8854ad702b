#include "EditorWindow.h"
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

namespace
{
// Runs the host's side of an open editor for a while: our window's events and the plug-in's idle call.
void runEditor (HostedPlugin& plugin, EditorWindow& window, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    while (std::chrono::steady_clock::now() < end)
    {
        window.pump();
        plugin.idleEditor();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

struct OpenEditor
{
    explicit OpenEditor (HostedPlugin& p) : plugin (p)
    {
        EXPECT_TRUE (plugin.editorRect (width, height));
        window = std::make_unique<EditorWindow> (width, height, plugin.effectName());
        plugin.setSizeWindowHandler ([this] (int w, int h)
                                     {
                                         window->resize (w, h);
                                         return true;
                                     });
        opened = plugin.openEditor (window->handle());
    }

    ~OpenEditor()
    {
        if (opened)
            plugin.closeEditor();
        plugin.setSizeWindowHandler (nullptr);
    }

    HostedPlugin& plugin;
    int width = 0, height = 0;
    std::unique_ptr<EditorWindow> window;
    bool opened = false;
};

} // namespace

TEST (EditorInHost, OpensRendersResizesThroughTheMenuAndCloses)
{
    REQUIRE_DISPLAY();

    struct Expected
    {
        const PluginBuild& build;
        int sizeItem; // place of "Size" in the settings menu: after "Theme" where there are themes
        int width = build.frameWidth, height = build.frameHeight;
    };

    for (const auto& e : { Expected { bus(), 0 }, Expected { vocal(), 1 } })
    {
        SCOPED_TRACE (e.build.label);
        HostedPlugin plugin (pluginPath (e.build));
        plugin.prepare (48000.0, 512);
        OpenEditor editor (plugin);
        ASSERT_TRUE (editor.opened);
        EXPECT_EQ (editor.width, e.width);
        EXPECT_EQ (editor.height, e.height);

        // A couple of seconds of frames, then a look at what the window shows: the black bar with
        // the red mark, and the panel below it.
        runEditor (plugin, *editor.window, 2000);
        const auto png = ::testing::TempDir() + e.build.label + "-frame.png";
        ASSERT_TRUE (editor.window->screenshot (png));
        const auto shot = juce::ImageFileFormat::loadFrom (juce::File (png));
        ASSERT_EQ (shot.getWidth(), e.width);
        EXPECT_EQ (shot.getPixelAt (e.width / 2, 5), juce::Colours::black);
        EXPECT_NE (shot.getPixelAt (e.width / 2, e.height / 2), juce::Colours::black);
        bool red = false;
        for (int x = 10; x < 40 && ! red; ++x)
            for (int y = 8; y < 32 && ! red; ++y)
                red = shot.getPixelAt (x, y).getRed() > 0x90 && shot.getPixelAt (x, y).getGreen() < 0x40;
        EXPECT_TRUE (red) << "no mark in the bar of " << png;

        // Settings, then Size > Larger from the keyboard, with the keyboard focus on the plug-in's
        // window as a click into it gives under a window manager. The menu opens at the pointer and
        // to its left where the window ends, so the pointer stays off its items and no hover opens a
        // submenu behind the keys' back: Down walks to "Size" (after "Theme" where there are themes),
        // Right opens it on "Smaller", Down moves to "Larger". On a loaded machine the menu may not be
        // up yet when the keys arrive; then close whatever is open and try again.
        int w = e.width, h = e.height;

        for (int attempt = 0; attempt < 4 && w == e.width; ++attempt)
        {
            editor.window->click (e.width - 24, 20);
            runEditor (plugin, *editor.window, 600);
            ASSERT_TRUE (editor.window->focusPlugin());

            std::vector<std::string> keys (static_cast<size_t> (e.sizeItem + 1), "Down");
            keys.insert (keys.end(), { "Right", "Down", "Return" });

            for (const auto& key : keys)
            {
                editor.window->pressKey (key);
                runEditor (plugin, *editor.window, 250);
            }

            runEditor (plugin, *editor.window, 500);
            editor.window->size (w, h);

            for (int escape = 0; escape < 2 && w == e.width; ++escape)
            {
                editor.window->pressKey ("Escape");
                runEditor (plugin, *editor.window, 250);
            }
        }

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

        std::atomic<bool> running { true };
        std::atomic<int> blocks { 0 };
        std::thread audio ([&]
                           {
                               auto signal = TarvoHost::makeSignal ("sine:440:-6", 48000.0, 256.0 / 48000.0, 2);
                               while (running)
                               {
                                   TarvoHost::renderInBlocks (plugin, signal, 256);
                                   ++blocks;
                                   std::this_thread::sleep_for (std::chrono::milliseconds (2));
                               }
                           });

        for (int round = 0; round < 50; ++round)
        {
            OpenEditor editor (plugin);
            ASSERT_TRUE (editor.opened) << "round " << round;
            runEditor (plugin, *editor.window, 60);
        }

        running = false;
        audio.join();
        EXPECT_GT (blocks, 100);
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
            ASSERT_TRUE (editor.opened) << build.label << ", round " << round;
            runEditor (plugin, *editor.window, 300);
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
