/*
 * Measures a signal's power in logarithmically spaced frequency bands. Each band multiplies the
 * input by its own rotating phasor and low-passes the in-phase and quadrature products. prepare
 * sets the rate, the frame length and every band's phasor and filter, and it must run before
 * process. process advances all bands once per sample, renormalises the phasors every 128 samples,
 * and once per frame turns each band's summed power into a dB value in a 512-row history ring.
 * getLatestRow reads the row written last.
 */
#pragma once

// The analyser engine's arithmetic written out plainly, one band record after another and one step
// after another, with no regard for speed. The real engine must match it: the tests compare the
// two, the benchmarks time them side by side. Free of JUCE; the caller passes the analysed signal.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace TestReference
{

class PlainDFTMeter
{
public:
    // Rows in the history ring; each row holds one float per band.
    static constexpr int numRows = 512;

    struct Band
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double i1 = 0, i2 = 0, q1 = 0, q2 = 0;
        // re/im is the phasor, cosW/sinW its per-sample rotation, and power the sum of I² + Q²
        // since the last frame.
        double re = 0, im = 0, cosW = 0, sinW = 0, power = 0;
    };

    // Ten bands per bandsPerOctave plus one, so 3 gives 31. Low is raised to at least 20 Hz, and
    // high to at least low.
    PlainDFTMeter (int bandsPerOctave, double low, double high)
        : numBands (10 * bandsPerOctave + 1)
        , lowFrequency (std::max (low, 20.0))
        , highFrequency (std::max (high, lowFrequency))
        , bands (static_cast<size_t> (numBands))
        , history (static_cast<size_t> (numBands * numRows))
    {
    }

    void prepare (double rate)
    {
        const double pi = 3.14159265358979323846;
        // Rates below 44.1 kHz are raised to it, so every band's w and the frame length follow the
        // raised rate.
        sampleRate = rate > 44100.0 ? rate : 44100.0;
        const double inverseSampleRate = 1.0 / sampleRate;
        // Frames are 2048 samples, or 4096 above 64 kHz; masking works because both are powers of
        // two.
        frameMask = sampleRate > 64000.0 ? 4095 : 2047;
        counter = 0;

        // Log ratio between neighbouring centres. For 20 Hz to 20 kHz over 31 bands it is
        // ln(1000)/30 ≈ 0.23, so each centre is about 1.26 times the last.
        const double step = std::log (highFrequency / lowFrequency) / (numBands - 1);

        for (int k = 0; k < numBands; ++k)
        {
            Band& band = bands[static_cast<size_t> (k)];
            // Clears the filter states and power left over from an earlier prepare.
            band = Band();

            const double f = lowFrequency * std::exp (k * step);
            const double next = lowFrequency * std::exp ((k + 1) * step);
            const double w = 2.0 * pi * f * inverseSampleRate;
            // The phasor starts shorter than unit length, and the renormalisation in process draws
            // it toward 1.
            band.re = 0.8;
            band.im = 0.0;
            band.cosW = std::cos (w);
            band.sinW = std::sin (w);

            // Cutoff proportional to the gap to the next centre, so the higher, wider bands pass a
            // wider slice.
            const double fc = 0.707 * (next - f);
            const double K = std::tan (pi * fc * inverseSampleRate);
            const double d = 1.4142135381698608;
            const double D = 1.0 + d * K + K * K;
            // Bilinear low-pass: b0 + b1 + b2 = 4K²/D equals 1 + a1 + a2, so DC passes with unit
            // gain.
            band.b0 = K * K / D;
            band.b1 = 2.0 * K * K / D;
            band.b2 = K * K / D;
            band.a1 = (2.0 * K * K - 2.0) / D;
            band.a2 = (1.0 - d * K + K * K) / D;
        }

        writeIndex = -1;
    }

    void process (const float* mono, int numSamples)
    {
        for (int n = 0; n < numSamples; ++n)
        {
            const double x = mono[n];
            // The counter value for this sample, read before the increment at the end of the loop.
            const unsigned c = counter;

            for (Band& band : bands)
            {
                // Rotates the phasor by -w each sample, so x times the phasor shifts the band's
                // centre down to 0 Hz.
                const double re = band.re * band.cosW + band.im * band.sinW;
                const double im = band.im * band.cosW - band.re * band.sinW;
                band.re = re;
                band.im = im;

                const double I = x * re;
                const double Q = x * im;

                // Output comes from the stored state; then both states advance.
                const double yI = band.b0 * I + band.i1;
                band.i1 = band.b1 * I - band.a1 * yI + band.i2;
                band.i2 = band.b2 * I - band.a2 * yI;

                const double yQ = band.b0 * Q + band.q1;
                band.q1 = band.b1 * Q - band.a1 * yQ + band.q2;
                band.q2 = band.b2 * Q - band.a2 * yQ;

                band.power += yI * yI + yQ * yQ;
            }

            if (c % 128 == 0)
            {
                for (Band& band : bands)
                {
                    const double m = band.re * band.re + band.im * band.im;
                    // First-order pull toward unit length: at the starting m = 0.64, g ≈ 1.0018,
                    // and at m = 1, g is exactly 1.
                    const double g = 1.0 + 0.005 * (1.0 - m);
                    band.re *= g;
                    band.im *= g;
                }
            }

            // This fires at counter 0, so the first sample after prepare already writes a row from
            // one sample's power; after that it fires once per frame.
            if ((c & frameMask) == 0)
            {
                const int row = writeIndex == -1 ? 0 : writeIndex;

                for (int k = 0; k < numBands; ++k)
                {
                    Band& band = bands[static_cast<size_t> (k)];
                    // Mean power over the frame in dB, plus a fixed 6.02; power is reset for the
                    // next frame.
                    history[static_cast<size_t> (row * numBands + k)] =
                        static_cast<float> (10.0 * std::log10 (band.power / (frameMask + 1)) + 6.02);
                    band.power = 0.0;
                }

                // The first row goes to 0 and leaves the index at 1. After that the ring wraps at
                // 512, overwriting the oldest row.
                writeIndex = writeIndex == -1 ? 1 : (writeIndex + 1) % numRows;
            }

            // Wraps at 65536, which is a multiple of 128 and of both frame lengths, so the cadence
            // does not slip at the wrap.
            counter = static_cast<std::uint16_t> (c + 1);
        }
    }

    // The newest row, or nullptr before the first.
    const float* getLatestRow() const
    {
        if (writeIndex == -1)
            return nullptr;
        // writeIndex names the next row to write, so the newest row is the one before it, wrapping
        // to row 511.
        return history.data() + (writeIndex == 0 ? numRows - 1 : writeIndex - 1) * numBands;
    }

    const int numBands;
    const double lowFrequency, highFrequency;
    std::vector<Band> bands;
    std::vector<float> history;
    double sampleRate = 0;
    int frameMask = 2047;
    std::uint16_t counter = 0;
    int writeIndex = 0;
};

} // namespace TestReference
