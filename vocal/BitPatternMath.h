#pragma once

#include <cstdint>
#include <cstring>

// Logarithm and exponential read from and written into a float's bit pattern: the exponent field
// gives the integer part, the mantissa a linear interpolation in between. Both are exact at powers
// of two and err toward less gain reduction in between, which the vocal dynamics rely on.
namespace zolvaMath
{

// log2 (x) + 127 for a positive x.
inline float biasedLog2 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return static_cast<float> (bits) * 1.1920929e-07f;
}

inline float fastLog2 (float x) noexcept
{
    return biasedLog2 (x) - 127.0f;
}

// About 2^y for -127 < y < 128; fastExp2 (-1e-20f) is exactly 1.
inline float fastExp2 (float y) noexcept
{
    const auto bits = static_cast<std::int32_t> ((127.0f + y) * 8388608.0f);
    float result;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

} // namespace zolvaMath
