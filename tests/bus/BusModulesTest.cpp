// What every bus module owes the chain: channels handled alike, block sizes that do not matter
// where they should not, finite output whatever the settings, and no allocation.
#include "BusTestSupport.h"
#include "Compressor.h"
#include "Equalizer.h"
#include "InputStage.h"
#include "OutputStage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>

using namespace BusTest;

#if defined(__SANITIZE_ADDRESS__)
// When the compiler defines __SANITIZE_ADDRESS__ the global operator new is not replaced, so
// nothing is counted and the allocation test skips itself.
#define BUS_TEST_COUNTS_ALLOCATIONS 0
#else
#define BUS_TEST_COUNTS_ALLOCATIONS 1

namespace
{
// Only the running total is read, as a difference around the processing loop, so relaxed
// increments are enough; no ordering with other memory is needed.
std::atomic<long> allocationCount{0};
}

// Every allocation in the process comes through here, including those made by gtest and by setup
// code. The test therefore compares the count before and after processing rather than its absolute
// value. A zero-size request still gets one byte so that a distinct pointer comes back, and a
// failed malloc throws as the standard requires.
void* operator new (std::size_t size)
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Memory from the malloc above must go back through free, so the plain delete is replaced
// alongside new.
void operator delete (void* p) noexcept
{
    std::free (p);
}

// The sized form is replaced too, so that sized deletes also end in free rather than in the
// library's own deallocator.
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
#endif

namespace
{
enum class Stage
{
    input,
    compressor,
    equalizer,
    output
};

// Used only to label traces and failure messages.
const char* nameOf (Stage stage)
{
    switch (stage)
    {
        case Stage::input:
            return "input stage";
        case Stage::compressor:
            return "compressor";
        case Stage::equalizer:
            return "equaliser";
        case Stage::output:
            return "output stage";
    }
    return "";
}

// Registers the parameters of all four modules on one host. The caller owns the returned pointer,
// and every test holds it in a unique_ptr.
ParameterHost* newBusHost()
{
    return new ParameterHost{&InputStage::addParameters, &Compressor::addParameters,
                             &Equalizer::addParameters, &OutputStage::addParameters};
}

// The four modules on one parameter tree, as the bus processor holds them.
struct Modules
{
    // Every module reads the same tree. Two Modules built on one host therefore always see
    // identical settings, while each keeps its own processing state.
    explicit Modules (juce::AudioProcessorValueTreeState& tree)
        : input (tree)
        , compressor (tree)
        , equalizer (tree)
        , output (tree)
    {
    }

    // All four modules get the same rate and maximum block size; a caller must not process more
    // samples per block than this.
    void prepare (double rate, int blockSize)
    {
        input.prepare (rate, blockSize);
        compressor.prepare (rate, blockSize);
        equalizer.prepare (rate, blockSize);
        output.prepare (rate, blockSize);
    }

    // Runs a single module on its own, so a test can check one stage in isolation.
    void process (Stage stage, juce::AudioBuffer<float>& buffer)
    {
        switch (stage)
        {
            case Stage::input:
                input.process (buffer);
                break;
            case Stage::compressor:
                compressor.process (buffer);
                break;
            case Stage::equalizer:
                equalizer.process (buffer);
                break;
            case Stage::output:
                output.process (buffer);
                break;
        }
    }

    // Runs the whole bus. The compressor and equaliser can run in either order, but the input
    // stage always comes first and the output stage last.
    void processChain (juce::AudioBuffer<float>& buffer, bool equalizerFirst)
    {
        input.process (buffer);
        if (equalizerFirst)
        {
            equalizer.process (buffer);
            compressor.process (buffer);
        }
        else
        {
            compressor.process (buffer);
            equalizer.process (buffer);
        }
        output.process (buffer);
    }

