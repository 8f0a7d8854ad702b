#pragma once

namespace TarvoHost
{

// Under AddressSanitizer: keeps Mesa's software OpenGL driver loaded for the life of the process.
// It leaks a little on every context it creates and is unloaded with the last display, after which
// LeakSanitizer can no longer name it and no suppression can match. Does nothing in other builds.
void keepGraphicsDriverResident();

// JUCE sets the window-manager protocols of each new window without checking that their atoms
// exist, and on a bare X server (Xvfb without a window manager) nobody has made them: the server
// rejects the request and Xlib ends the process. JUCE looks the atoms up once, when it opens its
// display, so call this before that: it makes them on a connection of its own that stays open (the
// server forgets its atoms when its last client leaves). Does nothing without a display.
void makeWindowManagerAtoms();

} // namespace TarvoHost
