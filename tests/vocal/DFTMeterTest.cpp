/*
 * Checks DFTMeter's band grid, per-band sine levels, channel modes, frame length per sample rate,
 * 512-row ring, readiness states, ignored blocks, kernel agreement with a plain reference, and
 * cross-thread row reads. The helpers feed each test: noise builds repeatable signals, push cuts
 * channel vectors into blocks for process, latest copies the newest row or returns empty, and
 * RingProbe turns row pointers into ring indices. RingProbe must be built before any other push,
 * since it takes the row closed by its own first sample as row 0.
 */
#include "ModuleHost.h"
#include "PlainDFTMeter.h"
#include "vocal/DFTMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace Tessark
{
// Lets test names say which code path ran.
void PrintTo (DemodulatorBank::Kernel kernel, std::ostream* os)
{
    *os << (kernel == DemodulatorBank::Kernel::portable ? "portable" : "avx2");
}
} // namespace Tessark

namespace
{
using Tessark::DFTMeter;
using Kernel = Tessark::DemodulatorBank::Kernel;

constexpr double rate = 48000.0;

// Pushes channels (one vector each) in blocks of the given length.
void push (DFTMeter& meter, std::vector<std::vector<float>> channels, int blockLength = 512)
{
    // Every channel is taken to be as long as the first. The channels arrive by value, so the
    // buffer points into these copies and the caller's vectors are never written; e.g. 1000
    // samples in 512-sample blocks go in as 512 then 488.
    const int length = static_cast<int> (channels[0].size());

    for (int start = 0; start < length; start += blockLength)
    {
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back (channel.data() + start);

        const juce::AudioBuffer<float> block (pointers.data(), static_cast<int> (pointers.size()),
                                              std::min (blockLength, length - start));
        meter.process (block);
    }
}

// A fixed mt19937 seed gives the same samples on every run, so two meters fed with equal seeds see
// identical input; tests that need different signals pass different seeds.
std::vector<float> noise (int length, float amplitude = 0.1f, unsigned seed = 1)
{
    std::vector<float> signal (static_cast<size_t> (length));
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-amplitude, amplitude);
    for (auto& x : signal)
        x = uniform (random);
    return signal;
}

// An empty vector stands for "no row handed out", which the meter signals with a zero-channel
// buffer.
std::vector<float> latest (const DFTMeter& meter)
{
    const auto row = meter.getLatestRow();
    if (row.getNumChannels() == 0)
        return {};
    return {row.getReadPointer (0), row.getReadPointer (0) + row.getNumSamples()};
}

// Finds the ring's row 0 (the newest row right after the first sample) so that later rows can be
// told apart by their position.
struct RingProbe
{
    // The first row closes right after the first sample, so pushing one sample yields row 0 and
    // its pointer becomes the base for every later index.
    explicit RingProbe (DFTMeter& m, double sampleRate)
        : meter (m)
    {
        meter.prepare (sampleRate);
        push (meter, {noise (1)});
        rowZero = meter.getLatestRow().getReadPointer (0);
    }

    int newestRow() const
    {
        const auto row = meter.getLatestRow();
        if (row.getNumChannels() == 0)
            return -1;
        // Rows lie back to back, getNumBands floats each, so the pointer offset divided by the
        // band count is the ring index: with 121 bands, an offset of 242 floats is row 2. Returns
        // -1 when no row is handed out.
        return static_cast<int> ((row.getReadPointer (0) - rowZero) / meter.getNumBands());
    }

    DFTMeter& meter;
    const float* rowZero = nullptr;
};

TEST (DFTMeter, GridOfTwelveBandsPerOctaveFrom20HzTo20kHz)
{
    DFTMeter meter (12, 20.0, 20000.0);
    EXPECT_EQ (meter.getNumBands(), 121);
    EXPECT_EQ (meter.getLowFrequency(), 20.0);
    EXPECT_EQ (meter.getHighFrequency(), 20000.0);

    // A low edge of 10 Hz is raised to 20 Hz, and a high edge below the low one ends up at the low
    // edge.
    DFTMeter clamped (12, 10.0, 5.0);
    EXPECT_EQ (clamped.getLowFrequency(), 20.0);
    EXPECT_EQ (clamped.getHighFrequency(), 20.0);

    DFTMeter noBands (0, 20.0, 20000.0);
    // Both counts here fit ten octaves times bands per octave plus one: 12 gives 121 and 1 gives
    // 11.
    EXPECT_EQ (noBands.getNumBands(), 11) << "fewer than one band per octave is taken as one";
}

