#include "BusTestSupport.h"
#include "Equalizer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

using namespace BusTest;

namespace
{
constexpr double kRate = 48000.0;

// An equaliser on its own parameter tree, so that runs can be compared side by side.
struct Rig
{
    ParameterHost host{&Equalizer::addParameters};
    Equalizer equalizer{host.tree};

    explicit Rig (double rate = kRate) { equalizer.prepare (rate, 512); }
};

Signal noise (int numSamples, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    Signal s ((size_t) numSamples);
    for (auto& x : s)
        x = uniform (random);
    return s;
}

float maxDifference (const Signal& a, const Signal& b, size_t from, size_t to)
{
    float d = 0.0f;
    for (size_t i = from; i < to; ++i)
        d = std::max (d, std::abs (a[i] - b[i]));
    return d;
}
} // namespace

TEST (Equalizer, IsTransparentAtZeroDecibelsFromTheFirstSample)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        SCOPED_TRACE (rate);
        Rig rig (rate);
        const auto input = noise ((int) rate);
        const auto output = run (rig.equalizer, input);
        EXPECT_LT (maxDifference (input, output, 0, input.size()), 2e-6f);
    }
}

TEST (Equalizer, EachBandActsWhereItShould)
{
    struct Case
    {
        const char* what;
        const char* id;
        float value;
        double probeHz, expectedDb, toleranceDb;
    };

    const Case cases[] = {
        {"hi boost, top", Equalizer::hiGainId, 9.0f, 20000.0, 8.7, 0.3},
        {"hi boost, lows untouched", Equalizer::hiGainId, 9.0f, 100.0, 0.0, 0.05},
        {"hi cut, top", Equalizer::hiGainId, -9.0f, 20000.0, -8.7, 0.3},
        {"mid boost at 800 Hz", Equalizer::midGainId, 9.0f, 800.0, 9.0, 0.02},
        {"mid cut at 800 Hz", Equalizer::midGainId, -9.0f, 800.0, -9.0, 0.02},
        {"mid boost, lows untouched", Equalizer::midGainId, 9.0f, 20.0, 0.0, 0.1},
        {"low boost, bottom", Equalizer::lowGainId, 9.0f, 20.0, 8.9, 0.1},
        {"low cut, bottom", Equalizer::lowGainId, -9.0f, 20.0, -8.9, 0.1},
        {"low boost, top untouched", Equalizer::lowGainId, 9.0f, 10000.0, 0.0, 0.05},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        rig.host.set (c.id, c.value);
        const auto input = sine (c.probeHz, kRate, 72000, 0.25f);
        const auto output = run (rig.equalizer, input);

        const double gainDb = toDb (toneAmplitude (output, c.probeHz, kRate, 48000, 72000) / 0.25);
        EXPECT_NEAR (gainDb, c.expectedDb, c.toleranceDb);
    }
}

TEST (Equalizer, HiFrequencyMovesTheShelf)
{
    // With the hi band at +9 dB, 5 kHz sits on the shelf at 900 Hz and below it at 13 kHz.
    double gainDb[2];
    int k = 0;

    for (const float hz : {900.0f, 13000.0f})
    {
        Rig rig;
        rig.host.set (Equalizer::hiGainId, 9.0f);
        rig.host.set (Equalizer::hiFreqId, hz);
        const auto output = run (rig.equalizer, sine (5000.0, kRate, 72000, 0.25f));
        gainDb[k++] = toDb (toneAmplitude (output, 5000.0, kRate, 48000, 72000) / 0.25);
    }

    EXPECT_GT (gainDb[0], 8.0);
    EXPECT_LT (gainDb[1], 1.5);
}

