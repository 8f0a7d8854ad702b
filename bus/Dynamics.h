#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// Level detection shared by the compressor and the output limiter.
namespace Dynamics
{
// Bit-pattern logarithm: exact at powers of two, linear in between, never above log2 x.
inline float fastLog2 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return static_cast<float> (bits) * 1.1920929e-07f - 127.0f;
}

// Inverse of fastLog2 up to rounding. Callers pass exponents well inside (-127, 128).
inline float fastExp2 (float y) noexcept
{
    const auto bits = static_cast<std::int32_t> ((127.0f + y) * 8388608.0f);
    float result;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

// After a fall the level stays put until the decaying hold meets it: with a 5 ms hold decay
// that is 5 * ln 2.781828 = 5.1 ms.
constexpr float kHoldFactor = 2.781828f;

// One detector step with the peak power seen since the last step.
inline void peakHoldStep (float peakPower, float holdDecay, float& hold, float& level) noexcept
{
    hold = std::max (kHoldFactor * peakPower, holdDecay * hold);
    level = std::min (hold, std::max (peakPower, level));
}

// Gain meter minima relax toward 1 with this per control tick.
constexpr float kMeterRelaxKeep = 0.9856f;
constexpr float kMeterRelaxStep = 0.0144000053f; // 1 - 0.9856 in single precision

constexpr float kLog2PerDb = 0.1660964f; // 1 / (20 log10 2)
} // namespace Dynamics