// A full-scale sine at a band's centre reads 0 dB in that band once the phasor has grown to unit
// length; the neighbours two bands away read the band filters' skirts. Band k is centred on
// 20 * 1000^(k / 120) Hz.
struct SineCase
{
    double frequency;
    int band;
    double expectedDb;
    double tolerance;
};

std::ostream& operator<< (std::ostream& os, const SineCase& c)
{
    return os << c.frequency << " Hz in band " << c.band;
}

class DFTMeterSine : public testing::TestWithParam<SineCase>
{
};

TEST_P (DFTMeterSine, ReadsTheBandLevelAfterThreeSeconds)
{
    const auto c = GetParam();
    DFTMeter meter (12, 20.0, 20000.0);
    meter.setMode (1);
    meter.prepare (rate);
    // Three seconds is 144000 samples at 48 kHz, long enough for the band's phasor to settle.
    push (meter, {VocalTest::sine (c.frequency, rate, 3 * 48000)});

    const auto row = latest (meter);
    ASSERT_EQ (row.size(), 121u);
    EXPECT_NEAR (row[(size_t) c.band], c.expectedDb, c.tolerance) << c.frequency << " Hz in band " << c.band;

    // Only the on-centre cases must also win the row; the skirt cases measure a band next to the
    // peak.
    if (c.expectedDb == 0.0)
    {
        EXPECT_EQ (std::max_element (row.begin(), row.end()) - row.begin(), c.band) << "the peak band";
    }
}

INSTANTIATE_TEST_SUITE_P (Bands, DFTMeterSine,
                          testing::Values (SineCase{1002.374, 68, 0.0, 0.01},
                                           SineCase{1002.374, 70, -16.7, 0.1},
                                           SineCase{1002.374, 66, -18.6, 0.1}, SineCase{20.0, 0, 0.0, 0.01},
                                           SineCase{632.456, 60, 0.0, 0.01},
                                           SineCase{20000.0, 120, 0.0, 0.01}));

// Modes 0 and 1 analyse the plain sum of all channels, so identical channels read 6.02 dB above
// either; mode m >= 2 analyses channel m - 2 alone.
struct ModeCase
{
    int mode;
    bool leftSine, rightSine;
    double expectedDb; // in band 68; below -100 means silence
};

std::ostream& operator<< (std::ostream& os, const ModeCase& c)
{
    return os << "mode " << c.mode << (c.leftSine ? ", left" : "") << (c.rightSine ? ", right" : "");
}

class DFTMeterModes : public testing::TestWithParam<ModeCase>
{
};

TEST_P (DFTMeterModes, AnalysesTheSumOrOneChannel)
{
    const auto c = GetParam();
    DFTMeter meter (12, 20.0, 20000.0);
    meter.setMode (c.mode);
    meter.prepare (rate);

    const auto tone = VocalTest::sine (1002.374, rate, 3 * 48000);
    const std::vector<float> silence (tone.size(), 0.0f);
    // A channel without the tone gets zeros of the same length, so both channels always reach the
    // meter.
    push (meter, {c.leftSine ? tone : silence, c.rightSine ? tone : silence});

    // 6.02 dB is 20·log10(2), the level of two equal sines summed.
    const float level = latest (meter)[68];
    if (c.expectedDb < -100.0)
        EXPECT_LT (level, -100.0f) << "mode " << c.mode;
    else
        EXPECT_NEAR (level, c.expectedDb, 0.02) << "mode " << c.mode;
}

// Mode 3 with the tone only on the left analyses the silent right channel, hence the below -100 dB
// expectation.
INSTANTIATE_TEST_SUITE_P (Modes, DFTMeterModes,
                          testing::Values (ModeCase{1, true, true, 6.02}, ModeCase{0, true, true, 6.02},
                                           ModeCase{1, true, false, 0.0}, ModeCase{2, true, true, 0.0},
                                           ModeCase{2, true, false, 0.0}, ModeCase{3, true, false, -200.0},
                                           ModeCase{3, false, true, 0.0}));

// Rates up to 44.1 kHz are analysed as 44.1 kHz; a frame is 2048 samples up to 64 kHz and 4096
// above. The first row closes right after the first sample.
struct FrameCase
{
    double sampleRate;
    int frameLength;
};

std::ostream& operator<< (std::ostream& os, const FrameCase& c)
{
    return os << c.sampleRate << " Hz";
}

