#pragma once

#include <cmath>

namespace Tessark::Levels
{
// The quietest level any meter shows; silence and nonsense read as this.
constexpr float floorDecibels = -100.0f;

// A linear gain in decibels (20 log10), never below the floor: a gain of 0, a negative gain and a
// NaN all give the floor.
inline float gainToDecibels (float gain) noexcept
{
    if (!(gain > 0.0f))
        return floorDecibels;

    const float decibels = 20.0f * std::log10 (gain);
    return decibels > floorDecibels ? decibels : floorDecibels;
}
} // namespace Tessark::Levels
