/*
 * Tests the vocal filters module through a test host. Each test builds fresh FiltersFixture
 * objects, which prepare the module at a chosen rate with 512-sample blocks. It then sets
 * parameters through the host, runs a signal with VocalTest::run and compares the output, so no
 * module state carries from one test to the next. The checks cover parameter registration and text
 * conversion, the first control period after prepare, and settled gains against analogue
 * prototypes. They also cover step-free switching, channel layouts, empty blocks, low sample rates
 * and a non-positive rate.
 */
#include "ModuleHost.h"
#include "vocal/Filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace
{
using VocalTest::Bound;

// The default fixture rate; second is one second of samples at that rate and is used to cut the
// switching signal into settle and measure parts.
constexpr double rate = 48000.0;
constexpr int second = 48000;

// The base supplies the module and its host; the constructor prepares the module, which must
// happen before any parameter is set or any block is run.
struct FiltersFixture : Bound<zolvaFilters::Filters>
{
    explicit FiltersFixture (double sampleRate = rate) { module.prepare (sampleRate, 512); }

    // Runs one channel and returns channel 0, in blocks no longer than the 512 given to prepare.
    std::vector<float> runMono (const std::vector<float>& signal, int blockLength = 512)
    {
        return VocalTest::run (module, {signal}, blockLength)[0];
    }
};

// Host order matters: the parameter index here is the position a host sees, so reordering the
// module's parameters fails this test.
TEST (VocalFilters, AddsFourParametersInHostOrder)
{
    FiltersFixture f;
    const auto& parameters = f.host.getParameters();
    ASSERT_EQ (parameters.size(), 4);

    struct Expected
    {
        const char* id;
        const char* name;
        float defaultValue;
        bool isBoolean;
    };
    const Expected expected[] = {{"highpass_filter_freq", "High-Pass Filter Frequency", 0.0f, false},
                                 {"highpass_filter_bump", "High-Pass Filter Bump", 0.0f, true},
                                 {"lowpass_filter_freq", "Low-Pass Filter Frequency", 1.0f, false},
                                 {"high_boost", "Bright Boost", 0.0f, true}};

    for (size_t i = 0; i < 4; ++i)
    {
        // The ASSERT stops the test before a failed cast could be dereferenced below.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), expected[i].id);
        EXPECT_EQ (p->getName (100), expected[i].name);
        EXPECT_EQ (p->getDefaultValue(), expected[i].defaultValue) << expected[i].id;
        EXPECT_EQ (p->isBoolean(), expected[i].isBoolean) << expected[i].id;
        EXPECT_TRUE (p->isAutomatable());
        // Only the continuous corner controls carry a unit; the two switches have an empty label.
        EXPECT_EQ (p->getLabel(), expected[i].isBoolean ? "" : "Hz");
    }

    // The two switches read On and Off at their ends.
    EXPECT_EQ (f.host.parameter ("high_boost").getText (1.0f, 0), "On");
    EXPECT_EQ (f.host.parameter ("highpass_filter_bump").getText (0.0f, 0), "Off");
}

// The corner controls read in Hz through their tables: whole hertz below 1 kHz, one decimal in
// kilohertz from 1 kHz, and "1kHz" for the readings just short of 1000 Hz that round up to it.
struct TextCase
{
    const char* id;
    float position;
    const char* text;
};

// Lets gtest print a case readably when a parameterised test fails.
std::ostream& operator<< (std::ostream& os, const TextCase& c)
{
    return os << c.id << " at " << c.position;
}

class VocalFilterTexts : public testing::TestWithParam<TextCase>
{
};

TEST_P (VocalFilterTexts, ShowsThePanelReading)
{
    const auto c = GetParam();
    FiltersFixture f;
    EXPECT_EQ (f.host.parameter (c.id).getText (c.position, 0), c.text) << c.id << " at " << c.position;
}

// 0.791735 sits just short of 1 kHz and rounds up to the whole-hertz form "1kHz", while 0.8 is
// past it and takes the one-decimal form "1.0kHz".
INSTANTIATE_TEST_SUITE_P (Readings, VocalFilterTexts,
                          testing::Values (TextCase{"highpass_filter_freq", 0.0f, "25Hz"},
                                           TextCase{"highpass_filter_freq", 0.05f, "27Hz"},
                                           TextCase{"highpass_filter_freq", 0.4f, "126Hz"},
                                           TextCase{"highpass_filter_freq", 0.791735f, "1kHz"},
                                           TextCase{"highpass_filter_freq", 0.8f, "1.0kHz"},
                                           TextCase{"highpass_filter_freq", 0.9f, "1.8kHz"},
                                           TextCase{"highpass_filter_freq", 1.0f, "3.2kHz"},
                                           TextCase{"lowpass_filter_freq", 0.0f, "170Hz"},
                                           TextCase{"lowpass_filter_freq", 0.65f, "3.2kHz"},
                                           TextCase{"lowpass_filter_freq", 1.0f, "18.5kHz"}));

struct ParseCase
{
    const char* id;
    const char* text;
    float position;
};

std::ostream& operator<< (std::ostream& os, const ParseCase& c)
{
    return os << c.id << " \"" << c.text << "\"";
}

class VocalFilterParsing : public testing::TestWithParam<ParseCase>
{
};

TEST_P (VocalFilterParsing, TurnsTypedFrequenciesIntoPositions)
{
    const auto c = GetParam();
    FiltersFixture f;
    EXPECT_NEAR (f.host.parameter (c.id).getValueForText (c.text), c.position, 1e-5f)
        << c.id << ": " << c.text;
}

// The three spellings of 1800 Hz land on one position, so the unit, the k suffix and the space are
// all optional. Typed values outside a table clamp to 0 or 1.
INSTANTIATE_TEST_SUITE_P (Texts, VocalFilterParsing,
                          testing::Values (ParseCase{"highpass_filter_freq", "1.8k", 0.8998824f},
                                           ParseCase{"highpass_filter_freq", "1.8kHz", 0.8998824f},
                                           ParseCase{"highpass_filter_freq", "1800 Hz", 0.8998824f},
                                           ParseCase{"highpass_filter_freq", "126Hz", 0.4f},
                                           ParseCase{"highpass_filter_freq", "25Hz", 0.0f},
                                           ParseCase{"highpass_filter_freq", "10Hz", 0.0f}, // below the table
                                           ParseCase{"highpass_filter_freq", "5kHz", 1.0f}, // above it
                                           ParseCase{"lowpass_filter_freq", "18476Hz", 1.0f},
                                           ParseCase{"lowpass_filter_freq", "1.43kHz", 0.5f}));

// Right after prepare every section is still undesigned (its wet path silent) and the first control
// tick has moved the high-pass and low-pass dry gains to 0.95: the first control period passes
// 0.9025 times the input, then the filters take over.
class VocalFiltersStart : public testing::TestWithParam<std::pair<double, int>>
{
};

// tickLength is the control period in samples, 64 at 48 kHz and 128 at 96 kHz, the same duration
// at both rates. 0.9025 is 0.95 times 0.95, the two dry gains in series.
TEST_P (VocalFiltersStart, FirstControlPeriodPassesTheInputAtTwoDryGains)
{
    const auto [sampleRate, tickLength] = GetParam();
    FiltersFixture f (sampleRate);
    // Two control periods of a 0.7 sine: the first checks the pure dry pass, the second shows the
    // designed filters acting.
    const auto in = VocalTest::sine (440.0, sampleRate, 2 * tickLength, 0.7f);
    const auto out = f.runMono (in);

    for (int n = 0; n < tickLength; ++n)
        EXPECT_NEAR (out[(size_t) n], in[(size_t) n] * 0.9025f, 1e-6f) << n;

    // Any sample off the dry-only value by more than 1e-3 shows that the wet paths have come in.
    double deviation = 0.0;
    for (int n = tickLength; n < 2 * tickLength; ++n)
        deviation = std::max (deviation, std::abs (out[(size_t) n] - in[(size_t) n] * 0.9025));
    EXPECT_GT (deviation, 1e-3) << "the second control period must differ";
}

INSTANTIATE_TEST_SUITE_P (Rates, VocalFiltersStart,
                          testing::Values (std::make_pair (48000.0, 64), std::make_pair (96000.0, 128)));

// Settled responses against the filters' analogue prototypes at their documented corners: a
// high-pass with Q 1 (Q 2 with Bump) from 31.6 Hz to 4081 Hz, a shelf of (1 - g) / g above 474.6 Hz
// with g = 0.305, and a low-pass with Q 0.98953 from 133 Hz to 17184 Hz. The bilinear designs are
// prewarped at the corner, so a digital frequency f sees the prototype at tan (pi f / fs) /
// tan (pi fc / fs) times the corner.
struct ResponseCase
{
    float highpass;
    bool bump;
    float lowpass;
    bool bright;
    double frequency;
    double sampleRate;
};

std::ostream& operator<< (std::ostream& os, const ResponseCase& c)
{
    return os << "high-pass " << c.highpass << (c.bump ? " with Bump" : "") << ", low-pass " << c.lowpass
              << (c.bright ? ", Bright Boost" : "") << ", " << c.frequency << " Hz at " << c.sampleRate
              << " Hz";
}

// Builds the product of the analogue prototypes at the test frequency. At the corner itself s is
// j, and a high-pass term gives j squared over (j squared + j / Q + 1), which is jQ with magnitude
// Q. So Q 1 reads 0 dB and Q 2 reads +6.02 dB.
double expectedGainDb (const ResponseCase& c)
{
    // Prewarped normalised frequency: j times tan (pi f / fs) over tan (pi fc / fs), exactly j at
    // f = fc.
    auto normalised = [&] (double corner)
    {
        const double pi = juce::MathConstants<double>::pi;
        return std::complex<double> (0.0, std::tan (pi * c.frequency / c.sampleRate) /
                                              std::tan (pi * corner / c.sampleRate));
    };

    // Any non-zero position takes the closed corner, so the cases give only 0 or 1 for either
    // control.
    const double highpassCorner = c.highpass == 0.0f ? 31.585 : 4080.9;
    const double lowpassCorner = c.lowpass == 0.0f ? 132.99 : 17183.7;
    const double highpassQ = c.bump ? 2.0 : 1.0;
    const double lowpassQ = 0.98953;
    const double g = 0.305;

    const auto sh = normalised (highpassCorner);
    const auto sl = normalised (lowpassCorner);
    // Shelf term: it is 1 far below 474.56 Hz, and far above it tends to (1 - 0.305) / 0.305,
    // about 2.28, or +7.2 dB.
    const auto sb = normalised (474.56);

    std::complex<double> h = sh * sh / (sh * sh + sh / highpassQ + 1.0);
    // At its own corner the low-pass term has magnitude Q, 0.98953, about -0.09 dB.
    h *= 1.0 / (sl * sl + sl / lowpassQ + 1.0);
    if (c.bright)
        h *= (1.0 + (1.0 - g) * sb) / (1.0 + g * sb);

    return 20.0 * std::log10 (std::abs (h));
}

class VocalFilterResponse : public testing::TestWithParam<ResponseCase>
{
};

// Sets all four controls, runs two seconds of a 0.25 sine and measures the level over the last
// whole periods. The first second lets the filters and their glides settle.
TEST_P (VocalFilterResponse, MatchesTheAnaloguePrototypes)
{
    const auto c = GetParam();
    FiltersFixture f (c.sampleRate);
    f.host.set ("highpass_filter_freq", c.highpass);
    f.host.set ("highpass_filter_bump", c.bump ? 1.0f : 0.0f);
    f.host.set ("lowpass_filter_freq", c.lowpass);
    f.host.set ("high_boost", c.bright ? 1.0f : 0.0f);

    const int length = static_cast<int> (c.sampleRate) * 2;
    const auto out = f.runMono (VocalTest::sine (c.frequency, c.sampleRate, length, 0.25f));
    // The last second, cut to whole periods so that the correlation sees no partial cycle.
    const double period = c.sampleRate / c.frequency;
    // Example: 31.585 Hz at 48 kHz has a period of about 1519.7 samples. Floor (48000 / 1519.7)
    // gives 31 periods, so the window is round (31 × 1519.7), 47111 samples.
    const int window = static_cast<int> (std::round (std::floor (c.sampleRate / period) * period));
    const double measured =
        20.0 *
        std::log10 (VocalTest::amplitudeAt (out, length - window, window, c.frequency, c.sampleRate) / 0.25);

    // Measured and predicted gains must agree within 0.05 dB.
    EXPECT_NEAR (measured, expectedGainDb (c), 0.05) << c;
}

INSTANTIATE_TEST_SUITE_P (
    EndsOfTravel, VocalFilterResponse,
    testing::Values (ResponseCase{0, false, 1, false, 1000.0, rate}, // open: flat
                     ResponseCase{0, false, 1, false, 31.585, rate}, // high-pass corner, Q 1
                     ResponseCase{0, true, 1, false, 31.585, rate},  // Bump: Q 2, +6 dB
                     ResponseCase{0, false, 1, false, 8.0, rate},    // two octaves below
                     ResponseCase{1, false, 1, false, 4080.9, rate}, // closed high-pass corner
                     ResponseCase{1, true, 1, false, 4080.9, rate},
                     ResponseCase{1, false, 1, false, 500.0, rate},      // three octaves below
                     ResponseCase{0, false, 0, false, 132.99, rate},     // closed low-pass corner
                     ResponseCase{0, false, 0, false, 1064.0, rate},     // three octaves above
                     ResponseCase{0, false, 1, false, 17183.7, rate},    // open low-pass corner
                     ResponseCase{0, false, 1, false, 17183.7, 44100.0}, // ... still below Nyquist
                     ResponseCase{0, false, 1, true, 100.0, rate},       // shelf: flat below
                     ResponseCase{0, false, 1, true, 474.56, rate},      // ... its corner
                     ResponseCase{0, false, 1, true, 8000.0, rate}));    // ... +7 dB above

// Bypass and Bright Boost cross-fade wet and dry over the control ticks, 5 % of the way per tick, and
// Bump reaches the high-pass through its gliding damping: none of them steps the output.
struct SwitchCase
{
    const char* name;
    double frequency;
    // before and after each configure a fixture. A case compares the output of a fixture switched
    // from one setting to the other against fixtures settled in each.
    std::function<void (FiltersFixture&)> before, after;
};

std::ostream& operator<< (std::ostream& os, const SwitchCase& c)
{
    return os << c.name;
}

class VocalFilterSwitching : public testing::TestWithParam<SwitchCase>
{
};

// hardStep is the largest gap between the two settled outputs, the jump an instant switch could
// make. ownSlope is the largest sample-to-sample change either settled output makes by itself.
// excess is how far the switched output's steps go beyond that, and it must stay under 6 % of
// hardStep.
TEST_P (VocalFilterSwitching, BlendsEveryChangeInWithoutAStep)
{
    const auto& c = GetParam();
    // Three seconds: two to settle all three fixtures, one as the compared window.
    const auto signal = VocalTest::sine (c.frequency, rate, 3 * second, 0.5f);
    const std::vector<float> settle (signal.begin(), signal.begin() + 2 * second);
    const std::vector<float> window (signal.begin() + 2 * second, signal.end());

    // Settled in the old and the new setting, and switched from one to the other.
    FiltersFixture oldSetting, newSetting, switched;
    c.before (oldSetting);
    c.after (newSetting);
    // The switched fixture starts in the old setting and is moved to the new one only after
    // settling, so the change falls at the start of the window.
    c.before (switched);
    oldSetting.runMono (settle);
    newSetting.runMono (settle);
    switched.runMono (settle);
    c.after (switched);

    const auto a = oldSetting.runMono (window);
    const auto b = newSetting.runMono (window);
    const auto s = switched.runMono (window);

    double hardStep = 0.0, ownSlope = 0.0, excess = 0.0;
    for (size_t n = 1; n < window.size(); ++n)
    {
        hardStep = std::max (hardStep, (double) std::abs (b[n] - a[n]));
        ownSlope =
            std::max ({ownSlope, (double) std::abs (a[n] - a[n - 1]), (double) std::abs (b[n] - b[n - 1])});
    }
    for (size_t n = 1; n < window.size(); ++n)
        excess = std::max (excess, std::abs (s[n] - s[n - 1]) - ownSlope);

    // Guards against cases where both settings sound alike; then any output would pass the blend
    // check.
    ASSERT_GT (hardStep, 3.0 * ownSlope) << c.name << ": the settings must differ for this to show anything";
    EXPECT_LT (excess, 0.06 * hardStep) << c.name;

    double remaining = 0.0;
    // The last 4800 samples, a tenth of a second at 48 kHz, must already match the new setting
    // within 1 % of hardStep.
    for (size_t n = window.size() - 4800; n < window.size(); ++n)
        remaining = std::max (remaining, (double) std::abs (s[n] - b[n]));
    EXPECT_LT (remaining, 0.01 * hardStep) << c.name << ": the change must be complete after a second";
}

// Bypass is set on the module directly, not through a host parameter.
void bypass (FiltersFixture& f)
{
    f.module.bypassed = true;
}
void active (FiltersFixture& f)
{
    f.module.bypassed = false;
}

// The bypass cases close the high-pass fully, so a 60 Hz tone is cut hard and bypassing changes it
// a lot. Bump uses 40 Hz, near the open high-pass corner, where the change of Q shows. Names are
// built from the index because gtest test names must not contain spaces.
INSTANTIATE_TEST_SUITE_P (
    Changes, VocalFilterSwitching,
    testing::Values (
        SwitchCase{"bypass on", 60.0, [] (auto& f) { f.host.set ("highpass_filter_freq", 1.0f); },
                   [] (auto& f)
                   {
                       f.host.set ("highpass_filter_freq", 1.0f);
                       bypass (f);
                   }},
        SwitchCase{"bypass off", 60.0,
                   [] (auto& f)
                   {
                       f.host.set ("highpass_filter_freq", 1.0f);
                       bypass (f);
                   },
                   [] (auto& f)
                   {
                       f.host.set ("highpass_filter_freq", 1.0f);
                       active (f);
                   }},
        SwitchCase{"Bright Boost on", 60.0, [] (auto&) {}, [] (auto& f) { f.host.set ("high_boost", 1.0f); }},
        SwitchCase{"Bump on", 40.0, [] (auto&) {},
                   [] (auto& f) { f.host.set ("highpass_filter_bump", 1.0f); }}),
    [] (const auto& testInfo) { return std::string ("case") + std::to_string (testInfo.index); });

// 90 Hz and 7 kHz on the two sides, with the high-pass at 0.6, give very different outputs. Exact
// equality with separate mono runs therefore shows no state is shared between channels.
TEST (VocalFilters, MonoAndWiderBuffersWriteOnlyChannelZero)
{
    // A stereo pair is filtered with one state set per channel; any other layout filters channel 0
    // alone and leaves the rest untouched.
    const auto left = VocalTest::sine (90.0, rate, 4096, 0.5f);
    const auto right = VocalTest::sine (7000.0, rate, 4096, 0.5f);

    auto configure = [] (FiltersFixture& f) { f.host.set ("highpass_filter_freq", 0.6f); };

    FiltersFixture mono;
    configure (mono);
    const auto leftAlone = VocalTest::run (mono.module, {left}, 256)[0];

    FiltersFixture monoRight;
    configure (monoRight);
    const auto rightAlone = VocalTest::run (monoRight.module, {right}, 256)[0];

    FiltersFixture stereo;
    configure (stereo);
    const auto pair = VocalTest::run (stereo.module, {left, right}, 256);
    EXPECT_EQ (pair[0], leftAlone);
    EXPECT_EQ (pair[1], rightAlone);

    FiltersFixture wide;
    configure (wide);
    const auto three = VocalTest::run (wide.module, {left, right, right}, 256);
    EXPECT_EQ (three[0], leftAlone);
    // In a three-channel buffer channels 1 and 2 come back equal to their input.
    EXPECT_EQ (three[1], right);
    EXPECT_EQ (three[2], right);
}

// Processing a buffer with no channels must not advance the control ticks. The fixture that saw it
// must then match a fresh one sample for sample.
TEST (VocalFilters, IgnoresABlockWithoutChannels)
{
    FiltersFixture f, reference;
    juce::AudioBuffer<float> empty (0, 512);
    f.module.process (empty);

    const auto signal = VocalTest::sine (300.0, rate, 4096);
    EXPECT_EQ (f.runMono (signal), reference.runMono (signal)) << "the ticks must not have moved on";
}

// Nyquist at 8, 22.05 and 32 kHz is 4, 11.025 and 16 kHz, all below the open corner. Two seconds
// of seeded uniform noise with Bright Boost on must stay finite and peak below 4.
TEST (VocalFilters, OpenLowPassStaysStableAtLowSampleRates)
{
    // Above about 34.4 kHz the open low-pass corner (17.2 kHz) is below Nyquist; below it the corner
    // is held under Nyquist so that the section stays stable.
    for (double sampleRate : {8000.0, 22050.0, 32000.0})
    {
        FiltersFixture f (sampleRate);
        f.host.set ("high_boost", 1.0f);

        std::vector<float> noise (static_cast<size_t> (sampleRate) * 2);
        std::mt19937 random (3);
        std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
        for (auto& x : noise)
            x = uniform (random);

        const auto out = f.runMono (noise);
        float peak = 0.0f;
        for (float y : out)
            peak = std::max (peak, std::abs (y));

        EXPECT_TRUE (std::isfinite (peak)) << sampleRate;
        EXPECT_LT (peak, 4.0f) << sampleRate;
    }
}

// A fixture prepared at 0 Hz must track one prepared at 44100 Hz within 1e-6 on every sample, with
// the low-pass at 0.3 so a 1 kHz tone is shaped.
TEST (VocalFilters, NonPositiveSampleRateActsAs44100)
{
    FiltersFixture zero (0.0), reference (44100.0);
    for (auto* f : {&zero, &reference})
        f->host.set ("lowpass_filter_freq", 0.3f);

    const auto in = VocalTest::sine (1000.0, 44100.0, 8192, 0.5f);
    const auto a = zero.runMono (in);
    const auto b = reference.runMono (in);

    for (size_t n = 0; n < in.size(); ++n)
        ASSERT_NEAR (a[n], b[n], 1e-6f) << n;
}

} // namespace
