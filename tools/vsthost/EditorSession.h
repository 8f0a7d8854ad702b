#pragma once

#include "EditorWindow.h"
#include "HostedPlugin.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace TarvoHost
{

// The plug-in's editor open in a window of ours, as a DAW shows it, closed again at the end of the
// scope. The window follows the plug-in's size requests. Throws std::runtime_error when the plug-in
// reports no editor size, or when no X display can be opened, unless asked to open the editor
// without one: then it is opened with no parent window, as a validator without a display does,
// and `window` stays empty.
class EditorSession
{
public:
    enum class Display
    {
        required,
        optional
    };

    explicit EditorSession (HostedPlugin& plugin, Display display = Display::required);
    ~EditorSession();

    EditorSession (const EditorSession&) = delete;
    EditorSession& operator= (const EditorSession&) = delete;

    bool isOpen() const noexcept { return opened; }

    // Runs the host's side for a while: our window's events and the plug-in's idle call.
    void run (int milliseconds);
    // Runs until the condition holds, for at most the given time; whether it held.
    bool runUntil (const std::function<bool()>& condition, int timeoutMs = 3000);

    HostedPlugin& plugin;
    int width = 0, height = 0; // as the plug-in asked at opening
    std::unique_ptr<EditorWindow> window;

private:
    bool opened = false;
};

// A signal played through the plug-in on a thread of its own, in blocks at the real-time pace,
// over and over until the player is stopped or destroyed.
class Player
{
public:
    Player (HostedPlugin& plugin, const std::string& signal, int blockSize);
    ~Player();

    Player (const Player&) = delete;
    Player& operator= (const Player&) = delete;

    void stop();
    int blocksPlayed() const noexcept { return blocks; }

private:
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread thread;
};

} // namespace TarvoHost
