/*
 * Drives ZolvaProcessor the way a host would: prepare sets the channel counts and the sample rate,
 * setParameter moves parameters in their own units, and sinePeakAfter feeds a 1 kHz sine through
 * processBlock in 512-sample blocks. The tests cover the parameter order and names the host sees,
 * the output limiter's ceiling, the bypass glide, the output meter, mono and stereo layouts, when
 * the analysers run, restoring the theme from saved state, and the silence detection that leaves
 * blocks untouched. Each test builds its own processor, so no state carries from one test to the
 * next.
 */
#include "support/TestSupport.h"
#include "vocal/SornLookAndFeel.h"
#include "vocal/ZolvaProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// 2π, used to build the sine sample by sample.
constexpr double twoPi = 6.283185307179586;

// Runs a 1 kHz sine at the given peak through the processor in 512-sample blocks and returns the
// largest output peak after `settleSeconds`.
float sinePeakAfter (ZolvaProcessor& processor, double rate, float amplitude, double seconds, double settleSeconds,
                     int channels = 2)
{
    // One buffer is reused for every block, and each pass overwrites every sample before
    // processing, so the previous block's output never feeds into the next input.
    juce::AudioBuffer<float> buffer (channels, 512);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    // The loop runs whole blocks, so a length that is not a multiple of 512 is rounded up. For
    // example, 2.0 s at 44100 Hz is 88200 samples, which gives 173 blocks (88576 samples) because
    // the block starting at 88064 still runs.
    const auto total = static_cast<int> (seconds * rate);

    for (int start = 0; start < total; start += 512)
    {
        // The phase uses the absolute sample index start + i, so the sine stays continuous across
        // block boundaries.
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (channel, i, amplitude * static_cast<float> (std::sin (twoPi * 1000.0 * (start + i) / rate)));

        processor.processBlock (buffer, midi);

        // Only blocks that start at or after the settle time count, so the leveler's approach is
        // left out. With settleSeconds 0 every block counts, and with settleSeconds equal to
        // seconds none do. Only channel 0 is measured.
        if (start >= settleSeconds * rate)
            peak = std::max (peak, buffer.getMagnitude (0, 512));
    }

    return peak;
}

// The channel layout and rate are set before prepareToPlay so that preparing sees them. 512
// matches the block size that sinePeakAfter uses.
void prepare (ZolvaProcessor& processor, double rate, int channels = 2)
{
    processor.setPlayConfigDetails (channels, channels, rate, 512);
    processor.prepareToPlay (rate, 512);
}

void setParameter (ZolvaProcessor& processor, const juce::String& id, float valueInUnits)
{
    // The id must name a parameter in the tree. The value is given in the parameter's units
    // (decibels for input_drive here) and normalised through its range, then set as a host change.
    auto* parameter = processor.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (valueInUnits));
}
} // namespace

