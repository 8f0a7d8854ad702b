#pragma once

#include <functional>

namespace TestSupport
{
// Runs the message loop (timers, async updates) on the calling thread for about this long.
void pumpMessages (int milliseconds);

// Runs the message loop until the condition holds, for at most the given time; whether it held. For
// what the timers bring about: on a loaded machine they fall behind.
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000);
} // namespace TestSupport
