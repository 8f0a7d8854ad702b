/*
 * Designs the coefficients of one filter section from its type and its smoothed gain, frequency
 * and Q, using the bilinear transform prewarped through K = tan(pi f / fs). reset fixes type,
 * damping and sample rate and sets targets equal to current values. Each design call then moves
 * frequency, Q and gain one smoothing step toward their targets and rebuilds b0..b2, fb1 and fb2
 * from scratch. Pass filters and shelves take their shape from damping; the notch, band-pass and
 * bell take theirs from q. Unknown types and pass come out as a wire, y = x.
 */
#include "BiquadSection.h"

#include "ControlRate.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace ControlRate;

constexpr float kPi = 3.1415927f;

// Shelf corners are held between tan(pi/3200) and just under tan(3pi/8) so that a shelf near DC
// or Nyquist keeps sane coefficients (at the price of its full gain).
constexpr float kMinShelfCorner = 0.000981748f;
constexpr float kMaxShelfCorner = 2.414f;

// Above this (about 4.77 dB) a bell widens with its gain.
constexpr float kBellWideningGain = 1.7320508f; // sqrt 3

constexpr float kCentredShelfMaxFraction = 0.45f;

// 10^(numerator / denominator), as the gain formulas read.
float tenToThe (float numerator, float denominator) noexcept
{
    return std::pow (10.0f, numerator / denominator);
}
} // namespace

void BiquadSection::reset (std::int32_t newType, float gainDb, float frequencyHz, float newQ,
                           float newDamping, float newInverseSampleRate) noexcept
{
    type = newType;
    targetGain = gain = gainDb;
    targetFrequency = frequency = frequencyHz;
    targetQ = q = newQ;
    damping = newDamping;
    inverseSampleRate = newInverseSampleRate;
    wet = targetWet = 0.0f;
    dry = targetDry = 1.0f;
    b0 = b1 = b2 = fb1 = fb2 = 0.0f;
}