    InputStage input;
    Compressor compressor;
    Equalizer equalizer;
    OutputStage output;
};

// Settings under which every module does something.
void setWorkingSettings (ParameterHost& host)
{
    // These values make drive, compression with its high-pass, all three equaliser bands and
    // output trim act on the signal at once.
    host.set (InputStage::driveId, 6.0f);
    host.set (Compressor::thresholdId, -30.0f);
    host.set (Compressor::ratioId, 4.0f);
    host.set (Compressor::hpfInId, 1.0f);
    host.set (Compressor::hpfFreqId, 100.0f);
    host.set (Equalizer::hiGainId, 6.0f);
    host.set (Equalizer::midGainId, -4.0f);
    host.set (Equalizer::lowGainId, 5.0f);
    host.set (OutputStage::trimId, 6.0f);
}

// Two tones plus Gaussian noise with deviation 0.2, gated in 24000-sample cycles of 12000 loud
// samples followed by 12000 samples at a tenth of the level. For example, sample 12000 gives 12000
// % 24000 = 12000, which is not below 12000, so it is scaled by 0.1.
Signal program (int numSamples, unsigned seed)
{
    std::mt19937 random (seed);
    std::normal_distribution<float> gaussian (0.0f, 0.2f);
    Signal s = sine (110.0, 48000.0, numSamples, 0.5f) + sine (3100.0, 48000.0, numSamples, 0.2f);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (s[i] + gaussian (random)) * (i % 24000 < 12000 ? 1.0f : 0.1f);
    return s;
}

// Compares bit for bit. A mismatch's ASSERT returns only from this helper and not from the calling
// test, so the caller carries on to its next check.
void expectSame (const float* actual, const Signal& expected, const char* what)
{
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ (actual[i], expected[i]) << what << ", sample " << i;
}

// The order also maps paths 0 to 3 of the random-settings test onto stages.
constexpr Stage kStages[] = {Stage::input, Stage::compressor, Stage::equalizer, Stage::output};
} // namespace

TEST (BusModules, EveryChannelOfAWideBufferMatchesTheMonoResult)
{
    // Samples 48000 to 59999 give i % 24000 below 12000, so the final 12000 samples are at full
    // level.
    const auto signal = program (60000, 3); // ends loud, so fresh peaks count
    const int blockSize = 500;              // cuts across ticks and 4-sample windows

    for (const auto stage : kStages)
    {
        // Sixteen channels and three channels both exercise the widths beyond plain stereo.
        for (const int channels : {2, 3, 16}) // pairs, and a pair with a single channel
        {
            SCOPED_TRACE (testing::Message() << nameOf (stage) << ", " << channels << " channels");
            std::unique_ptr<ParameterHost> host (newBusHost());
            setWorkingSettings (*host);
            // Both sets of modules share the tree, so the only difference between them is how many
            // channels each one processes.
            Modules mono (host->tree), wide (host->tree);
            mono.prepare (48000.0, blockSize);
            wide.prepare (48000.0, blockSize);

            // The meters are compared after every block.
            const auto meters = [] (const Modules& m)
            {
                // Each published meter value is snapshotted after every block, so metering must
                // not depend on the channel count.
                return std::vector<float>{
                    m.input.publishedDrive.load(), m.compressor.publishedInputLevel.load(),
                    m.compressor.publishedGain.load(), m.output.publishedOutputLevel.load(),
                    m.output.publishedGain.load()};
            };
            std::vector<std::vector<float>> monoMeters, wideMeters;

            const auto expected = run (
                [&] (juce::AudioBuffer<float>& b)
                {
                    mono.process (stage, b);
                    monoMeters.push_back (meters (mono));
                },
                signal, blockSize);

            // Every channel carries the same signal, so each one must come out identical to the
            // mono reference.
            juce::AudioBuffer<float> buffer (channels, (int) signal.size());
            for (int c = 0; c < channels; ++c)
                buffer.copyFrom (c, 0, signal.data(), (int) signal.size());
            for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            {
                // The block refers to the big buffer's samples without copying, so processing
                // writes straight into it. The min shortens a final partial block; with 60000
                // samples and blocks of 500 there is none here.
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, start,
                                                std::min (blockSize, buffer.getNumSamples() - start));
                wide.process (stage, block);
                wideMeters.push_back (meters (wide));
            }

            for (int c = 0; c < channels; ++c)
                expectSame (buffer.getReadPointer (c), expected, "channel");
            // The meter sequences must match exactly: 120 blocks of five values each.
            EXPECT_EQ (wideMeters, monoMeters);
        }
    }
}

TEST (BusModules, DynamicsAreLinkedAcrossChannels)
{
    // A loud left channel sets the gain for a quiet right one.
    for (const auto stage : {Stage::compressor, Stage::output})
    {
        SCOPED_TRACE (nameOf (stage));
        std::unique_ptr<ParameterHost> host (newBusHost());
        setWorkingSettings (*host);
        Modules modules (host->tree);
        modules.prepare (48000.0, 512);

        // The right channel is 40 dB below the left, so on its own it would barely reach the
        // threshold.
        const auto left = sine (1000.0, 48000.0, 48000, 1.0f);
        const auto right = sine (1500.0, 48000.0, 48000, 0.01f);
        juce::AudioBuffer<float> buffer (2, 48000);
        buffer.copyFrom (0, 0, left.data(), 48000);
        buffer.copyFrom (1, 0, right.data(), 48000);
        modules.process (stage, buffer);

        // 47964 samples is 999.25 cycles of 1000 Hz at 48 kHz, a quarter cycle into the last full
        // cycle and a second in, where the gain has settled. The right channel is not at a zero
        // crossing there (1498.875 cycles), so dividing by it is well defined.
        const size_t at = 48000 - 48 + 12; // a peak of the left channel
        const float leftGain = buffer.getSample (0, (int) at) / left[at];
        EXPECT_LT (leftGain, 0.9f);
        // Both channels must carry the same gain to within 1e-5, which is what a gain driven by
        // the loud channel alone produces.
        EXPECT_NEAR (buffer.getSample (1, (int) at) / right[at], leftGain, 1e-5f);
    }
}

