#include "EditorHostSupport.h"

#include "Render.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace PluginTests
{

using TarvoHost::EditorWindow;
using TarvoHost::HostedPlugin;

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

OpenEditor::OpenEditor (HostedPlugin& p)
    : plugin (p)
{
    EXPECT_TRUE (plugin.editorRect (width, height));
    window = std::make_unique<EditorWindow> (width, height, plugin.effectName());
    plugin.setSizeWindowHandler (
        [this] (int w, int h)
        {
            window->resize (w, h);
            return true;
        });
    opened = plugin.openEditor (window->handle());
}

OpenEditor::~OpenEditor()
{
    if (opened)
        plugin.closeEditor();

    plugin.setSizeWindowHandler (nullptr);
}

juce::Image OpenEditor::screenshot (const std::string& png)
{
    auto image = window->capture();

    if (! png.empty() && image.isValid())
    {
        const juce::File file (png);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat format;

        if (! stream.openedOk() || ! format.writeImageToStream (image, stream))
            ADD_FAILURE() << "cannot write " << png;
    }

    return image;
}

bool OpenEditor::runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        run (20);
    }

    return true;
}

bool OpenEditor::chooseLarger (int sizeItem)
{
    // With the keyboard focus on the plug-in's window, as a click into it gives under a window
    // manager. The menu opens at the pointer and to its left where the window ends, so the pointer
    // stays off its items and no hover opens a submenu behind the keys' back: Down walks to "Size",
    // Right opens it on "Smaller", Down moves to "Larger". On a loaded machine the menu may not be
    // up yet when the keys arrive; then close whatever is open and try again.
    int startWidth = 0, startHeight = 0;
    window->size (startWidth, startHeight);
    int w = startWidth, h = startHeight;

    for (int attempt = 0; attempt < 4 && w == startWidth; ++attempt)
    {
        window->click (startWidth - 24 * startWidth / width, 20 * startWidth / width);
        run (600);

        if (!window->focusPlugin())
            return false;

        std::vector<std::string> keys (static_cast<size_t> (sizeItem + 1), "Down");
        keys.insert (keys.end(), {"Right", "Down", "Return"});

        for (const auto& key : keys)
        {
            window->pressKey (key);
            run (250);
        }

        run (500);
        window->size (w, h);

        for (int escape = 0; escape < 2 && w == startWidth; ++escape)
        {
            window->pressKey ("Escape");
            run (250);
        }
    }

    return w != startWidth;
}

AudioPlayer::AudioPlayer (HostedPlugin& plugin, const std::string& signal, int blockSize)
{
    const double rate = plugin.sampleRate();
    const auto blockTime = std::chrono::duration<double> (blockSize / rate);

    thread = std::thread (
        [this, &plugin, signal, blockSize, rate, blockTime]
        {
            const auto source = TarvoHost::makeSignal (signal, rate, blockSize / rate, 2);
            auto next = std::chrono::steady_clock::now();

            while (running)
            {
                auto audio = source;
                TarvoHost::renderInBlocks (plugin, audio, blockSize);
                ++blocks;
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
                std::this_thread::sleep_until (next);
            }
        });
}

AudioPlayer::~AudioPlayer()
{
    stop();
}

void AudioPlayer::stop()
{
    running = false;

    if (thread.joinable())
        thread.join();
}

} // namespace PluginTests
