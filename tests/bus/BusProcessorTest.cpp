// What the bus processor decides itself, where a host cannot look: which modules it bypasses,
// which layouts it takes, and the anti-denormal noise it adds.
#include "DenormalNoise.h"
#include "BusProcessorSupport.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using BusTest::preparedProcessor;

// A switch is driven to the ends of its normalised range, 1 for on and 0 for off, through the same
// call a host uses.
void setSwitch (PluginProcessor& processor, const char* id, bool on)
{
    BusTest::setNormalised (processor, id, on ? 1.0f : 0.0f);
}

// One block of a quiet tone, loud enough not to count as silence.
void processOneBlock (PluginProcessor& processor, bool throughBypassedCall = false)
{
    // The buffer has two channels of 256 samples, matching the prepared block size; the tone
    // 0.1·sin(0.05·i) peaks at 0.1.
    juce::AudioBuffer<float> buffer (2, 256);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 0.1f * std::sin (0.05f * (float) i));

    juce::MidiBuffer midi;
    // When throughBypassedCall is set, the block goes through processBlockBypassed, the call a
    // host makes when it bypasses the plug-in itself.
    if (throughBypassedCall)
        processor.processBlockBypassed (buffer, midi);
    else
        processor.processBlock (buffer, midi);
}
} // namespace

// Each case sets all four switches and then processes one block, because the modules' bypassed
// flags are only read after a block has run. The input and output stages must stay active in every
// combination.
TEST (BusProcessor, InAndSoloSwitchesDecideWhichSectionsRun)
{
    struct Case
    {
        bool compressorIn, compressorSolo, equalizerIn, equalizerSolo;
        bool compressorBypassed, equalizerBypassed;
    };

    // A soloed section runs even with its In switch off and takes the other section out; two solos
    // take both out.
    // clang-format off
    const Case cases[] = {
        // comp in, comp solo, eq in, eq solo -> comp bypassed, eq bypassed
        { true, false, true, false, false, false },
        { false, false, true, false, true, false },
        { true, false, false, false, false, true },
        { false, false, false, false, true, true },
        { true, true, true, false, false, true },
        { false, true, true, false, false, true },
        { false, true, false, false, false, true },
        { true, false, true, true, true, false },
        { true, false, false, true, true, false },
        { false, false, false, true, true, false },
        { true, true, true, true, true, true },
        { false, true, false, true, true, true },
    };
    // clang-format on

    auto processor = preparedProcessor();

    // One processor is reused for every case, so the table also checks that each outcome depends
    // only on the switches just set, whatever the previous case left.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message()
                      << "compressor in " << c.compressorIn << " solo " << c.compressorSolo
                      << ", equaliser in " << c.equalizerIn << " solo " << c.equalizerSolo);
        setSwitch (*processor, PluginProcessor::compressorInId, c.compressorIn);
        setSwitch (*processor, PluginProcessor::compressorSoloId, c.compressorSolo);
        setSwitch (*processor, PluginProcessor::equalizerInId, c.equalizerIn);
        setSwitch (*processor, PluginProcessor::equalizerSoloId, c.equalizerSolo);

        processOneBlock (*processor);

        EXPECT_EQ (processor->compressor.bypassed, c.compressorBypassed);
        EXPECT_EQ (processor->equalizer.bypassed, c.equalizerBypassed);
        EXPECT_FALSE (processor->input.bypassed);
        EXPECT_FALSE (processor->output.bypassed);
    }
}

// For each of the three ways, a fresh processor is bypassed for one block. Both bypass parameters
// are then cleared, and a normal block must bring all four modules back.
TEST (BusProcessor, EveryWayOfBypassingTakesOutAllFourModulesForThatBlockOnly)
{
    enum class Way
    {
        bypassParameter,
        momentaryBypassParameter,
        bypassedProcessingCall
    };

    for (auto way : {Way::bypassParameter, Way::momentaryBypassParameter, Way::bypassedProcessingCall})
    {
        SCOPED_TRACE ((int) way);
        auto processor = preparedProcessor();

        if (way == Way::bypassParameter)
            processor->getBypassParameter()->setValueNotifyingHost (1.0f);
        if (way == Way::momentaryBypassParameter)
            processor->getMomentaryBypassParameter()->setValueNotifyingHost (1.0f);

        // Only the third way passes true; the first two reach the processor through the normal
        // processBlock with a bypass parameter set.
        processOneBlock (*processor, way == Way::bypassedProcessingCall);

        EXPECT_TRUE (processor->input.bypassed);
        EXPECT_TRUE (processor->compressor.bypassed);
        EXPECT_TRUE (processor->equalizer.bypassed);
        EXPECT_TRUE (processor->output.bypassed);

        // Both parameters are cleared for every way, including the one not set, so the second
        // block runs with no bypass request at all.
        processor->getBypassParameter()->setValueNotifyingHost (0.0f);
        processor->getMomentaryBypassParameter()->setValueNotifyingHost (0.0f);
        processOneBlock (*processor);

        EXPECT_FALSE (processor->input.bypassed);
        EXPECT_FALSE (processor->compressor.bypassed);
        EXPECT_FALSE (processor->equalizer.bypassed);
        EXPECT_FALSE (processor->output.bypassed);
    }
}