class DFTMeterFrames : public testing::TestWithParam<FrameCase>
{
};

TEST_P (DFTMeterFrames, ClosesARowEveryFrame)
{
    const auto c = GetParam();
    DFTMeter meter (1, 20.0, 20000.0);
    RingProbe ring (meter, c.sampleRate);
    EXPECT_EQ (ring.newestRow(), 0);

    // After the probe's first sample, frameLength - 1 more samples are one short of closing row 1.
    push (meter, {noise (c.frameLength - 1)});
    EXPECT_EQ (ring.newestRow(), 0) << "one sample short of a frame";
    push (meter, {noise (1)});
    EXPECT_EQ (ring.newestRow(), 1);
    // Blocks of 100 do not divide the frame length, so the next row must close inside a block.
    push (meter, {noise (c.frameLength)}, 100);
    EXPECT_EQ (ring.newestRow(), 2);
}

INSTANTIATE_TEST_SUITE_P (Rates, DFTMeterFrames,
                          testing::Values (FrameCase{22050.0, 2048}, FrameCase{44100.0, 2048},
                                           FrameCase{64000.0, 2048}, FrameCase{64001.0, 4096},
                                           FrameCase{96000.0, 4096}));

TEST (DFTMeter, RatesBelow44100AreAnalysedAs44100)
{
    DFTMeter low (12, 20.0, 20000.0), cd (12, 20.0, 20000.0);
    low.prepare (22050.0);
    cd.prepare (44100.0);
    // One sample for row 0 plus five frames; the two meters must produce bit-identical rows.
    const auto signal = noise (5 * 2048 + 1, 0.3f);
    push (low, {signal});
    push (cd, {signal});
    EXPECT_EQ (latest (low), latest (cd));
}

TEST (DFTMeter, RingWrapsAfter512Rows)
{
    DFTMeter meter (1, 20.0, 20000.0);
    RingProbe ring (meter, rate);
    int rowsAfterFirst = 0;

    for (const auto& [rows, newest] :
         std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {511, 511}, {512, 0}, {513, 1}})
    {
        // Each step pushes just the frames still missing, 2048 samples apiece at 48 kHz, in
        // 4096-sample blocks and with a seed per step. Counting the probe's row, rows + 1 rows
        // have closed, so 512 rows after the first wraps the index back to 0.
        push (meter, {noise ((rows - rowsAfterFirst) * 2048, 0.1f, (unsigned) rows)}, 4096);
        rowsAfterFirst = rows;
        EXPECT_EQ (ring.newestRow(), newest) << rows + 1 << " rows written";
    }
}

TEST (DFTMeter, HandsOutNoRowUntilPreparedAndAnalysing)
{
    DFTMeter meter (12, 20.0, 20000.0);
    EXPECT_FALSE (meter.isReady());
    EXPECT_TRUE (latest (meter).empty()) << "constructed";

    meter.prepare (rate);
    EXPECT_TRUE (meter.isReady());
    EXPECT_TRUE (latest (meter).empty()) << "prepared, nothing analysed";

    push (meter, {noise (1)});
    EXPECT_EQ (latest (meter).size(), 121u) << "one sample analysed";

    // Idle hides the row without discarding it: leaving idle hands the same-sized row out again.
    meter.setIdle (true);
    EXPECT_TRUE (meter.isIdle());
    EXPECT_TRUE (latest (meter).empty()) << "idle";
    meter.setIdle (false);
    EXPECT_EQ (latest (meter).size(), 121u);

    meter.release();
    EXPECT_FALSE (meter.isReady());
    EXPECT_TRUE (latest (meter).empty()) << "released";
}

TEST (DFTMeter, IgnoresEmptyIdleAndUnanalysableBlocks)
{
    // Two meters see the same signal; one also gets pushes that must change nothing.
    DFTMeter plain (12, 20.0, 20000.0), disturbed (12, 20.0, 20000.0);
    plain.setMode (2);
    disturbed.setMode (2);
    RingProbe plainRing (plain, rate), disturbedRing (disturbed, rate);

    // Six frames of signal in 1000-sample parts, so the disturbances fall at points that do not
    // line up with frame edges.
    const auto signal = noise (6 * 2048, 0.3f);
    const auto other = noise (3000, 0.5f, 9);

    for (size_t start = 0; start < signal.size(); start += 1000)
    {
        const std::vector<float> part (signal.begin() + (long) start,
                                       signal.begin() + (long) std::min (signal.size(), start + 1000));
        push (plain, {part});
        push (disturbed, {part});

        // A zero-channel block and a zero-length block must both leave the analysis untouched.
        disturbed.process (juce::AudioBuffer<float> (0, 256));
        disturbed.process (juce::AudioBuffer<float> (1, 0));

        disturbed.setIdle (true);
        push (disturbed, {other});
        disturbed.setIdle (false);

        // Mode 2 reads channel 0; switching to mode 3 makes the mono block unanalysable, after
        // which mode 2 is restored.
        disturbed.setMode (3); // channel 1, which a mono block lacks
        push (disturbed, {other});
        disturbed.setMode (2);
    }

    EXPECT_EQ (disturbedRing.newestRow(), plainRing.newestRow());
    EXPECT_EQ (latest (disturbed), latest (plain));
}

