#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestSupport
{
// Runs the message loop (timers, async updates) on the calling thread for about this long.
void pumpMessages (int milliseconds);
} // namespace TestSupport