TEST (Equalizer, ChangesGlideInsteadOfStepping)
{
    using Action = std::function<void (Rig&)>;

    struct Case
    {
        const char* what;
        Action before, change;
        float firstTickLimit; // largest part of the final change the first control period may show
    };

    const auto boosted = [] (Rig& r)
    {
        r.host.set (Equalizer::hiGainId, 9.0f);
        r.host.set (Equalizer::midGainId, 9.0f);
        r.host.set (Equalizer::lowGainId, -9.0f);
    };

    const Case cases[] = {
        {"bypass fades the bands out", boosted, [] (Rig& r) { r.equalizer.bypassed = true; }, 0.07f},
        {"leaving bypass fades them back in",
         [boosted] (Rig& r)
         {
             boosted (r);
             r.equalizer.bypassed = true;
         },
         [] (Rig& r) { r.equalizer.bypassed = false; }, 0.07f},
        {"a 9 dB gain change", [] (Rig&) {}, [] (Rig& r) { r.host.set (Equalizer::hiGainId, 9.0f); }, 0.1f},
        {"hi frequency from 900 Hz to 13 kHz",
         [] (Rig& r)
         {
             r.host.set (Equalizer::hiGainId, 9.0f);
             r.host.set (Equalizer::hiFreqId, 900.0f);
         },
         [] (Rig& r) { r.host.set (Equalizer::hiFreqId, 13000.0f); }, 0.4f},
    };

    const auto input = sine (100.0, kRate, 120000, 0.3f) + sine (800.0, kRate, 120000, 0.3f) +
                       sine (6000.0, kRate, 120000, 0.3f);
    const size_t changeAt = 48000; // a block start and a control tick
    const size_t end = input.size();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig unchanged, changed, alwaysNew;
        for (auto* rig : {&unchanged, &changed, &alwaysNew})
            c.before (*rig);
        c.change (alwaysNew);

        const auto a = run (unchanged.equalizer, input, 480);
        const auto c1 = run ([&] (juce::AudioBuffer<float>& b) { changed.equalizer.process (b); },
                             Signal (input.begin(), input.begin() + (long) changeAt), 480);
        c.change (changed);
        const auto c2 = run ([&] (juce::AudioBuffer<float>& b) { changed.equalizer.process (b); },
                             Signal (input.begin() + (long) changeAt, input.end()), 480);
        const auto b = concat ({c1, c2});
        const auto n = run (alwaysNew.equalizer, input, 480);

        const float finalChange = maxDifference (a, n, end - 12000, end);
        ASSERT_GT (finalChange, 0.05f);
        EXPECT_LT (maxDifference (a, b, changeAt, changeAt + 64), c.firstTickLimit * finalChange);
        // Within a hair of the new setting after 194 redesign ticks and more.
        EXPECT_LT (maxDifference (b, n, end - 12000, end), 1e-3f * finalChange);
    }
}

TEST (Equalizer, ABypassChangeRestartsTheRedesign)
{
    // 300 control ticks after a change of every gain, each band has settled to within a hair of its
    // target and is redesigned only every 32nd tick. A bypass toggle too short for the blend to
    // move (one sample between two ticks, on and off again) restarts every band's countdown: the
    // bands are redesigned at each tick again and close the remaining hair from the next tick on.
    const auto input = sine (100.0, kRate, 48000, 0.3f) + sine (800.0, kRate, 48000, 0.3f) +
                       sine (6000.0, kRate, 48000, 0.3f);
    const size_t toggleAt = 300 * 64 + 1, nextTick = 301 * 64;

    Rig toggled, untouched;
    for (auto* rig : {&toggled, &untouched})
    {
        rig->host.set (Equalizer::hiGainId, 9.0f);
        rig->host.set (Equalizer::midGainId, -9.0f);
        rig->host.set (Equalizer::lowGainId, 9.0f);
    }

    const auto part = [&] (Rig& rig, size_t from, size_t to)
    { return run (rig.equalizer, Signal (input.begin() + (long) from, input.begin() + (long) to)); };

    const auto before = part (toggled, 0, toggleAt);
    toggled.equalizer.bypassed = true;
    const auto during = part (toggled, toggleAt, toggleAt + 1);
    toggled.equalizer.bypassed = false;
    const auto withToggle = concat ({before, during, part (toggled, toggleAt + 1, input.size())});
    const auto withoutToggle = run (untouched.equalizer, input);

    EXPECT_EQ (maxDifference (withToggle, withoutToggle, 0, nextTick), 0.0f) << "the blend moved";
    EXPECT_GT (maxDifference (withToggle, withoutToggle, nextTick, nextTick + 64), 0.0f)
        << "no redesign at the tick after the toggle";
}

TEST (Equalizer, ControlTicksFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        size_t period;
    };

    const Case cases[] = {{48000, 64}, {64000, 64}, {64001, 128}, {88200, 128}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Rig rig (c.rate);
        rig.host.set (Equalizer::lowGainId, 9.0f);
        const int settle = (int) (2.0 * c.rate) / (int) c.period * (int) c.period;
        run (rig.equalizer, constant (0.5f, settle));

        // At DC the low shelf is a plain gain, so the fade to dry moves only at control ticks.
        rig.equalizer.bypassed = true;
        const auto output = run (rig.equalizer, constant (0.5f, 10 * (int) c.period));
        const auto moves = changes (output, 1, 1e-4f);
        EXPECT_GE (moves.size(), 9u);
        for (const auto at : moves)
            EXPECT_EQ (at % c.period, 0u) << "sample " << at;
    }
}