TEST (ZolvaProcessor, PresentsItsParametersInHostOrder)
{
    ZolvaProcessor processor;
    // Index 6, Bypass, is reached by position in the bypass test, so this order matters there too.
    const char* expected[] = { "Voice Intensity",         "Leveler Reduction Meter", "High-Pass Filter Frequency",
                               "High-Pass Filter Bump",   "Low-Pass Filter Frequency", "Bright Boost",
                               "Bypass",                  "Momentary Bypass" };

    const auto& parameters = processor.getParameters();
    // ASSERT stops the test before the loop reads eight entries from a shorter list.
    ASSERT_EQ (parameters.size(), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (parameters[i]->getName (0), expected[i]) << "index " << i;

    EXPECT_EQ (processor.getName(), "Tarvo Zolvanic");
    EXPECT_EQ (processor.getAlternateDisplayNames(), juce::StringArray ("tarvo_zolva"));
    EXPECT_EQ (processor.getParameterTree().state.getType().toString(), "TarvoZolvanic");
}

TEST (ZolvaProcessor, TheOutputLimiterHoldsHotSignalsNearMinusOnePointTwoDecibels)
{
    // One sample rate, input drive and sine peak per case, with the output peak expected after
    // settling.
    struct Case
    {
        float intensityDb, amplitude;
        double rate;
        float expectedPeak, tolerance;
    };

    // At +24 dB of intensity the leveler lets the sine through hot and the limiter holds it at about
    // 0.8745; at the default intensity the leveler alone keeps a full-scale sine under the threshold.
    const Case cases[] = {
        { 24.0f, 1.0f, 44100.0, 0.8745f, 0.002f },
        { 24.0f, 2.0f, 44100.0, 0.8745f, 0.002f },
        { 24.0f, 1.0f, 96000.0, 0.8745f, 0.002f },
        { 0.0f, 1.0f, 48000.0, 0.571f, 0.003f },
    };

    for (const auto& c : cases)
    {
        // A fresh processor for each case, so leveler state from an earlier case cannot shift the
        // peak.
        ZolvaProcessor processor;
        prepare (processor, c.rate);
        setParameter (processor, "input_drive", c.intensityDb);
        // Runs 2 s and measures only the second one.
        EXPECT_NEAR (sinePeakAfter (processor, c.rate, c.amplitude, 2.0, 1.0), c.expectedPeak, c.tolerance)
            << c.intensityDb << " dB intensity, amplitude " << c.amplitude << ", " << c.rate << " Hz";
    }
}

TEST (ZolvaProcessor, BypassGlidesToTheInputWithTheLimiterOpen)
{
    // Bypass is reached in two ways: through the Bypass parameter (host index 6) while
    // processBlock keeps being called, or by the host calling processBlockBypassed directly.
    for (bool throughBypassedEntry : { false, true })
    {
        ZolvaProcessor processor;
        prepare (processor, 48000.0);
        setParameter (processor, "input_drive", 24.0f);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // The lambda feeds a sine at peak 2.0, twice full scale, and reports how far the output
        // strayed from the input.
        auto run = [&] (int blocks, bool bypassedEntry)
        {
            float worst = 0.0f;
            for (int block = 0; block < blocks; ++block)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample (channel, i, 2.0f * static_cast<float> (std::sin (twoPi * 1000.0 * (block * 512 + i) / 48000.0)));

                // The input is copied first because processing overwrites the buffer in place.
                juce::AudioBuffer<float> input (buffer);
                if (bypassedEntry)
                    processor.processBlockBypassed (buffer, midi);
                else
                    processor.processBlock (buffer, midi);

                // Reset on every block, so the value returned is the largest difference in the
                // final block only, after any glide has finished.
                worst = 0.0f;
                for (int i = 0; i < 512; ++i)
                    worst = std::max (worst, std::abs (buffer.getSample (0, i) - input.getSample (0, i)));
            }
            return worst;
        };

        // 100 blocks is 51200 samples, about 1.07 s at 48 kHz, which is enough to settle the
        // leveler with the limiter working.
        run (100, false); // limited hard
        // Only the parameter path sets Bypass. The other path relies on the bypassed entry point
        // alone.
        if (! throughBypassedEntry)
            processor.getParameters()[6]->setValueNotifyingHost (1.0f);

        // After the glide the output is the input plus the anti-denormal noise (about 1e-6).
        EXPECT_LT (run (200, throughBypassedEntry), 1.0e-5f) << (throughBypassedEntry ? "bypassed entry" : "Bypass");

        // The bypassed entry leaves no trace: the next ordinary block limits again, at once.
        if (throughBypassedEntry)
        {
            // The buffer still holds the last block of that run, at about 2.0 peak, and now goes
            // through ordinary processing.
            processor.processBlock (buffer, midi);
            EXPECT_LT (buffer.getMagnitude (0, 512), 1.0f);
        }
    }
}

TEST (ZolvaProcessor, PublishesTheOutputMeterFromTheFirstSampleOn)
{
    ZolvaProcessor processor;
    prepare (processor, 44100.0);
    // 512 / 44100 seconds is exactly one block.
    sinePeakAfter (processor, 44100.0, 0.5f, 512.0 / 44100.0, 0.0);
    EXPECT_EQ (processor.outputLevel.load(), 0.0f); // published before the first sample

    // A quiet signal: the meter settles on its -24 dB floor, never below it.
    sinePeakAfter (processor, 44100.0, 0.001f, 6.0, 6.0);
    // 0.063095726 is 10^(-24/20), the gain for -24 dB.
    EXPECT_NEAR (processor.outputLevel.load(), 0.063095726f, 0.0005f);

    // A loud one never reads above 1.
    setParameter (processor, "input_drive", 24.0f);
    // A 4.0 peak at +24 dB drive. The settle time equals the run length, so the returned peak is
    // ignored and only the meter is read.
    sinePeakAfter (processor, 44100.0, 4.0f, 3.0, 3.0);
    EXPECT_LE (processor.outputLevel.load(), 1.0f);
    EXPECT_GT (processor.outputLevel.load(), 0.7f);
}

