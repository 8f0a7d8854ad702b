/*
 * Measures the power of many log-spaced frequency bands for a row-per-frame history. Each band
 * keeps a phasor turned each sample by its centre frequency, a second-order Butterworth low-pass
 * for its in-phase and quadrature signals, and accumulated power. The constructor lays every
 * per-band array out in one 64-byte aligned block and picks the AVX2 kernel when the processor has
 * it. prepare must run before process. process feeds samples to the kernel in runs ending at each
 * 128-sample event, where phasor lengths are pulled back towards one and, at frame boundaries, a
 * row of dB levels is written to the ring.
 */
#include "DemodulatorBank.h"

#include "DemodulatorKernel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <emmintrin.h>

namespace Tessark
{

namespace
{
// One per pointer listed in the constructor's loop.
constexpr int arraysPerBank = 12;
constexpr std::size_t storageAlignment = 64; // bytes, a multiple of every vector width

constexpr double startLength = 0.8;      // phasors start short and are drawn towards unit length
constexpr int renormaliseInterval = 128; // samples
constexpr double renormaliseRate = 0.005;
constexpr double bandwidthFactor = 0.707; // low-pass corner per band, times the spacing to the next
constexpr double butterworthDamping = 1.4142135381698608; // sqrt 2 as a float
constexpr double demodulationMakeUp = 6.02;               // dB; demodulation halves a sine's amplitude

constexpr double pi = 3.14159265358979323846;
} // namespace

namespace DemodulatorKernels
{
namespace
{
// SSE2, which every x86-64 processor has.
struct Sse2Ops
{
    using Vector = __m128d;
    static constexpr int width = 2;

