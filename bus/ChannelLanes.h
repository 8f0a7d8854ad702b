#pragma once

#include "BiquadSection.h"
#include "ControlRate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Channels processed two at a time in one SIMD register. Every operation on a pair is the same
// IEEE single-precision operation on each lane, so a pair gives bit for bit what two passes over
// single channels give; the helpers below have the same meaning for a float and for a pair.
namespace Lanes
{
using Pair = float __attribute__ ((vector_size (8)));
using PairBits = std::int32_t __attribute__ ((vector_size (8)));

template <typename T>
T load (const float* p) noexcept
{
    T v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

template <typename T>
void store (float* p, T v) noexcept
{
    std::memcpy (p, &v, sizeof (v));
}

template <typename T>
T splat (float x) noexcept
{
    return T{} + x;
}

// std::max lane by lane: a unless a < b.
inline float max (float a, float b) noexcept
{
    return std::max (a, b);
}
inline Pair max (Pair a, Pair b) noexcept
{
    return a < b ? b : a;
}

// Clears the sign bit, as std::abs does.
inline float abs (float a) noexcept
{
    return std::abs (a);
}
inline Pair abs (Pair a) noexcept
{
    return (Pair) ((PairBits) a & 0x7fffffff);
}

inline float maxOfLanes (float a) noexcept
{
    return a;
}
inline float maxOfLanes (Pair a) noexcept
{
    return std::max (a[0], a[1]);
}

// One sample of one channel, or of a pair of neighbouring channels.
template <typename T>
T gather (float* const* channels, int c, int i) noexcept
{
    if constexpr (sizeof (T) == sizeof (float))
        return channels[c][i];
    else
        return T{channels[c][i], channels[c + 1][i]};
}

inline void scatter (float* const* channels, int c, int i, float v) noexcept
{
    channels[c][i] = v;
}

inline void scatter (float* const* channels, int c, int i, Pair v) noexcept
{
    channels[c][i] = v[0];
    channels[c + 1][i] = v[1];
}

// A section's filter state for every channel, laid out so that neighbouring channels' values
// sit side by side.
struct SectionState
{
    float s1[ControlRate::kMaxChannels]{};
    float s2[ControlRate::kMaxChannels]{};
};

// Runs channel c (and c + 1 for a pair) through the section.
template <typename T>
T run (const BiquadSection& section, T x, SectionState& state, int c) noexcept
{
    T s1 = load<T> (state.s1 + c);
    T s2 = load<T> (state.s2 + c);
    const T y = section.processSample (x, s1, s2);
    store (state.s1 + c, s1);
    store (state.s2 + c, s2);
    return y;
}

// Calls body (c, T{}) for each pair of channels, then once more with a float for an odd last one.
template <typename Body>
void forChannels (int numChannels, Body&& body)
{
    int c = 0;
    for (; c + 1 < numChannels; c += 2)
        body (c, Pair{});
    if (c < numChannels)
        body (c, 0.0f);
}
} // namespace Lanes
