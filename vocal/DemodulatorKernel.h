#pragma once

// The band loop, compiled once for baseline x86-64 (SSE2) and once for AVX2. Included only by the
// two kernel sources, each of which supplies its vector type (a GCC vector of doubles, so the usual
// operators apply element-wise) with its loads and stores.
#include "DemodulatorBands.h"

#include <algorithm>

namespace Tessark::DemodulatorKernels
{
// Internal linkage: each kernel source keeps its own copy, compiled for its own instruction set.
namespace
{

// Runs numSamples samples through every band. Per band and sample this is the plain form: rotate
// the phasor by -w, demodulate (I = x re, Q = x im), filter both through the low-pass
// (y = b0 u + s1; s1 = b1 u - a1 y + s2; s2 = b2 u - a2 y) and add yI^2 + yQ^2, every operation
// rounded as written. Since b1 = 2 b0 and b2 = b0 exactly, b1 u and b2 u are 2 (b0 u) and b0 u to
// the last bit, so the product is formed once. The result equals the plain form bit for bit.
//
// Bands are taken `groups` vectors at a time, and their state stays in registers for a chunk of
// samples; the groups' recursions are independent, so the processor overlaps their latencies.
template <typename Ops, int chunkLength, int groups>
void runBands (const DemodulatorBands& bands, const double* samples, int numSamples) noexcept
{
    using V = typename Ops::Vector;
    constexpr int bandsPerPass = Ops::width * groups;
    static_assert (DemodulatorBands::padding % bandsPerPass == 0, "the padding must hold whole passes");

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const double* x = samples + start;
        const int length = std::min (chunkLength, numSamples - start);

        for (int b = 0; b < bands.paddedCount; b += bandsPerPass)
        {
            V re[groups], im[groups], i1[groups], i2[groups], q1[groups], q2[groups], power[groups];

            for (int g = 0; g < groups; ++g)
            {
                const int o = b + g * Ops::width;
                re[g] = Ops::load (bands.re + o);
                im[g] = Ops::load (bands.im + o);
                i1[g] = Ops::load (bands.i1 + o);
                i2[g] = Ops::load (bands.i2 + o);
                q1[g] = Ops::load (bands.q1 + o);
                q2[g] = Ops::load (bands.q2 + o);
                power[g] = Ops::load (bands.power + o);
            }

            for (int n = 0; n < length; ++n)
            {
                const V xn = Ops::broadcast (x + n);

                for (int g = 0; g < groups; ++g)
                {
                    const int o = b + g * Ops::width;
                    const V c = Ops::load (bands.cosW + o), s = Ops::load (bands.sinW + o);
                    const V b0 = Ops::load (bands.b0 + o), a1 = Ops::load (bands.a1 + o),
                            a2 = Ops::load (bands.a2 + o);

                    const V rotatedRe = re[g] * c + im[g] * s;
                    const V rotatedIm = im[g] * c - re[g] * s;
                    re[g] = rotatedRe;
                    im[g] = rotatedIm;

                    const V bi = b0 * (xn * re[g]);
                    const V yi = bi + i1[g];
                    i1[g] = (bi + bi) - a1 * yi + i2[g];
                    i2[g] = bi - a2 * yi;

                    const V bq = b0 * (xn * im[g]);
                    const V yq = bq + q1[g];
                    q1[g] = (bq + bq) - a1 * yq + q2[g];
                    q2[g] = bq - a2 * yq;

                    power[g] += yi * yi + yq * yq;
                }
            }

            for (int g = 0; g < groups; ++g)
            {
                const int o = b + g * Ops::width;
                Ops::store (bands.re + o, re[g]);
                Ops::store (bands.im + o, im[g]);
                Ops::store (bands.i1 + o, i1[g]);
                Ops::store (bands.i2 + o, i2[g]);
                Ops::store (bands.q1 + o, q1[g]);
                Ops::store (bands.q2 + o, q2[g]);
                Ops::store (bands.power + o, power[g]);
            }
        }
    }
}

} // namespace
} // namespace Tessark::DemodulatorKernels
