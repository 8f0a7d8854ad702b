/*
 * Opens a plug-in's editor inside an EditorWindow for as long as an EditorSession lives, and
 * drives it by pumping the window's X events and calling the plug-in's idle entry on a fixed
 * cadence. Player feeds a generated signal through the plug-in's process call on a thread of its
 * own, at real-time pace. The session installs a size handler on the plug-in so that resize
 * requests reach the window, and removes it in the destructor. A player reads the plug-in's rate
 * and channel count once, when it is constructed.
 */
#include "EditorSession.h"

#include "Signals.h"

#include <chrono>
#include <stdexcept>

namespace TarvoHost
{

EditorSession::EditorSession (HostedPlugin& p, Display display)
    : plugin (p)
{
    // The size is asked for before any window exists, so the window can be created at the editor's
    // own size.
    if (!plugin.editorRect (width, height))
        throw std::runtime_error ("the plug-in reports no editor size");

    try
    {
        window = std::make_unique<EditorWindow> (width, height, plugin.effectName());
    }
    catch (const std::runtime_error&)
    {
        // With an optional display the constructor returns before installing the size handler,
        // because there is no window to resize.
        if (display == Display::required)
            throw;

        opened = plugin.openEditor (nullptr);
        return;
    }

    // The handler captures this, and the destructor clears it again.
    plugin.setSizeWindowHandler (
        [this] (int w, int h)
        {
            window->resize (w, h);
            return true;
        });
    opened = plugin.openEditor (window->handle());
}

EditorSession::~EditorSession()
{
    // This runs before the members are destroyed, so the editor closes while its parent window
    // still exists.
    if (opened)
        plugin.closeEditor();

    plugin.setSizeWindowHandler (nullptr);
}

void EditorSession::run (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    while (std::chrono::steady_clock::now() < end)
    {
        if (window != nullptr)
            window->pump();

        plugin.idleEditor();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

bool EditorSession::runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    // The condition is checked before anything runs, so one that already holds returns true at
    // once. Each round runs for 20 ms, so the wait can overrun the timeout by about that much.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        run (20);
    }

    return true;
}

Player::Player (HostedPlugin& plugin, const std::string& signal, int blockSize)
{
    const double rate = plugin.sampleRate();
    // For example, 512 samples at 44100 Hz give about 11.6 ms per block.
    const auto blockTime = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
        std::chrono::duration<double> (blockSize / rate));

    // A generated signal of its own length ("program"), or a second of a steady one, looped: a whole
    // number of cycles of any tone in whole hertz, so the loop has no seam.
    constexpr double loopSeconds = 1.0;
    auto source = makeSignal (signal, rate, loopSeconds, plugin.numChannels());

    // The lambda keeps the plug-in by reference, so the plug-in must outlive the player.
    thread = std::thread (
        [this, &plugin, source = std::move (source), blockSize, blockTime]
        {
            const size_t length = source.empty() ? 0 : source[0].size();
            std::vector<std::vector<float>> block (source.size(), std::vector<float> ((size_t) blockSize));
            std::vector<float*> pointers;

            for (auto& channel : block)
                pointers.push_back (channel.data());

            size_t position = 0;
            auto next = std::chrono::steady_clock::now();

            // An empty signal gives a length of 0, and the thread then ends without processing
            // anything.
            while (running && length > 0)
            {
                for (size_t c = 0; c < source.size(); ++c)
                    for (size_t i = 0; i < block[c].size(); ++i)
                        block[c][i] = source[c][(position + i) % length];

                plugin.process (pointers, blockSize);
                position = (position + (size_t) blockSize) % length;
                ++blocks;
                // Each deadline advances from the previous deadline rather than from now, so sleep
                // error does not accumulate. When processing falls behind, sleep_until returns at
                // once until the thread catches up.
                next += blockTime;
                std::this_thread::sleep_until (next);
            }
        });
}

Player::~Player()
{
    stop();
}

void Player::stop()
{
    running = false;

    // The joinable check makes a second call, such as the destructor's after an explicit stop, do
    // nothing.
    if (thread.joinable())
        thread.join();
}

} // namespace TarvoHost
