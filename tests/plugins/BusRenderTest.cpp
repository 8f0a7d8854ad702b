// Reference renders of the bus plug-in: the short test program (a -12 dB sweep from 20 Hz to 20 kHz
// in 0.6 s, 1 kHz bursts at -6 dB for 0.4 s, 0.2 s of silence, a full-scale 1 kHz sine for 0.6 s;
// the right channel at 0.9 times the left) through a few settings at 44.1 and 96 kHz.
//
// How the references were made: each case below also checks the render against the figures the
// modules are built to (the limiter holding a full-scale tone near 0.834, the compressor's reduction
// by (1 - 1/ratio) of the excess, the side-chain high-pass sparing low notes, the shelves' boosts),
// and the references were written with TARVO_UPDATE_GOLDEN=1 only once every case passed those
// checks. A reference that changes later needs the same review.
#include "GoldenRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace PluginTests;

namespace
{
using Audio = std::vector<std::vector<float>>;

// Sections of the short program, in seconds.
constexpr double sweepStart = 0.0, burstsStart = 0.6, silenceStart = 1.0, sineStart = 1.2, programEnd = 1.8;
constexpr double burstOnSeconds = 0.25;

// Samples compare within a few steps of 24-bit resolution.
constexpr float tolerance = 1.0e-6f;

struct Window
{
    const std::vector<float>& samples;
    size_t from, to;
};

Window window (const Audio& audio, int channel, double rate, double fromSeconds, double toSeconds)
{
    return {audio[(size_t) channel], (size_t) (fromSeconds * rate), (size_t) (toSeconds * rate)};
}

float peak (Window w)
{
    float p = 0.0f;
    for (size_t i = w.from; i < w.to; ++i)
        p = std::max (p, std::abs (w.samples[i]));
    return p;
}

// Amplitude of the tone at frequency, by least squares on a sine and a cosine.
double toneAmplitude (Window w, double frequency, double rate)
{
    double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
    for (size_t i = w.from; i < w.to; ++i)
    {
        const double phase = 2.0 * M_PI * frequency * (double) i / rate;
        const double s = std::sin (phase), c = std::cos (phase), x = w.samples[i];
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += x * s;
        xc += x * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
    return std::sqrt (a * a + b * b);
}

double db (double gain)
{
    return 20.0 * std::log10 (gain);
}

struct BusCase
{
    GoldenCase golden;
    std::function<void (const Audio&, double rate)> check;
};

// Both channels pass one stereo-linked chain: the right channel keeps its 0.9 ratio to the left.
void checkLinkedChannels (const Audio& audio, double rate)
{
    const float left = peak (window (audio, 0, rate, sineStart + 0.3, programEnd));
    const float right = peak (window (audio, 1, rate, sineStart + 0.3, programEnd));
    EXPECT_NEAR (right / left, 0.9f, 0.005f);
}

const std::vector<BusCase>& busCases()
{
    static const std::vector<BusCase> cases{
        {{"defaults-44k", 44100.0, 512, {}},
         [] (const Audio& audio, double rate)
         {
             // The limiter holds the full-scale tone near 0.834 (-1.58 dBFS).
             EXPECT_NEAR (peak (window (audio, 0, rate, sineStart + 0.3, programEnd)), 0.834f, 0.01f);
             // Bursts at 0.5 stay under the limiter and the compressor's 0 dB threshold; the
             // default drive (-10 dB) bends them only slightly.
             EXPECT_NEAR (peak (window (audio, 0, rate, burstsStart + 0.1, burstsStart + burstOnSeconds)),
                          0.5f, 0.02f);
             // Silence comes out as the anti-denormal noise alone.
             EXPECT_LT (peak (window (audio, 0, rate, silenceStart + 0.1, sineStart)), 1.0e-5f);
             checkLinkedChannels (audio, rate);
         }},

        {{"heavy-drive-96k", 96000.0, 256, {{"Input Drive", "10"}}},
         [] (const Audio& audio, double rate)
         {
             // The saturator clips the full-scale tone hard (its output never passes 1) and the
             // makeup takes the 10 dB of drive back: a strong third harmonic, both channels clipped
             // to nearly the same level, and a peak well under the limiter's threshold.
             const auto sine = window (audio, 0, rate, sineStart + 0.3, programEnd);
             const double third =
                 db (toneAmplitude (sine, 3000.0, rate) / toneAmplitude (sine, 1000.0, rate));
             EXPECT_GT (third, -25.0);
             EXPECT_GT (peak (sine), 0.3f);
             EXPECT_LT (peak (sine), 0.45f);
             EXPECT_GT (peak (window (audio, 1, rate, sineStart + 0.3, programEnd)) / peak (sine), 0.95f);
         }},

        {{"fast-compression-hpf-44k",
          44100.0,
          512,
          {{"Compressor Threshold", "-30 dB"},
           {"Compressor Ratio", "10"},
           {"Compressor Attack", "0.5 ms"},
           {"Compressor Release", "20 ms"},
           {"Compressor Sidechain HPF In", "On"},
           {"Compressor Sidechain HPF Frequen", "300 Hz"}}},
         [] (const Audio& audio, double rate)
         {
             // Bursts peaking near -6 dBFS are 24 dB over the threshold: 21.6 dB of reduction at 10:1.
             const double burst =
                 db (peak (window (audio, 0, rate, burstsStart + 0.1, burstsStart + burstOnSeconds)));
             EXPECT_NEAR (burst, -6.0 - 24.0 * 0.9, 1.5);
             // The sweep's low notes (about 65 to 95 Hz here, 12 dB over the threshold) reach the
             // detector through the 300 Hz high-pass more than 25 dB down, so they pass unreduced.
             EXPECT_NEAR (db (peak (window (audio, 0, rate, sweepStart + 0.1, sweepStart + 0.13))), -12.0,
                          1.0);
         }},

        {{"eq-boosts-pre-comp-96k",
          96000.0,
          256,
          {{"EQ Pre Comp", "On"},
           {"EQ Hi Band Gain", "9 dB"},
           {"EQ Hi Band Frequency", "8 kHz"},
           {"EQ Mid Band Gain", "4.5 dB"},
           {"EQ Low Band Gain", "9 dB"}}},
         [] (const Audio& audio, double rate)
         {
             // The low shelf lifts the sweep's low notes by about 9 dB, still under the compressor's
             // 0 dB threshold and the limiter.
             EXPECT_NEAR (db (peak (window (audio, 0, rate, sweepStart + 0.1, sweepStart + 0.13))),
                          -12.0 + 9.0, 1.0);
             // The high shelf lifts the top of the sweep (about 14 to 20 kHz) by about 9 dB.
             EXPECT_NEAR (db (peak (window (audio, 0, rate, sweepStart + 0.55, sweepStart + 0.6))),
                          -12.0 + 9.0, 1.5);
             // The boosted full-scale tone is compressed, then held by the limiter: near -2 dBFS, between
             // 0.82 and 0.87 through the approximations of its logarithm and exponential.
             const float sine = peak (window (audio, 0, rate, sineStart, programEnd));
             EXPECT_GT (sine, 0.82f);
             EXPECT_LT (sine, 0.87f);
             checkLinkedChannels (audio, rate);
         }},

        {{"limiter-off-44k", 44100.0, 512, {{"Limiter In", "Off"}}},
         [] (const Audio& audio, double rate)
         {
             // Without the limiter the full-scale tone keeps its level, less the slight bend of the
             // default drive.
             const float sine = peak (window (audio, 0, rate, sineStart + 0.3, programEnd));
             EXPECT_GT (sine, 0.95f);
             EXPECT_LE (sine, 1.0f);
             checkLinkedChannels (audio, rate);
         }},
    };
    return cases;
}
} // namespace

TEST (BusRender, MatchesTheReviewedReferenceRenders)
{
    for (const auto& c : busCases())
    {
        SCOPED_TRACE (c.golden.name);
        const auto audio = renderGolden (bus(), c.golden);
        ASSERT_EQ (audio.size(), 2u);

        c.check (audio, c.golden.sampleRate);
        EXPECT_TRUE (matchesGolden (bus(), c.golden, audio, tolerance));
    }
}
