/*
 * Checks BiquadSection's designs against their frequency responses, their stability, their
 * smoothing and the filter step itself. Each test builds sections through designed(), which calls
 * reset() with the sample period rather than the rate and then design() once, and reads the public
 * coefficients b0, b1, b2, fb1 and fb2 back. responseDb() evaluates the transfer function (b0 + b1
 * z^-1 + b2 z^-2) / (1 - fb1 z^-1 - fb2 z^-2) on the unit circle, and isStable() checks the poles
 * of that same denominator. The feedback terms are therefore added, not subtracted, in the
 * difference equation that the last test rebuilds sample by sample.
 */
#include "BiquadSection.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>

namespace
{
// The float nearest the square root of 2, used as the damping's magnitude: the cases pass it
// positive for the shelves and negative for the pass filters and the bell.
constexpr float kSqrt2 = 1.41421354f;
constexpr double kPi = 3.141592653589793;

BiquadSection designed (int type, float gainDb, float hz, float q, float damping, double sampleRate)
{
    BiquadSection s;
    // reset() takes the period, so a 48 kHz rate arrives as 1/48000 in float; the response cases
    // design once and check what that one call produced.
    s.reset (type, gainDb, hz, q, damping, (float) (1.0 / sampleRate));
    s.design();
    return s;
}

// Magnitude in dB of the section's transfer function at frequency hz.
double responseDb (const BiquadSection& s, double hz, double sampleRate)
{
    // z1 is e^(-jω), that is z^-1 on the unit circle, with ω = 2π hz / sampleRate: a probe at 0 Hz
    // gives z1 = 1, one at Nyquist gives z1 = -1, and 12 kHz at 48 kHz gives ω = π/2 and z1 = -j.
    const auto z1 = std::polar (1.0, -2.0 * kPi * hz / sampleRate);
    const auto numerator = (double) s.b0 + (double) s.b1 * z1 + (double) s.b2 * z1 * z1;
    // The minus signs match the convention in which fb1 and fb2 are added to the output, as in the
    // difference equation checked at the end.
    const auto denominator = 1.0 - (double) s.fb1 * z1 - (double) s.fb2 * z1 * z1;
    // The notch's null must still give a finite depth here, since its case expects a value between
    // -400 and -60 dB.
    return 20.0 * std::log10 (std::abs (numerator / denominator));
}

// Both poles inside the unit circle (the stability triangle of 1 - fb1 z^-1 - fb2 z^-2).
bool isStable (const BiquadSection& s)
{
    // Negating the feedback gives the usual 1 + a1 z^-1 + a2 z^-2 form; fb1 = 1.9 and fb2 = -0.95
    // give a1 = -1.9 and a2 = 0.95, inside the triangle since 0.95 < 1 and 1.9 < 1.95. Poles on
    // the circle count as unstable, as both tests are strict.
    const double a1 = -s.fb1, a2 = -s.fb2;
    return std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
}

struct ResponseCase
{
    const char* what;
    int type;
    float gainDb, hz, q, damping;
    double probeHz, lowDb, highDb;
};

// Turns an expected value and a tolerance into the closed range a case checks; the notch case
// writes its bounds directly instead.
ResponseCase near (const char* what, int type, float gainDb, float hz, float q, float damping, double probeHz,
                   double expectedDb, double toleranceDb)
{
    return {what, type, gainDb, hz, q, damping, probeHz, expectedDb - toleranceDb, expectedDb + toleranceDb};
}
} // namespace