TEST (DFTMeter, AfterReleaseRestartsTheRingAtTheStoredRate)
{
    DFTMeter meter (1, 20.0, 20000.0);
    RingProbe ring (meter, 96000.0);
    // At 96 kHz frames are 4096 samples, so three frames after row 0 give row 3.
    push (meter, {noise (3 * 4096)});
    EXPECT_EQ (ring.newestRow(), 3);

    meter.release();
    // No prepare follows release, so the meter restarts on its own at the 96 kHz it kept.
    // newestRow still measures against the pointer recorded before release, so these checks also
    // require the ring to reuse the same memory.
    push (meter, {noise (1)});
    EXPECT_TRUE (meter.isReady());
    EXPECT_EQ (ring.newestRow(), 0) << "a new sequence starts at row 0";
    push (meter, {noise (4095)});
    EXPECT_EQ (ring.newestRow(), 0) << "still 4096-sample frames";
    push (meter, {noise (1)});
    EXPECT_EQ (ring.newestRow(), 1);
}

TEST (DFTMeter, AnalysesBeforeAnyPrepareAt44100)
{
    DFTMeter meter (1, 20.0, 20000.0);
    // The sample for row 0 plus one 2048-sample frame; the result must equal a meter prepared at
    // 44.1 kHz.
    push (meter, {noise (1 + 2048)});
    EXPECT_TRUE (meter.isReady());

    DFTMeter prepared (1, 20.0, 20000.0);
    prepared.prepare (44100.0);
    push (prepared, {noise (1 + 2048)});
    EXPECT_EQ (latest (meter), latest (prepared));
}

// The engine's vectorised band loop against the plain form, on every code path this processor
// supports: phasors and power sums within 1e-9 (relative) after every block, whatever the block
// lengths, and the same rows.
class DFTMeterKernels : public testing::TestWithParam<Kernel>
{
};

TEST_P (DFTMeterKernels, MatchesThePlainFormWithin1e9)
{
    // The AVX2 path is skipped rather than failed on processors without it.
    if (!Tessark::DemodulatorBank::isAvailable (GetParam()))
        GTEST_SKIP() << "not supported by this processor";

    DFTMeter meter (12, 20.0, 20000.0);
    meter.getBank().useKernel (GetParam());
    meter.prepare (rate);
    TestReference::PlainDFTMeter plain (12, 20.0, 20000.0);
    plain.prepare (rate);

    // Two seconds of noise carrying sines at 55 Hz, 1002.374 Hz and 9000 Hz, each at amplitude
    // 0.25.
    auto signal = noise (2 * 48000, 0.2f, 5);
    for (double f : {55.0, 1002.374, 9000.0})
    {
        const auto tone = VocalTest::sine (f, rate, (int) signal.size(), 0.25f);
        for (size_t n = 0; n < signal.size(); ++n)
            signal[n] += tone[n];
    }

    auto relative = [] (double a, double b) {
        // The 1e-300 floor keeps the division finite when both powers are zero.
        return std::abs (a - b) / std::max ({std::abs (a), std::abs (b), 1e-300});
    };
    // Cycling through eight lengths, from single samples to 4096, puts frame boundaries both
    // inside blocks and at their edges.
    const int blockLengths[] = {1, 3, 128, 500, 2047, 64, 4096, 7};
    size_t start = 0;
    int rowsCompared = 0;
    double worstPower = 0.0, worstPhasor = 0.0;

    for (int b = 0; start < signal.size(); ++b)
    {
        const auto length = std::min (signal.size() - start, (size_t) blockLengths[b % 8]);
        float* data = signal.data() + start;
        meter.process (juce::AudioBuffer<float> (&data, 1, (int) length));
        plain.process (data, (int) length);
        start += length;

        const auto& bank = meter.getBank();
        // Power is compared by relative error because it spans many decades; phasor parts are
        // compared by absolute difference.
        for (int k = 0; k < 121; ++k)
        {
            const auto& band = plain.bands[(size_t) k];
            worstPower = std::max (worstPower, relative (bank.getPower (k), band.power));
            worstPhasor = std::max ({worstPhasor, std::abs (bank.getPhasorReal (k) - band.re),
                                     std::abs (bank.getPhasorImag (k) - band.im)});
        }

        const auto row = latest (meter);
        const float* expected = plain.getLatestRow();
        for (int k = 0; k < 121; ++k)
            ASSERT_NEAR (row[(size_t) k], expected[k], 1e-5f)
                << "band " << k << " after " << start << " samples";
        // This counts blocks checked, one row comparison each; the eight-length cycle totals 6846
        // samples, so 96000 samples take about fourteen cycles.
        ++rowsCompared;
    }

    EXPECT_LT (worstPower, 1e-9);
    EXPECT_LT (worstPhasor, 1e-9);
    EXPECT_GT (rowsCompared, 40);
}