    // Aligned loads need 16 bytes; 64-byte arrays padded to 8 doubles meet that for every band
    // group.
    static Vector load (const double* p) noexcept { return _mm_load_pd (p); }
    static void store (double* p, Vector v) noexcept { _mm_store_pd (p, v); }
    static Vector broadcast (const double* p) noexcept { return _mm_load1_pd (p); }
};
} // namespace

void portable (const DemodulatorBands& bands, const double* samples, int numSamples) noexcept
{
    runBands<Sse2Ops, 32, 4> (bands, samples, numSamples);
}
} // namespace DemodulatorKernels

// Memory from aligned operator new[] must be freed with the matching aligned delete.
void DemodulatorBank::AlignedFree::operator() (double* p) const noexcept
{
    ::operator delete[] (p, std::align_val_t (storageAlignment));
}

// A band count below 1 becomes 1.
DemodulatorBank::DemodulatorBank (int bandCount)
    : numBands (std::max (1, bandCount))
{
    // Rounds up to a multiple of 8: 30 bands become 32.
    const int padded =
        (numBands + DemodulatorBands::padding - 1) / DemodulatorBands::padding * DemodulatorBands::padding;
    const auto total = static_cast<std::size_t> (padded) * arraysPerBank;

    storage.reset (static_cast<double*> (
        ::operator new[] (total * sizeof (double), std::align_val_t (storageAlignment))));
    // Zeroed so the padding bands stay zero.
    std::fill (storage.get(), storage.get() + total, 0.0);

    double* next = storage.get();
    for (double** array : {&bands.re, &bands.im, &bands.cosW, &bands.sinW, &bands.b0, &bands.a1, &bands.a2,
                           &bands.i1, &bands.i2, &bands.q1, &bands.q2, &bands.power})
    {
        *array = next;
        // Each array is a multiple of 8 doubles long, so each starts on a 64-byte boundary.
        next += padded;
    }
    bands.paddedCount = padded;

    useKernel (isAvailable (Kernel::avx2) ? Kernel::avx2 : Kernel::portable);
}

bool DemodulatorBank::isAvailable (Kernel k) noexcept
{
    if (k == Kernel::portable)
        return true;

    return __builtin_cpu_supports ("avx2");
}

void DemodulatorBank::useKernel (Kernel k) noexcept
{
    // An unavailable kernel falls back to portable.
    kernel = isAvailable (k) ? k : Kernel::portable;
    kernelFunction = kernel == Kernel::avx2 ? DemodulatorKernels::avx2 : DemodulatorKernels::portable;
}

void DemodulatorBank::prepare (double sampleRate, double lowFrequency, double highFrequency,
                               int frameLength) noexcept
{
    std::fill (storage.get(), storage.get() + static_cast<std::size_t> (bands.paddedCount) * arraysPerBank,
               0.0);
    sampleCounter = 0;
    // A mask, so frameLength must be a power of two. Rows close only at samples that are multiples
    // of both 128 and frameLength.
    frameMask = frameLength - 1;

    const double inverseSampleRate = 1.0 / sampleRate;
    // Equal steps in log frequency: 3 bands from 100 to 400 Hz give centres 100, 200 and 400.
    const double step = numBands > 1 ? std::log (highFrequency / lowFrequency) / (numBands - 1) : 0.0;

    for (int k = 0; k < numBands; ++k)
    {
        const double centre = lowFrequency * std::exp (k * step);
        // For the last band this lies one step above the high frequency.
        const double next = lowFrequency * std::exp ((k + 1) * step);

        const double omega = 2.0 * pi * centre * inverseSampleRate;
        bands.re[k] = startLength;
        bands.cosW[k] = std::cos (omega);
        bands.sinW[k] = std::sin (omega);

        // Second-order Butterworth low-pass by the bilinear transform.
        const double cutoff = bandwidthFactor * (next - centre);
        // Prewarped bilinear constant. Centres 100 and 200 give a cutoff of 70.7 Hz.
        const double K = std::tan (pi * cutoff * inverseSampleRate);
        const double KK = K * K;
        const double D = 1.0 + butterworthDamping * K + KK;
        bands.b0[k] = KK / D;
        bands.a1[k] = (2.0 * KK - 2.0) / D;
        bands.a2[k] = (1.0 - butterworthDamping * K + KK) / D;
    }
}

void DemodulatorBank::renormalise() noexcept
{
    for (int k = 0; k < bands.paddedCount; ++k)
    {
        const double m = bands.re[k] * bands.re[k] + bands.im[k] * bands.im[k];
        // Pulls the squared length m towards 1: m = 0.64 gives g = 1.0018. Zero padding phasors
        // stay zero.
        const double g = 1.0 + renormaliseRate * (1.0 - m);
        bands.re[k] *= g;
        bands.im[k] *= g;
    }
}

void DemodulatorBank::closeFrame (HistoryRing& ring) noexcept
{
    float* row = ring.getRowToWrite();
    const double frameLength = frameMask + 1;

    for (int k = 0; k < numBands; ++k)
    {
        // Mean power per sample in dB, plus make-up; a band with zero power writes negative
        // infinity.
        row[k] = static_cast<float> (10.0 * std::log10 (bands.power[k] / frameLength) + demodulationMakeUp);
        bands.power[k] = 0.0;
    }

    ring.commitRow();
}

void DemodulatorBank::process (const float* samples, int numSamples, HistoryRing& ring) noexcept
{
    constexpr int runCapacity = renormaliseInterval;
    // A run never exceeds beforeEvent + 1 ≤ 128 samples, so this buffer holds it.
    double x[runCapacity];

    int done = 0;

    while (done < numSamples)
    {
        // Run up to and including the next sample whose count is a multiple of the renormalising
        // interval: after it the phasors are renormalised and, at a frame boundary, a row closes.
        const int beforeEvent =
            (renormaliseInterval - (sampleCounter & (renormaliseInterval - 1))) & (renormaliseInterval - 1);
        const int run = std::min (numSamples - done, beforeEvent + 1);

        for (int n = 0; n < run; ++n)
            x[n] = static_cast<double> (samples[done + n]);

        kernelFunction (bands, x, run);

        const auto last = static_cast<std::uint16_t> (sampleCounter + run - 1);
        sampleCounter = static_cast<std::uint16_t> (sampleCounter + run);
        done += run;

        // A run cut short by the end of the input skips the event; the counter carries it into the
        // next call.
        if (run == beforeEvent + 1)
        {
            renormalise();

            if ((last & frameMask) == 0)
                closeFrame (ring);
        }
    }
}

} // namespace Tessark