TEST (BusModules, EqualiserAndOutputStageDoNotCareHowTheBlocksFall)
{
    // Their ticks count samples across blocks; the input stage and the compressor count their
    // every-4th-sample work within each block, so they are left out.
    const auto signal = program (3 * 48000, 5);

    for (const auto stage : {Stage::equalizer, Stage::output})
    {
        // The 512-sample run is the reference that every other block size must reproduce bit for
        // bit.
        std::unique_ptr<ParameterHost> host (newBusHost());
        setWorkingSettings (*host);
        Modules reference (host->tree);
        reference.prepare (48000.0, 512);
        const auto expected =
            run ([&] (juce::AudioBuffer<float>& b) { reference.process (stage, b); }, signal, 512);

        // The sizes are odd, prime, one sample, and larger than the reference block, so block
        // boundaries fall everywhere relative to the modules' internal ticks.
        for (const int blockSize : {1, 3, 7, 100, 1023, 4096})
        {
            SCOPED_TRACE (testing::Message() << nameOf (stage) << ", blocks of " << blockSize);
            // A fresh set of modules for each size keeps state from carrying over between runs,
            // while the shared host keeps the settings the same.
            Modules modules (host->tree);
            modules.prepare (48000.0, blockSize);
            const auto output =
                run ([&] (juce::AudioBuffer<float>& b) { modules.process (stage, b); }, signal, blockSize);
            expectSame (output.data(), expected, "output");
        }
    }
}