void BiquadSection::design() noexcept
{
    frequency = kSmoothing * targetFrequency + kSmoothingKeep * frequency + kAntiDenormal;
    q = kSmoothing * targetQ + kSmoothingKeep * q + kAntiDenormal;
    gain = kSmoothing * targetGain + kSmoothingKeep * gain + kAntiDenormal;

    // Casting to unsigned turns negative types into huge values, so one comparison rejects both
    // ends: type -1 becomes 4294967295, which is above notch.
    if (static_cast<std::uint32_t> (type) > notch || type == pass)
    {
        b0 = 1.0f;
        b1 = b2 = fb1 = fb2 = 0.0f;
        return;
    }

    float designFrequency = frequency;

    if (type == lowShelfCentred)
        designFrequency = std::min (frequency, kCentredShelfMaxFraction * (1.0f / inverseSampleRate));

    const float K = std::tan (kPi * designFrequency * inverseSampleRate);
    const float K2 = K * K;
    const float G = gain;
    const float absG = std::abs (G);
    const float d = damping;

    // Coefficients of the shelf family from its numerator and denominator corners.
    const auto setShelf = [this, d] (float Kn, float Kd, float s)
    {
        const float Kn2 = Kn * Kn;
        const float Kd2 = Kd * Kd;
        const float D = 1.0f + d * Kd + Kd2;
        b0 = s * (1.0f + d * Kn + Kn2) / D;
        b1 = s * (2.0f * Kn2 - 2.0f) / D;
        b2 = s * (1.0f - d * Kn + Kn2) / D;
        fb1 = -(2.0f * Kd2 - 2.0f) / D;
        fb2 = -(1.0f - d * Kd + Kd2) / D;
    };

    switch (type)
    {
        case lowPass1:
        {
            // DC gain is (b0 + b1) / (1 - fb1) = (2K/(1+K)) / (2K/(1+K)) = 1.
            b0 = b1 = K / (1.0f + K);
            b2 = 0.0f;
            fb1 = (1.0f - K) / (1.0f + K);
            fb2 = 0.0f;
            break;
        }

        case highPass1:
        {
            b0 = 1.0f / (1.0f + K);
            b1 = -1.0f / (1.0f + K);
            b2 = 0.0f;
            fb1 = (1.0f - K) / (1.0f + K);
            fb2 = 0.0f;
            break;
        }

        case lowPass2:
        {
            // With the default damping of -sqrt2 the denominator reads 1 + sqrt2 K + K^2, a
            // Butterworth pole pair; the sum of b over 1 - fb1 - fb2 is 4K^2/D over 4K^2/D, unity
            // at DC.
            const float D = 1.0f - d * K + K2;
            b0 = b2 = K2 / D;
            b1 = 2.0f * K2 / D;
            fb1 = -(2.0f * K2 - 2.0f) / D;
            fb2 = -(1.0f + d * K + K2) / D;
            break;
        }

        case highPass2:
        {
            const float D = 1.0f - d * K + K2;
            b0 = b2 = 1.0f / D;
            b1 = -2.0f / D;
            fb1 = -(2.0f * K2 - 2.0f) / D;
            fb2 = -(1.0f + d * K + K2) / D;
            break;
        }

        case notch:
        {
            const float D = 1.0f + K / q + K2;
            b0 = b2 = (1.0f + K2) / D;
            b1 = 2.0f * (K2 - 1.0f) / D;
            fb1 = -2.0f * (K2 - 1.0f) / D;
            fb2 = -(1.0f - K / q + K2) / D;
            break;
        }

        case bandPass:
        {
            // The unscaled section peaks at unity at its centre; S lifts that for positive gain
            // only, so +6 dB gives S of about 2 and any cut leaves 1.
            const float S = std::max (1.0f, tenToThe (G, 20.0f));
            const float D = 1.0f + K / q + K2;
            b0 = S * (K / q) / D;
            b1 = 0.0f;
            b2 = -S * (K / q) / D;
            fb1 = -2.0f * (K2 - 1.0f) / D;
            fb2 = -(1.0f - K / q + K2) / D;
            break;
        }

        case lowShelfAbove:
        case lowShelfBelow:
        case highShelfBelow:
        case highShelfAbove:
        {
            // The moved corner goes above the set frequency for 5 and 8, below it for 6 and 7.
            const bool movesUp = type == lowShelfAbove || type == highShelfAbove;
            // M is the square root of the linear gain, so with unclamped corners the shelf gain
            // (Khi/Klo)^2 is the full gain: 6 dB gives M of about 1.41 and a DC boost of about 2
            // for a low shelf.
            const float M = tenToThe (movesUp ? absG : -absG, 40.0f);
            const float Ka = std::clamp (K, kMinShelfCorner, kMaxShelfCorner);
            const float Kb = std::clamp (K * M, kMinShelfCorner, kMaxShelfCorner);
            const float Khi = std::max (Ka, Kb);
            const float Klo = std::min (Ka, Kb);

            if (type == lowShelfAbove || type == lowShelfBelow)
            {
                if (G >= 0.0f)
                    setShelf (Khi, Klo, 1.0f);
                else
                    setShelf (Klo, Khi, 1.0f);
            }
            else
            {
                // Scaled so that the high shelf is unity at DC and carries its gain at Nyquist.
                const float Kn = G >= 0.0f ? Klo : Khi;
                const float Kd = G >= 0.0f ? Khi : Klo;
                setShelf (Kn, Kd, (Kd * Kd) / (Kn * Kn));
            }
            break;
        }

        case bell:
        {
            // Above sqrt 3, w = sqrt(P^2 - 2): at 12 dB, P is about 3.98 and w about 3.72.
            // Numerator and denominator widths swap between boost and cut, so a cut is the exact
            // inverse of the same boost, peaking at P or 1/P.
            const float P = tenToThe (absG, 20.0f);
            const float w = P <= kBellWideningGain ? 1.0f : std::sqrt (P * P - 2.0f);
            const float h = w / (2.0f * q);
            const float hn = G >= 0.0f ? h : h / P;
            const float hd = G >= 0.0f ? h / P : h;
            const float D = 1.0f + 2.0f * hd * K + K2;
            b0 = (1.0f + 2.0f * hn * K + K2) / D;
            b1 = 2.0f * (K2 - 1.0f) / D;
            b2 = (1.0f - 2.0f * hn * K + K2) / D;
            fb1 = -2.0f * (K2 - 1.0f) / D;
            fb2 = -(1.0f - 2.0f * hd * K + K2) / D;
            break;
        }

        case lowShelfCentred:
        {
            // A is the fourth root of the linear gain, so the corners sit a factor A either side
            // of the set frequency and the DC gain is (KA / (K/A))^2 = A^4, the full gain, with
            // unity at Nyquist.
            const float A = tenToThe (absG, 80.0f);
            if (G >= 0.0f)
                setShelf (K * A, K / A, 1.0f);
            else
                setShelf (K / A, K * A, 1.0f);
            break;
        }

        case pass:
        default:
            break;
    }
}
