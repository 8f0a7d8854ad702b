// Compiled for AVX2 (and without contracting multiplies and adds into fused operations, which would
// round differently); called only after DemodulatorBank has checked the processor.
#include "DemodulatorKernel.h"

#include <immintrin.h>

namespace Tessark::DemodulatorKernels
{
namespace
{
struct Avx2Ops
{
    using Vector = __m256d;
    static constexpr int width = 4;

    static Vector load (const double* p) noexcept { return _mm256_load_pd (p); }
    static void store (double* p, Vector v) noexcept { _mm256_store_pd (p, v); }
    static Vector broadcast (const double* p) noexcept { return _mm256_broadcast_sd (p); }
};
} // namespace

void avx2 (const DemodulatorBands& bands, const double* samples, int numSamples) noexcept
{
    runBands<Avx2Ops, 64, 2> (bands, samples, numSamples);
}
} // namespace Tessark::DemodulatorKernels
