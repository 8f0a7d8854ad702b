#pragma once

#include "EditorWindow.h"
#include "HostedPlugin.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace PluginTests
{

// Runs the host's side of an open editor for a while: our window's events and the plug-in's idle call.
void runEditor (TarvoHost::HostedPlugin& plugin, TarvoHost::EditorWindow& window, int milliseconds);

// The plug-in's editor open in a window of ours, closed again at the end of the scope.
struct OpenEditor
{
    explicit OpenEditor (TarvoHost::HostedPlugin& plugin);
    ~OpenEditor();

    void run (int milliseconds) { runEditor (plugin, *window, milliseconds); }

    // What the window shows now; also written to `png` when one is given.
    juce::Image screenshot (const std::string& png = {});

    // Runs the editor until the condition holds, for at most the given time; whether it held.
    bool runUntil (const std::function<bool()>& condition, int timeoutMs = 3000);

    // Size > Larger from the settings menu, driven from the keyboard (the item after "Theme" where
    // there are themes, hence sizeItem); true once the window has grown.
    bool chooseLarger (int sizeItem);

    TarvoHost::HostedPlugin& plugin;
    int width = 0, height = 0;
    std::unique_ptr<TarvoHost::EditorWindow> window;
    bool opened = false;
};

// A signal played through the plug-in on a thread of its own, in blocks at about the real-time
// pace, until the player is stopped or destroyed.
class AudioPlayer
{
public:
    AudioPlayer (TarvoHost::HostedPlugin& plugin, const std::string& signal, int blockSize);
    ~AudioPlayer();

    void stop();
    int blocksPlayed() const noexcept { return blocks; }

private:
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread thread;
};

} // namespace PluginTests
