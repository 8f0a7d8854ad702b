#pragma once

#include <cstdint>

// One first- or second-order filter section of the bus plug-in, with its design values and their
// smoothing. The owning module keeps the per-channel state pair and blends with wet/dry itself.
struct BiquadSection
{
    enum Type : std::int32_t
    {
        pass = 0,
        lowPass1 = 1,
        lowPass2 = 2,
        highPass1 = 3,
        highPass2 = 4,
        lowShelfAbove = 5,
        lowShelfBelow = 6,
        highShelfBelow = 7,
        highShelfAbove = 8,
        bell = 9,
        bandPass = 10,
        lowShelfCentred = 11,
        notch = 12
    };

    // Sets a design with equal targets and current values, fully dry, coefficients cleared; the
    // owner then calls design once.
    void reset (std::int32_t newType, float gainDb, float frequencyHz, float newQ, float newDamping,
                float newInverseSampleRate) noexcept;

    // Takes one smoothing step of gain, frequency and Q toward their targets, then recomputes the
    // coefficients. Called at control rate only.
    void design() noexcept;

    // Transposed direct form II with the channel's state pair. Sample is a float or a vector of
    // floats (several channels at once, lane by lane).
    template <typename Sample>
    Sample processSample (Sample x, Sample& s1, Sample& s2) const noexcept
    {
        const Sample y = b0 * x + s1;
        s1 = (b1 * x + fb1 * y) + s2;
        s2 = b2 * x + fb2 * y;
        return y;
    }

    std::int32_t type = pass;
    float targetGain = 0.0f; // dB
    float gain = 0.0f;       // dB
    float targetFrequency = 1000.0f;
    float frequency = 1000.0f;
    float targetQ = 1.0f;
    float q = 1.0f;
    // Pass filters want it negative (Butterworth at -sqrt2), shelves positive.
    float damping = -1.41421354f;
    float inverseSampleRate = 1.0f / 44100.0f;
    float wet = 0.0f;
    float targetWet = 0.0f;
    float dry = 1.0f;
    float targetDry = 1.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    // Feedback coefficients with the sign under which they are added (-a1, -a2).
    float fb1 = 0.0f, fb2 = 0.0f;
};
