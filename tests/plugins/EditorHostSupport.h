#pragma once

#include "EditorSession.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

namespace PluginTests
{

using AudioPlayer = TarvoHost::Player;

// The plug-in's editor open in a window of ours, with what the tests look at and do.
struct OpenEditor : TarvoHost::EditorSession
{
    using EditorSession::EditorSession;

    // What the window shows now; also written to `png` when one is given.
    juce::Image screenshot (const std::string& png = {});

    // What the window shows once it has stopped changing: after the first paint, and after the
    // meters have come to rest (the processor idles a moment after it stops getting audio).
    juce::Image settledScreenshot (const std::string& png = {});

    // Pictures of the window until one shows what is expected, or until the window has been run
    // for `patienceMs`: a loaded machine's renderer can be a second or more behind the state. The
    // last picture, also written to `png` when one is given.
    juce::Image screenshotWhen (const std::function<bool (const juce::Image&)>& expected, int patienceMs,
                                const std::string& png = {});

    // Opens the settings menu with a click and walks it with the keys, waiting for the menu and each
    // submenu to show, until `done` says the choice arrived (a few attempts); whether it did.
    bool chooseInSettingsMenu (const std::vector<std::string>& keys, const std::function<bool()>& done);

    // Size > Larger from the settings menu (the item after "Theme" where there are themes, hence
    // sizeItem); true once the window has grown. A failure is added when the plug-in's window does
    // not then fill ours.
    bool chooseLarger (int sizeItem);
};

} // namespace PluginTests
