#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace TarvoHost
{

// A plain top-level X11 window that hosts a plug-in's editor, as a DAW's plug-in window does.
class EditorWindow
{
public:
    // Throws std::runtime_error when no X display can be opened.
    EditorWindow (int width, int height, const std::string& title);
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    void* handle() const noexcept;
    void resize (int width, int height);
    void size (int& width, int& height) const;

    // Handles pending X events of our own window.
    void pump();

    // Writes what the window shows, editor included, as a PNG.
    bool screenshot (const std::string& pngPath);
    // What the window shows now; an invalid image when it cannot be read.
    juce::Image capture();

    // Synthesised input through the XTEST extension, in window coordinates.
    bool click (int x, int y, int button = 1);
    bool moveMouse (int x, int y);
    // A drag is a press, moves with the button held, and a release.
    bool press (int x, int y, int button = 1);
    bool release (int x, int y, int button = 1);
    bool wheel (int x, int y, int steps);
    bool pressKey (const std::string& keysym, bool shift = false, bool control = false);
    // Types printable ASCII text key by key.
    bool typeText (const std::string& text);

    // The size of the plug-in's window inside ours; false when it has not attached one.
    bool pluginSize (int& width, int& height) const;

    // Gives the keyboard focus to the plug-in's window inside ours, as a window manager does when the
    // user clicks into a plug-in window; false when the plug-in has not attached one.
    bool focusPlugin();

    // X errors reported since the window opened (JUCE provokes some harmless ones).
    int errorCount() const;

    // Installs an X error handler that never exits; Xlib's default exits the process on errors
    // that JUCE provokes under a bare X server (missing atoms of a window manager).
    static void installTolerantErrorHandler();

private:
    struct Impl;
    Impl* impl;
};

} // namespace TarvoHost
