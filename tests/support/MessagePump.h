#pragma once

namespace TestSupport
{
// Runs the message loop (timers, async updates) on the calling thread for about this long.
void pumpMessages (int milliseconds);
} // namespace TestSupport