TEST (BiquadSection, EveryTypeHasItsResponseAt48k)
{
    constexpr double sr = 48000.0;
    constexpr double nyquist = sr / 2.0;
    // d for the pass filters and the bell, s for the shelves.
    const float d = -kSqrt2, s = kSqrt2;

    // -3.0103 dB is the half-power point, 20 log10(1/√2); the shelf pairs at 3.96 and 2.04 dB add
    // up to the full 6 dB, so the Above and Below variants place the same corner at complementary
    // gains. The 10 Hz low shelf lies below 48000 / 3200 = 15 Hz. The pass case has zero
    // tolerance: it must stay at exactly 0 dB although 6 dB is asked.
    const ResponseCase cases[] = {
        near ("first-order low-pass at its corner", BiquadSection::lowPass1, 0, 1000, 1, d, 1000, -3.0103,
              0.01),
        near ("first-order low-pass at DC", BiquadSection::lowPass1, 0, 1000, 1, d, 0, 0.0, 1e-4),
        near ("first-order high-pass at its corner", BiquadSection::highPass1, 0, 1000, 1, d, 1000, -3.0103,
              0.01),
        near ("first-order high-pass at Nyquist", BiquadSection::highPass1, 0, 1000, 1, d, nyquist, 0.0,
              1e-4),
        near ("Butterworth low-pass at its corner", BiquadSection::lowPass2, 0, 1000, 1, d, 1000, -3.0103,
              0.01),
        near ("Butterworth low-pass below its corner", BiquadSection::lowPass2, 0, 1000, 1, d, 50, 0.0, 0.01),
        near ("side-chain high-pass at 20 Hz", BiquadSection::highPass2, 0, 20, 1, d, 20, -3.0103, 0.01),
        near ("side-chain high-pass flat above", BiquadSection::highPass2, 0, 20, 1, d, 500, 0.0, 0.01),
        {"notch at its centre", BiquadSection::notch, 0, 1000, 1, d, 1000, -400.0, -60.0},
        near ("notch away from its centre", BiquadSection::notch, 0, 1000, 1, d, 20, 0.0, 0.01),
        near ("band-pass boost peaks at its gain", BiquadSection::bandPass, 6, 1000, 1, d, 1000, 6.0, 1e-3),
        near ("band-pass cut peaks at unity", BiquadSection::bandPass, -6, 1000, 1, d, 1000, 0.0, 1e-4),
        near ("low shelf above: gain at 1 kHz", BiquadSection::lowShelfAbove, 6, 1000, 1, s, 1000, 3.96,
              0.01),
        near ("low shelf below: gain at 1 kHz", BiquadSection::lowShelfBelow, 6, 1000, 1, s, 1000, 2.04,
              0.01),
        near ("high shelf below: gain at 1 kHz", BiquadSection::highShelfBelow, 6, 1000, 1, s, 1000, 3.96,
              0.01),
        near ("high shelf above: gain at 1 kHz", BiquadSection::highShelfAbove, 6, 1000, 1, s, 1000, 2.04,
              0.01),
        near ("low shelf: full gain at DC", BiquadSection::lowShelfAbove, 6, 1000, 1, s, 0, 6.0, 1e-3),
        near ("low shelf: unity at Nyquist", BiquadSection::lowShelfBelow, 6, 1000, 1, s, nyquist, 0.0, 1e-3),
        near ("high shelf: unity at DC", BiquadSection::highShelfBelow, 6, 1000, 1, s, 0, 0.0, 1e-3),
        near ("high shelf: full gain at Nyquist", BiquadSection::highShelfAbove, 6, 1000, 1, s, nyquist, 6.0,
              1e-3),
        near ("low shelf cut mirrors the boost", BiquadSection::lowShelfAbove, -6, 1000, 1, s, 1000, -3.96,
              0.01),
        near ("high shelf cut mirrors the boost", BiquadSection::highShelfBelow, -6, 1000, 1, s, nyquist,
              -6.0, 1e-3),
        near ("low shelf below sr/3200 loses its gain", BiquadSection::lowShelfAbove, 6, 10, 1, s, 0, 0.0,
              1e-3),
        near ("high shelf near Nyquist loses its gain", BiquadSection::highShelfBelow, 6, 20000, 1, s,
              nyquist, 0.0, 1e-3),
        near ("bell boost at its centre", BiquadSection::bell, 6, 800, 0.7f, d, 800, 6.0, 1e-3),
        near ("bell cut at its centre", BiquadSection::bell, -6, 800, 0.7f, d, 800, -6.0, 1e-3),
        near ("wide bell boost at its centre", BiquadSection::bell, 9, 800, 0.7f, d, 800, 9.0, 1e-3),
        near ("bell leaves DC alone", BiquadSection::bell, 9, 800, 0.7f, d, 0, 0.0, 1e-3),
        near ("centred low shelf: half its gain at the frequency", BiquadSection::lowShelfCentred, 6, 1000, 1,
              s, 1000, 3.0, 0.01),
        near ("centred low shelf: full gain at DC", BiquadSection::lowShelfCentred, 6, 1000, 1, s, 0, 6.0,
              1e-3),
        near ("flat shelf", BiquadSection::highShelfBelow, 0, 3000, 1, s, 10000, 0.0, 1e-4),
        near ("flat bell", BiquadSection::bell, 0, 800, 0.7f, d, 800, 0.0, 1e-4),
        near ("pass", BiquadSection::pass, 6, 1000, 1, d, 1000, 0.0, 0.0),
    };

    for (const auto& c : cases)
    {
        // All cases share these checks, so the trace names the failing one; every case is also
        // checked for stability.
        SCOPED_TRACE (c.what);
        const auto section = designed (c.type, c.gainDb, c.hz, c.q, c.damping, sr);
        const double db = responseDb (section, c.probeHz, sr);
        EXPECT_GE (db, c.lowDb);
        EXPECT_LE (db, c.highDb);
        EXPECT_TRUE (isStable (section));
    }
}