INSTANTIATE_TEST_SUITE_P (Paths, DFTMeterKernels, testing::Values (Kernel::portable, Kernel::avx2),
                          [] (const auto& testInfo)
                          { return testInfo.param == Kernel::portable ? "portable" : "avx2"; });

TEST (DFTMeter, ReaderThreadOnlySeesCompleteRows)
{
    // A twin analyses the same blocks first, keeping a copy of every row. Then a reader thread takes
    // rows while the audio thread pushes: whatever row it is handed must equal the twin's row of
    // that index to the bit; a torn or unwritten row would not. Fewer than 512 rows are written, so
    // the writer never comes round to a row the reader may still hold.
    constexpr int frames = 200;
    // A block shorter than a 2048-sample frame closes at most one row, so checking after each
    // block catches every row index.
    constexpr int blockLength = 512; // at most one row per block
    const auto signal = noise (1 + frames * 2048, 0.3f, 11);

    DFTMeter twin (12, 20.0, 20000.0);
    RingProbe twinRing (twin, rate);
    // The copy list starts with row 0, closed by the probe's single sample; both probes push the
    // same seed-1 sample, so both meters start alike.
    std::vector<std::vector<float>> expected{latest (twin)};

    DFTMeter meter (12, 20.0, 20000.0);
    RingProbe ring (meter, rate);

    // Starting at index 1 leaves exactly frames × 2048 samples after the probe's sample, which is
    // frames more rows, hence frames + 1 in all.
    for (size_t start = 1; start < signal.size(); start += blockLength)
    {
        push (twin,
              {std::vector<float> (signal.begin() + (long) start,
                                   signal.begin() + (long) std::min (signal.size(), start + blockLength))});
        if (twinRing.newestRow() == (int) expected.size())
            expected.push_back (latest (twin));
    }
    ASSERT_EQ (expected.size(), (size_t) frames + 1);

    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0}, reads{0};

    std::thread reader (
        [&]
        {
            int lastRow = 0;
            while (!done.load())
            {
                const auto row = meter.getLatestRow();
                // The reader may assume a row exists because the probe closed row 0 before the
                // thread starts; 121 is the band count of this grid.
                const int index = static_cast<int> ((row.getReadPointer (0) - ring.rowZero) / 121);
                const std::vector<float> copy (row.getReadPointer (0), row.getReadPointer (0) + 121);

                // A read fails when the index goes backwards, lies beyond the rows the twin
                // recorded, or differs from the twin's copy in any bit.
                if (index < lastRow || index >= (int) expected.size() || copy != expected[(size_t) index])
                    mismatches.fetch_add (1);

                lastRow = index;
                reads.fetch_add (1);
            }
        });

    for (size_t start = 1; start < signal.size(); start += blockLength)
    {
        push (meter,
              {std::vector<float> (signal.begin() + (long) start,
                                   signal.begin() + (long) std::min (signal.size(), start + blockLength))});
        // Yielding after each block gives the reader chances to run between rows.
        std::this_thread::yield();
    }

    done.store (true);
    reader.join();

    EXPECT_EQ (mismatches.load(), 0);
    // More reads than rows shows the reader ran throughout the writing rather than only at the
    // end.
    EXPECT_GT (reads.load(), frames);
    EXPECT_EQ (latest (meter), expected.back());
}

} // namespace
