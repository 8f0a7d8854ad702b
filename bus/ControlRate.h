#pragma once

#include <cstdint>

// Timing and smoothing shared by the bus plug-in's signal modules.
namespace ControlRate
{
// Control ticks every 64 samples and meter publishing every 1024, both doubled above 64 kHz.
constexpr double kDoubledAbove = 64000.0;

constexpr std::uint32_t controlMaskFor (double sampleRate) noexcept
{
    return sampleRate > kDoubledAbove ? 127u : 63u;
}

constexpr std::uint32_t publishMaskFor (double sampleRate) noexcept
{
    return sampleRate > kDoubledAbove ? 2047u : 1023u;
}

// Gains and filter settings move this fraction of the way to their targets per control tick.
constexpr float kSmoothing = 0.05f;
constexpr float kSmoothingKeep = 0.95f;

// Added to recursively smoothed values to keep them off denormals.
constexpr float kAntiDenormal = 1e-20f;

// Per-channel state arrays cover every bus layout the processor accepts.
constexpr int kMaxChannels = 16;
} // namespace ControlRate
