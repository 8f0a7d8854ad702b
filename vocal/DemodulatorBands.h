#pragma once

// Kept apart from DemodulatorBank.h: the AVX2 kernel source includes only this, so that no inline
// function compiled there with AVX2 can stand in for the baseline copy elsewhere.
namespace Tessark
{

// The state of every band, one array per quantity so that the per-sample work runs over several
// bands at once. The arrays are padded to a whole number of vectors; the padding bands stay zero.
struct DemodulatorBands
{
    static constexpr int padding = 8; // band count multiple; 64-byte aligned arrays

    double* re = nullptr; // phasor
    double* im = nullptr;
    double* cosW = nullptr; // per-sample rotation
    double* sinW = nullptr;
    double* b0 = nullptr; // low-pass section; b1 = 2 b0 and b2 = b0 by design
    double* a1 = nullptr;
    double* a2 = nullptr;
    double* i1 = nullptr; // section state of the in-phase signal
    double* i2 = nullptr;
    double* q1 = nullptr; // ... and of the quadrature signal
    double* q2 = nullptr;
    double* power = nullptr; // accumulated yI^2 + yQ^2 of the current frame
    int paddedCount = 0;
};

// The band loops; avx2 only where the processor has AVX2.
namespace DemodulatorKernels
{
void portable (const DemodulatorBands&, const double* samples, int numSamples) noexcept;
void avx2 (const DemodulatorBands&, const double* samples, int numSamples) noexcept;
} // namespace DemodulatorKernels

} // namespace Tessark