TEST (BusModules, RandomSettingsRatesAndBlocksGiveFiniteNormalOutput)
{
    // The fixed seed makes every trial reproducible, so a failure can be replayed.
    std::mt19937 random (20261214);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto chance = [&] (float p) { return unit (random) < p; };
    const auto pick = [&] (auto& choices) { return choices[random() % std::size (choices)]; };

    const double rates[] = {8000,  11025, 22050, 32000, 44100,  48000,
                            64000, 64001, 88200, 96000, 176400, 192000};
    // Two appears twice, so stereo comes up in half the trials.
    const int channelCounts[] = {1, 2, 2, 16};

    for (int trial = 0; trial < 24; ++trial)
    {
        // A quarter of the trials use an arbitrary rate between 8 and 192 kHz instead of a listed
        // one.
        const double rate = chance (0.25f) ? 8000.0 + 184000.0 * unit (random) : pick (rates);
        const int channels = pick (channelCounts);
        SCOPED_TRACE (testing::Message()
                      << "trial " << trial << ", " << rate << " Hz, " << channels << " channels");

        std::unique_ptr<ParameterHost> host (newBusHost());
        // The solo set drives the stages one at a time and the chain set drives the full bus. Both
        // read the same parameters, but their bypass flags are drawn separately.
        Modules solo (host->tree), chain (host->tree);
        solo.prepare (rate, 4096);
        chain.prepare (rate, 4096);

        // Each parameter lands exactly on 0 or 1 with probability 0.15 each, and otherwise takes a
        // uniform normalised value.
        const auto randomise = [&]
        {
            // Ends of the ranges often, where the faults live.
            for (auto* parameter : host->getParameters())
                parameter->setValueNotifyingHost (chance (0.3f) ? (chance (0.5f) ? 0.0f : 1.0f)
                                                                : unit (random));
            for (auto* modules : {&solo, &chain})
            {
                modules->input.bypassed = chance (0.15f);
                modules->compressor.bypassed = chance (0.15f);
                modules->equalizer.bypassed = chance (0.15f);
                modules->output.bypassed = chance (0.15f);
            }
        };
        randomise();

        // There is one output buffer per path: four single stages plus the chain. Each is sized
        // for the largest block drawn.
        juce::AudioBuffer<float> in (channels, 4096), outputs[5];
        for (auto& out : outputs)
            out.setSize (channels, 4096);

        // This runs 0.3 seconds of audio at the trial's rate. Zero-length blocks add nothing to
        // done, so the number of blocks is not fixed.
        for (int done = 0; done < (int) (0.3 * rate);)
        {
            // Five percent of blocks are empty, 76% hold 1 to 1024 samples, and the rest hold up
            // to 4096.
            const int n = chance (0.05f)  ? 0
                          : chance (0.8f) ? 1 + (int) (random() % 1024)
                                          : 1 + (int) (random() % 4096);
            if (chance (0.2f))
                randomise();

            // Silence, noise, tones, DC, clicks or values below the normal range, from -60 to +40 dB.
            for (int c = 0; c < channels; ++c)
            {
                // The amplitude spans 0.001 to 100, that is, -60 to +40 dB.
                const float amplitude = std::pow (10.0f, (-60.0f + 100.0f * unit (random)) / 20.0f);
                const int kind = (int) (random() % 6);
                // The frequency can reach up to 10 Hz past half the rate.
                const float hz = 10.0f + (float) (0.5 * rate) * unit (random);
                float* x = in.getWritePointer (c);
                for (int i = 0; i < n; ++i)
                {
                    switch (kind)
                    {
                        case 0:
                            x[i] = 0.0f;
                            break;
                        case 1:
                            x[i] = amplitude * (2.0f * unit (random) - 1.0f);
                            break;
                        case 2:
                            // The phase uses the absolute sample index, so a tone that persists
                            // stays continuous across block boundaries.
                            x[i] = amplitude * std::sin (6.2831853f * hz * (float) (done + i) / (float) rate);
                            break;
                        case 3:
                            x[i] = amplitude;
                            break;
                        case 4:
                            x[i] = (random() % 97 == 0) ? amplitude : 0.0f;
                            break;
                        default:
                            // Values around 1e-39 lie below the smallest normal float, so this
                            // case feeds the modules subnormal input.
                            x[i] = 1e-39f * (2.0f * unit (random) - 1.0f);
                            break;
                    }
                }
            }

            for (int path = 0; path < 5; ++path)
            {
                // Each path starts from the same input copy, written into the first n samples of
                // that path's own buffer.
                juce::AudioBuffer<float> block (outputs[path].getArrayOfWritePointers(), channels, 0, n);
                for (int c = 0; c < channels; ++c)
                    block.copyFrom (c, 0, in, c, 0, n);
                if (path < 4)
                    solo.process (kStages[path], block);
                else
                    chain.processChain (block, chance (0.5f));
            }

            for (int path = 0; path < 5; ++path)
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < n; ++i)
                    {
                        const float y = outputs[path].getSample (c, i);
                        // Any infinite, NaN or subnormal sample stops the test and reports which
                        // path, sample and channel produced it.
                        ASSERT_TRUE (std::isfinite (y) && std::fpclassify (y) != FP_SUBNORMAL)
                            << (path < 4 ? nameOf (kStages[path]) : "chain") << " gave " << y << " at sample "
                            << done + i << " of channel " << c;
                    }

            // The meters must stay finite too, for both the solo set and the chain set.
            for (auto* modules : {&solo, &chain})
            {
                ASSERT_TRUE (std::isfinite (modules->input.publishedDrive.load()));
                ASSERT_TRUE (std::isfinite (modules->compressor.publishedInputLevel.load()))
                    << "at sample " << done;
                ASSERT_TRUE (std::isfinite (modules->compressor.publishedGain.load()));
                ASSERT_TRUE (std::isfinite (modules->output.publishedOutputLevel.load()));
                ASSERT_TRUE (std::isfinite (modules->output.publishedGain.load()));
            }

            done += n;
        }
    }
}

TEST (BusModules, ProcessingDoesNotAllocate)
{
#if BUS_TEST_COUNTS_ALLOCATIONS
    std::unique_ptr<ParameterHost> host (newBusHost());
    setWorkingSettings (*host);
    Modules modules (host->tree);
    modules.prepare (48000.0, 512);

    const auto signal = program (512, 9);
    juce::AudioBuffer<float> buffer (2, 512);

    // Setup allocations happen before this snapshot, so only the 200 processed blocks are counted.
    const long before = allocationCount.load();
    for (int block = 0; block < 200; ++block)
    {
        buffer.copyFrom (0, 0, signal.data(), 512);
        buffer.copyFrom (1, 0, signal.data(), 512);
        // Even-numbered blocks run the equaliser first, so both orders of the chain are covered.
        modules.processChain (buffer, block % 2 == 0);
    }
    EXPECT_EQ (allocationCount.load() - before, 0);
#else
    GTEST_SKIP() << "the sanitizers own operator new";
#endif
}