TEST (ZolvaProcessor, AMonoLayoutProcessesItsOneChannel)
{
    ZolvaProcessor processor;
    // Matched mono, matched stereo, mono in with stereo out, and a three-channel LCR layout. An
    // empty layout is checked below as well.
    juce::AudioProcessor::BusesLayout mono, stereo, mixed, wide;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    mixed.inputBuses.add (juce::AudioChannelSet::mono());
    mixed.outputBuses.add (juce::AudioChannelSet::stereo());
    wide.inputBuses.add (juce::AudioChannelSet::createLCR());
    wide.outputBuses.add (juce::AudioChannelSet::createLCR());

    EXPECT_TRUE (processor.checkBusesLayoutSupported (mono));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (stereo));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (mixed));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (wide));
    EXPECT_FALSE (processor.checkBusesLayoutSupported ({}));

    // ASSERT makes sure the one-channel preparation below really runs on a mono layout.
    ASSERT_TRUE (processor.setBusesLayout (mono));
    prepare (processor, 48000.0, 1);
    setParameter (processor, "input_drive", 24.0f);
    // One channel in the buffer, with the same ceiling that the stereo limiter case expects.
    EXPECT_NEAR (sinePeakAfter (processor, 48000.0, 1.0f, 2.0, 1.0, 1), 0.8745f, 0.002f);
}

TEST (ZolvaProcessor, AnalysersRunOnlyWithTheSwitchOnAndAnEditorOpen)
{
    ZolvaProcessor processor;
    // The analysers exist only once the processor has been prepared.
    EXPECT_EQ (processor.getAnalyserA(), nullptr);
    prepare (processor, 48000.0);
    ASSERT_NE (processor.getAnalyserA(), nullptr);
    ASSERT_NE (processor.getAnalyserB(), nullptr);

    // Processes one block at the given peak and reports true only when both analysers are active.
    auto analysing = [&processor] (float level)
    {
        sinePeakAfter (processor, 48000.0, level, 512.0 / 48000.0, 0.0);
        return ! processor.getAnalyserA()->isIdle() && ! processor.getAnalyserB()->isIdle();
    };

    EXPECT_FALSE (analysing (0.5f));
    processor.rtaActive = true;
    // The switch alone is not enough while no editor exists.
    EXPECT_FALSE (analysing (0.5f)); // no editor

    if (TestSupport::haveDisplay())
    {
        // The editor hands over its switch, off on first use.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        // rtaActive was true before the editor was created, yet nothing runs here.
        EXPECT_FALSE (analysing (0.5f));
        // Turned on again after the editor exists, so the analysers now run.
        processor.rtaActive = true;
        EXPECT_TRUE (analysing (0.5f));

        processor.rtaActive = false;
        EXPECT_FALSE (analysing (0.5f));
        processor.rtaActive = true;

        // Blocks that the silence detection skips set them idle too.
        for (int block = 0; block < 400; ++block)
            analysing (0.0f);
        // 400 blocks of silence at 48 kHz is about 4.27 s.
        EXPECT_TRUE (processor.getAnalyserA()->isIdle());
    }

    // Prepared again at another rate, they are kept and prepared anew.
    auto* before = processor.getAnalyserA();
    prepare (processor, 96000.0);
    // Same pointer: preparing at a new rate reuses the objects instead of replacing them.
    EXPECT_EQ (processor.getAnalyserA(), before);
}

TEST (ZolvaProcessor, ARestoredVintageThemeReachesTheLookAndFeel)
{
    ZolvaProcessor source;
    // The theme is a property of the state tree rather than a parameter, so it is saved with the
    // rest of the state by getStateInformation.
    source.getParameterTree().state.setProperty ("plugin_theme", "Vintage", nullptr);
    setParameter (source, "input_drive", 6.0f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    ZolvaProcessor restored;
    // A reference dynamic_cast throws if the look-and-feel is some other type, which fails the
    // test.
    auto& lookAndFeel = dynamic_cast<Tessark::SornLookAndFeel&> (restored.getLookAndFeel());
    EXPECT_EQ (lookAndFeel.getCurrentTheme(), "Modern");
    restored.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    EXPECT_EQ (lookAndFeel.getCurrentTheme(), "Vintage");
    // The parameter comes back alongside the theme property from the same chunk.
    EXPECT_NEAR (restored.getParameterTree().getRawParameterValue ("input_drive")->load(), 6.0f, 1.0e-4f);
}

TEST (ZolvaProcessor, SilentBlocksAfterFourSecondsPassUntouched)
{
    ZolvaProcessor processor;
    prepare (processor, 44100.0);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    // 4 * int (44100 / 512) = 344 silent blocks get the anti-denormal noise; the 345th is left alone.
    for (int block = 0; block < 344; ++block)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
        // ASSERT stops at the first block that comes back fully silent and names it.
        ASSERT_GT (buffer.getMagnitude (0, 512), 0.0f) << "block " << block;
    }

    buffer.clear();
    processor.processBlock (buffer, midi);
    // Exactly zero: the 345th block receives no noise at all.
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_TRUE (processor.isIdle());
}
