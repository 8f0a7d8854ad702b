#pragma once

#include "DemodulatorBands.h"
#include "HistoryRing.h"

#include <cstdint>
#include <memory>

namespace Tessark
{

// A bank of complex demodulators on a logarithmic frequency grid: each band rotates a phasor at its
// centre frequency, mixes the signal down with it, low-passes both components and integrates their
// power; every frame closes into one row of levels in a HistoryRing. Free of JUCE so that it can be
// checked on its own under ThreadSanitizer.
class DemodulatorBank
{
public:
    // The code paths of the band loop; the fastest one that the processor supports is used.
    enum class Kernel
    {
        portable, // baseline x86-64
        avx2
    };

    explicit DemodulatorBank (int numBands);

    static bool isAvailable (Kernel kernel) noexcept;
    void useKernel (Kernel kernel) noexcept;
    Kernel getKernel() const noexcept { return kernel; }

    // Clears every band and designs the grid of band centres lowFrequency ... highFrequency for a
    // sample rate; restarts the frame count. frameLength must be a power of two up to 65536.
    void prepare (double sampleRate, double lowFrequency, double highFrequency, int frameLength) noexcept;

    // Analyses samples one after another, closing every frame into the ring.
    void process (const float* samples, int numSamples, HistoryRing& ring) noexcept;

    int getNumBands() const noexcept { return numBands; }

    // Read-only views of a band's state, for checks against a plain implementation.
    double getPower (int band) const noexcept { return bands.power[band]; }
    double getPhasorReal (int band) const noexcept { return bands.re[band]; }
    double getPhasorImag (int band) const noexcept { return bands.im[band]; }

private:
    using KernelFunction = void (*) (const DemodulatorBands&, const double*, int) noexcept;

    void renormalise() noexcept;
    void closeFrame (HistoryRing& ring) noexcept;

    struct AlignedFree
    {
        void operator() (double* p) const noexcept;
    };

    const int numBands;
    std::unique_ptr<double, AlignedFree> storage;
    DemodulatorBands bands;

    Kernel kernel = Kernel::portable;
    KernelFunction kernelFunction = nullptr;

    int frameMask = 2047;
    std::uint16_t sampleCounter = 0;
};

} // namespace Tessark
