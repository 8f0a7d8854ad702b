#pragma once

#include <atomic>
#include <mutex>

namespace Tessark
{

// The lock of the small hand-overs between the message thread and the render thread: taken by
// exchanging true into the flag until it was false, and held only while a few values are copied, so
// that neither side ever sleeps on it. Everything it orders is visible to ThreadSanitizer.
class SpinLock
{
public:
    void lock() noexcept
    {
        while (flag.exchange (true, std::memory_order_acquire))
        {
        }
    }

    void unlock() noexcept { flag.store (false, std::memory_order_release); }

private:
    std::atomic<bool> flag{false};
};

using ScopedSpinLock = std::lock_guard<SpinLock>;

} // namespace Tessark