TEST (BiquadSection, DesignsTheModulesUseStayStableUpToNyquist)
{
    const double rates[] = {8000, 22050, 44100, 48000, 96000, 192000};

    for (const double sr : rates)
    {
        // Frequencies step by a factor of 1.1 from 10 Hz, 80 of them below 20 kHz, so at the lower
        // rates the shelves are designed well past Nyquist, which is 4 kHz at an 8 kHz rate.
        for (double hz = 10.0; hz < 20000.0; hz *= 1.1)
        {
            for (const float gainDb : {-9.0f, 0.0f, 9.0f})
            {
                SCOPED_TRACE (std::to_string (sr) + " Hz rate, " + std::to_string (hz) + " Hz, " +
                              std::to_string (gainDb) + " dB");
                // The shelves hold their corners, so they stay sane even past Nyquist.
                EXPECT_TRUE (
                    isStable (designed (BiquadSection::lowShelfAbove, gainDb, (float) hz, 1, kSqrt2, sr)));
                EXPECT_TRUE (
                    isStable (designed (BiquadSection::highShelfBelow, gainDb, (float) hz, 1, kSqrt2, sr)));

                // The side-chain high-pass starts at 20 Hz and is held below 0.45 sr; the bell is
                // fixed at 800 Hz.
                if (hz >= 20.0 && hz < 0.45 * sr)
                {
                    // Only frequencies from 20 Hz up to 0.45 of the rate get here, 3.6 kHz at an 8
                    // kHz rate.
                    EXPECT_TRUE (
                        isStable (designed (BiquadSection::highPass2, gainDb, (float) hz, 1, -kSqrt2, sr)));
                    EXPECT_TRUE (
                        isStable (designed (BiquadSection::bell, gainDb, (float) hz, 0.7f, -kSqrt2, sr)));
                }
            }
        }
    }

    // The pass filters need the negative damping: the positive one puts their poles outside.
    EXPECT_FALSE (isStable (designed (BiquadSection::highPass2, 0, 20, 1, kSqrt2, 48000)));
}