TEST (BusProcessor, TakesEqualInputAndOutputOfMonoOrStereoUnderVst2AndUpTo16Otherwise)
{
    using Set = juce::AudioChannelSet;
    using Wrapper = juce::AudioProcessor::WrapperType;

    struct Case
    {
        Wrapper wrapper;
        int inputs, outputs; // -1: no such bus
        bool accepted;
    };

    const Case cases[] = {
        {juce::AudioProcessor::wrapperType_VST, 1, 1, true},
        {juce::AudioProcessor::wrapperType_VST, 2, 2, true},
        {juce::AudioProcessor::wrapperType_VST, 1, 2, false},
        {juce::AudioProcessor::wrapperType_VST, 2, 1, false},
        {juce::AudioProcessor::wrapperType_VST, 3, 3, false},
        {juce::AudioProcessor::wrapperType_VST, 0, 0, false},
        {juce::AudioProcessor::wrapperType_VST, -1, -1, false},
        {juce::AudioProcessor::wrapperType_Undefined, 3, 3, true},
        {juce::AudioProcessor::wrapperType_Undefined, 16, 16, true},
        {juce::AudioProcessor::wrapperType_Undefined, 17, 17, false},
        {juce::AudioProcessor::wrapperType_Undefined, 2, 3, false},
        {juce::AudioProcessor::wrapperType_Undefined, 0, 0, false},
    };

    auto channelSet = [] (int count) {
        // One and two channels use the named mono and stereo sets, and any other count, including
        // 0, uses discrete channels; for example, 3 gives three discrete channels.
        return count == 1 ? Set::mono() : count == 2 ? Set::stereo() : Set::discreteChannels (count);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message()
                      << "wrapper " << (int) c.wrapper << ", " << c.inputs << " in, " << c.outputs << " out");
        // The wrapper type is taken at construction, so it is set just before the processor is
        // made and put back to undefined straight after, leaving later cases and tests unaffected.
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.wrapper);
        PluginProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        // This assertion confirms the processor really reports the wrapper under test before its
        // layout answer is judged.
        ASSERT_EQ (processor.wrapperType, c.wrapper);

        juce::AudioProcessor::BusesLayout layout;
        // A count of -1 leaves the bus list empty, giving a layout with no bus at all, which
        // differs from a bus of 0 channels.
        if (c.inputs >= 0)
            layout.inputBuses.add (channelSet (c.inputs));
        if (c.outputs >= 0)
            layout.outputBuses.add (channelSet (c.outputs));

        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted);
    }
}

// DenormalNoise is compared with a reference model of its generator: a 32-bit seed multiplied by
// 16807 per sample, with wraparound, and scaled by a small constant.
TEST (DenormalNoise, StartsFromZeroAndRunsThroughChannelsAndBlocks)
{
    constexpr float scale = 4.6566e-16f;

    // The generator's sequence, seed by seed, wrapping in 32 bits.
    auto expectedSequence = [] (int count)
    {
        // The sequence begins with an exact 0 before the first multiply, so the first noise sample
        // after a reset adds nothing.
        std::vector<float> values{0.0f};
        std::int32_t seed = 1;
        while ((int) values.size() < count)
        {
            // The multiply is done unsigned and cast back so that the wraparound is well defined.
            // The seed runs 1, 16807, 282475249, and the next step overflows 32 bits.
            seed = (std::int32_t) ((std::uint32_t) seed * 16807u);
            values.push_back ((float) seed * scale);
        }
        return values;
    };

    DenormalNoise noise;
    noise.reset();

    // Two blocks of 3 samples on 2 channels: channel 0 of block 1, channel 1 of block 1, then block 2.
    juce::AudioBuffer<float> buffer (2, 3);
    std::vector<float> added;
    // Clearing before each block leaves only the added noise in the buffer. The expected order
    // shows that the generator's state carries on across channels and across process calls.
    for (int block = 0; block < 2; ++block)
    {
        buffer.clear();
        noise.process (buffer);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 3; ++i)
                added.push_back (buffer.getSample (c, i));
    }

    const auto expected = expectedSequence (12);
    // Exact equality holds because the reference forms the same float products, so any difference
    // in the seed update or the scaling shows up.
    EXPECT_EQ (added, expected);
    EXPECT_EQ (added[0], 0.0f);
    EXPECT_EQ (added[1], 16807.0f * scale);
    // The seed wraps: 16807^3 no longer fits in 32 bits, and the values stay within about 1e-6.
    for (float v : added)
        EXPECT_LE (std::abs (v), 1.0e-6f);

    // A reset restarts the sequence.
    noise.reset();
    // After a reset, the first two samples of channel 0 match the start of the sequence again.
    buffer.clear();
    noise.process (buffer);
    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_EQ (buffer.getSample (0, 1), 16807.0f * scale);
}

TEST (BusProcessor, PrepareRestartsTheNoise)
{
    // Zero in, every module bypassed from the start: the first sample of channel 0 stays exactly 0
    // after each prepare, because the noise it gets is 0 and every module maps 0 to 0.
    auto processor = preparedProcessor();
    // The bypass stays on through both rounds, and only prepareToPlay runs between them, so a 0 in
    // the second round can come only from prepare restarting the noise.
    processor->getBypassParameter()->setValueNotifyingHost (1.0f);

    for (int round = 0; round < 2; ++round)
    {
        // The first round's block advanced the generator, so without a restart here sample 0 of
        // channel 0 would get a non-zero noise value in the second round.
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        buffer.setSample (1, 255, 0.5f); // not silent
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);

        EXPECT_EQ (buffer.getSample (0, 0), 0.0f) << "round " << round;
        // Sample 100 of channel 0 has zero input, so a non-zero value there shows that noise is
        // still added with every module bypassed.
        EXPECT_NE (buffer.getSample (0, 100), 0.0f) << "round " << round;
    }
}
