/*
 * Helpers for the bus tests. A parameter host is assembled from the modules' addParameters
 * functions. Mono signals are held as float vectors and can be generated and combined, then run
 * block by block, in place, through any process function via a one-channel AudioBuffer. The result
 * can be measured for its peak, the amplitude of one tone, simulated meter ballistics and the
 * points where a signal changes.
 */
#include "BusTestSupport.h"

#include <cmath>

namespace BusTest
{
namespace
{
// Each adder appends to the same layout in turn, so the order of the adders is the order of the
// parameters in the tree.
Layout makeLayout (std::initializer_list<AddParameters> adders)
{
    Layout layout;
    for (auto add : adders)
        add (layout);
    return layout;
}
} // namespace

ParameterHost::ParameterHost (std::initializer_list<AddParameters> adders)
    : TestSupport::ParameterHost (makeLayout (adders))
{
}

Signal sine (double frequency, double sampleRate, int numSamples, float amplitude, double phase)
{
    Signal s ((size_t) numSamples);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / sampleRate +
                                 phase);
    return s;
}

Signal constant (float value, int numSamples)
{
    return Signal ((size_t) numSamples, value);
}

Signal concat (std::initializer_list<Signal> parts)
{
    Signal s;
    for (const auto& part : parts)
        s.insert (s.end(), part.begin(), part.end());
    return s;
}

// The sum has a's length: samples of b past a's end are dropped, and samples of a past b's end are
// kept unchanged.
Signal operator+ (const Signal& a, const Signal& b)
{
    Signal s (a);
    for (size_t i = 0; i < s.size() && i < b.size(); ++i)
        s[i] += b[i];
    return s;
}

Signal run (const std::function<void (juce::AudioBuffer<float>&)>& process, const Signal& input,
            int blockSize)
{
    // The output starts as a copy of the input and each block is a view onto it, so process works
    // in place. The last block is shorter when the length is not a multiple of blockSize; for
    // example, 1100 samples in blocks of 512 run as 512, 512 and 76.
    Signal output (input);
    for (size_t start = 0; start < output.size(); start += (size_t) blockSize)
    {
        float* channel = output.data() + start;
        const int n = (int) std::min ((size_t) blockSize, output.size() - start);
        // This AudioBuffer constructor refers to the vector's memory instead of allocating its
        // own, which is why changes made by process land in output.
        juce::AudioBuffer<float> block (&channel, 1, n);
        process (block);
    }
    return output;
}

Signal meterBallistics (const Signal& measured)
{
    Signal meter;
    float value = 0.0f;
    for (size_t p = 0; p < measured.size(); ++p)
    {
        // The meter at period p moves toward measured[p - 1], so the first entry is always 0 and
        // the meter lags one period behind; for example, measured {1, 1} gives {0, 0.15}.
        value = 0.85f * value + 0.15f * (p > 0 ? measured[p - 1] : 0.0f);
        meter.push_back (value);
    }
    return meter;
}

float peak (const Signal& s, size_t from, size_t to)
{
    float p = 0.0f;
    for (size_t i = from; i < to; ++i)
        p = std::max (p, std::abs (s[i]));
    return p;
}

double toneAmplitude (const Signal& s, double frequency, double sampleRate, size_t from, size_t to)
{
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (size_t i = from; i < to; ++i)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * frequency * (double) i / sampleRate;
        const double sn = std::sin (w), cs = std::cos (w);
        ss += sn * sn;
        cc += cs * cs;
        sc += sn * cs;
        xs += s[i] * sn;
        xc += s[i] * cs;
    }
    // These are the 2×2 normal equations for fitting s ≈ a·sin + b·cos over the range, solved by
    // Cramer's rule; the tone's amplitude is the length of (a, b).
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    return std::hypot (a, b);
}

double toDb (double gain)
{
    // A gain of 0.5 gives about -6.02 dB, and a gain of 0 gives negative infinity.
    return 20.0 * std::log10 (gain);
}

std::vector<size_t> changes (const Signal& s, size_t from, float tolerance)
{
    std::vector<size_t> at;
    // Starting at 1 or later keeps s[i - 1] inside the signal, so a from of 0 behaves as 1.
    for (size_t i = std::max<size_t> (from, 1); i < s.size(); ++i)
        if (std::abs (s[i] - s[i - 1]) > tolerance)
            at.push_back (i);
    return at;
}
} // namespace BusTest