TEST (BiquadSection, DesignSmoothsOneStepPerCallWhateverTheType)
{
    // pass and bell are real types, while 13 and -1 lie outside them, so the smoothing is checked
    // to run whatever type is chosen.
    for (const int type : {(int) BiquadSection::pass, 13, -1, (int) BiquadSection::bell})
    {
        SCOPED_TRACE (type);
        BiquadSection s;
        s.reset (type, 0.0f, 1000.0f, 1.0f, kSqrt2, 1.0f / 48000.0f);
        // Setting the targets after reset() opens a gap that design() must close step by step.
        s.targetFrequency = 2000.0f;
        s.targetGain = 6.0f;
        s.targetQ = 2.0f;

        s.design();
        // Each design() moves a value 5 % of the remaining way to its target: 1000 + 0.05 × 1000 =
        // 1050 Hz, 0 + 0.05 × 6 = 0.3, 1 + 0.05 × 1 = 1.05.
        EXPECT_NEAR (s.frequency, 1050.0f, 1e-3f);
        EXPECT_NEAR (s.gain, 0.3f, 1e-6f);
        EXPECT_NEAR (s.q, 1.05f, 1e-6f);

        // Pass and the out-of-range types give the identity coefficients even with a target gain
        // of 6 dB.
        if (type != BiquadSection::bell)
        {
            // Unknown types behave as pass.
            EXPECT_EQ (s.b0, 1.0f);
            EXPECT_EQ (s.b1, 0.0f);
            EXPECT_EQ (s.b2, 0.0f);
            EXPECT_EQ (s.fb1, 0.0f);
            EXPECT_EQ (s.fb2, 0.0f);
        }

        // After 59 calls the gap is 1000 × 0.95^59 ≈ 48.5 Hz, just under 5 % of the starting gap;
        // after 90 it is 1000 × 0.95^90 ≈ 9.9 Hz, under 1 %.
        for (int call = 1; call < 59; ++call)
            s.design();
        EXPECT_LT (2000.0f - s.frequency, 0.05f * 1000.0f);

        for (int call = 59; call < 90; ++call)
            s.design();
        EXPECT_LT (2000.0f - s.frequency, 0.01f * 1000.0f);
    }
}

TEST (BiquadSection, BellIsContinuousWhereItStartsToWiden)
{
    // 20 log10 sqrt3 = 4.771213 dB
    const auto below = designed (BiquadSection::bell, 4.7712f, 800, 0.7f, -kSqrt2, 48000);
    const auto above = designed (BiquadSection::bell, 4.7713f, 800, 0.7f, -kSqrt2, 48000);

    // The bell changes its form at a gain of 20 log10 √3 dB; gains a ten-thousandth of a dB on
    // either side of it must give coefficients within 1e-5, so a gain sweep through that point has
    // no jump.
    EXPECT_NEAR (below.b0, above.b0, 1e-5f);
    EXPECT_NEAR (below.b2, above.b2, 1e-5f);
    EXPECT_NEAR (below.fb2, above.fb2, 1e-5f);
}

TEST (BiquadSection, CentredShelfIsHeldBelowNyquist)
{
    // 23 kHz lies past 0.45 × 48000 = 21.6 kHz: the coefficients match a design at that limit
    // while the stored frequency keeps 23 kHz, so the hold applies to the design only.
    const auto held = designed (BiquadSection::lowShelfCentred, 6, 23000, 1, kSqrt2, 48000);
    const auto atLimit = designed (BiquadSection::lowShelfCentred, 6, 0.45f * 48000.0f, 1, kSqrt2, 48000);

    EXPECT_FLOAT_EQ (held.b0, atLimit.b0);
    EXPECT_FLOAT_EQ (held.b1, atLimit.b1);
    EXPECT_FLOAT_EQ (held.fb1, atLimit.fb1);
    EXPECT_FLOAT_EQ (held.fb2, atLimit.fb2);
    EXPECT_FLOAT_EQ (held.frequency, 23000.0f);
}

TEST (BiquadSection, StepMatchesTheDifferenceEquation)
{
    const auto section = designed (BiquadSection::bell, 9, 800, 0.7f, -kSqrt2, 48000);
    // A fixed seed makes the noise, and any failing sample number, the same on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    // s1 and s2 are the section's state, which processSample updates through its references; the
    // double history feeds expected rather than y back, so the reference runs its own recursion
    // and the 1e-4 tolerance bounds the drift of the float filter over 2000 samples.
    float s1 = 0.0f, s2 = 0.0f;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    for (int n = 0; n < 2000; ++n)
    {
        const float x = noise (random);
        const float y = section.processSample (x, s1, s2);
        const double expected =
            section.b0 * x + section.b1 * x1 + section.b2 * x2 + section.fb1 * y1 + section.fb2 * y2;
        ASSERT_NEAR (y, expected, 1e-4) << "sample " << n;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = expected;
    }
}
