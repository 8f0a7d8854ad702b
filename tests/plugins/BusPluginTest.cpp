// The bus plug-in as a host sees it: its parameters, its state, how it treats long silence and
// bypass, and what "EQ Pre Comp" changes.
#include "PluginTestSupport.h"
#include "Render.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace PluginTests;
using TarvoHost::HostedPlugin;

namespace
{
using Audio = std::vector<std::vector<float>>;

struct ParameterRow
{
    const char* name; // as VST 2 passes it: JUCE's wrapper cuts names at 32 characters
    const char* defaultText;
    const char* label;
    bool automatable;
};

// Host order: the processor's switches, the input stage, compressor, equaliser and output stage,
// then the framework's bypass pair.
const ParameterRow busParameters[] = {
    {"Compressor In", "On", "", true},
    {"Compressor Solo", "Off", "", false},
    {"Equalizer In", "On", "", true},
    {"Equalizer Solo", "Off", "", false},
    {"EQ Pre Comp", "Off", "", true},
    {"Input Drive", "-10.0 ", "", true},
    {"Input Drive In", "On", "", true},
    {"Input Trim", "0.0 dB", "dB", true},
    {"Compressor Threshold", "0.0 dB", "dB", true},
    {"Compressor Ratio", "3.0:1", ":1", true},
    {"Compressor Attack", "10 ms", "ms", true},
    {"Compressor Release", "100 ms", "ms", true},
    {"Compressor Sidechain HPF In", "Off", "", true},
    {"Compressor Sidechain HPF Frequen", "20 Hz", "Hz", true},
    {"Compressor Makeup", "0.0 dB", "dB", true},
    {"Compressor Input Meter", "0.00", "", false},
    {"Compressor Reduction Meter", "0.00", "", false},
    {"EQ Hi Band Gain", "0.0 dB", "dB", true},
    {"EQ Hi Band Frequency", "2.00 kHz", "Hz", true},
    {"EQ Mid Band Gain", "0.0 dB", "dB", true},
    {"EQ Low Band Gain", "0.0 dB", "dB", true},
    {"Limiter In", "On", "", true},
    {"Output Trim", "0.0 dB", "dB", true},
    {"Bypass", "Off", "", true},
    {"Momentary Bypass", "Off", "", false},
};

constexpr int numBusParameters = (int) std::size (busParameters);
constexpr int numSavedParameters = numBusParameters - 2; // the bypass pair is not part of the state

bool isSwitch (const ParameterRow& row)
{
    return row.defaultText == std::string ("On") || row.defaultText == std::string ("Off");
}

// Processes one block of the audio starting at sample start, in place.
void processBlock (HostedPlugin& plugin, Audio& audio, size_t start, int length)
{
    std::vector<float*> channels;
    for (auto& channel : audio)
        channels.push_back (channel.data() + start);
    plugin.process (channels, length);
}

float peak (const std::vector<float>& s, size_t from, size_t to)
{
    float p = 0.0f;
    for (size_t i = from; i < to; ++i)
        p = std::max (p, std::abs (s[i]));
    return p;
}
} // namespace

TEST (BusPlugin, ShowsItsParametersInHostOrderWithTheirDefaultsAndLabels)
{
    HostedPlugin plugin (pluginPath (bus()));
    const auto parameters = plugin.parameters();
    ASSERT_EQ ((int) parameters.size(), numBusParameters);

    for (int i = 0; i < numBusParameters; ++i)
    {
        const auto& expected = busParameters[i];
        SCOPED_TRACE (::testing::Message() << "parameter " << i << ", " << expected.name);
        EXPECT_EQ (parameters[(size_t) i].name, expected.name);
        EXPECT_EQ (parameters[(size_t) i].text, expected.defaultText);
        EXPECT_EQ (parameters[(size_t) i].label, expected.label);
        EXPECT_EQ (parameters[(size_t) i].automatable, expected.automatable);
    }
}

TEST (BusPlugin, StateBringsBackEveryParameterAndAChunkOfTheOtherPluginChangesNothing)
{
    HostedPlugin plugin (pluginPath (bus()));
    ASSERT_EQ (plugin.numParameters(), numBusParameters);

    // Every parameter away from its default, on a legal value (switches on 0 or 1, the rest inside
    // their ranges, where their grids are fine), then every one moved again.
    std::vector<float> saved, changed;
    for (int i = 0; i < numBusParameters; ++i)
    {
        const bool defaultOn = plugin.parameter (i) > 0.5f;
        const float value =
            isSwitch (busParameters[i]) ? (defaultOn ? 0.0f : 1.0f) : 0.3f + 0.013f * (float) i;
        plugin.setParameter (i, value);
        saved.push_back (plugin.parameter (i));
        changed.push_back (isSwitch (busParameters[i]) ? 1.0f - value : value + 0.25f);
    }

    const auto chunk = plugin.getChunk();

    for (int i = 0; i < numBusParameters; ++i)
        plugin.setParameter (i, changed[(size_t) i]);

    plugin.setChunk (chunk);

    // A value set between two steps of a parameter's grid comes back on the nearest step.
    constexpr float gridTolerance = 1.5e-3f;
    for (int i = 0; i < numBusParameters; ++i)
    {
        SCOPED_TRACE (busParameters[i].name);
        const float expected = i < numSavedParameters ? saved[(size_t) i] : changed[(size_t) i];
        EXPECT_NEAR (plugin.parameter (i), expected, gridTolerance);
    }

    std::vector<std::uint8_t> vocalChunk;
    {
        HostedPlugin vocalPlugin (pluginPath (vocal()));
        vocalChunk = vocalPlugin.getChunk();
    }
    ASSERT_FALSE (chunkXml (vocalChunk).empty());

    std::vector<float> before;
    for (int i = 0; i < numBusParameters; ++i)
        before.push_back (plugin.parameter (i));

    plugin.setChunk (vocalChunk);

    for (int i = 0; i < numBusParameters; ++i)
        EXPECT_EQ (plugin.parameter (i), before[(size_t) i]) << busParameters[i].name;
    EXPECT_EQ (plugin.getChunk(), chunk);
}

TEST (BusPlugin, LeavesBlocksUntouchedAfterFourSecondsOfSilenceAndWakesOnSound)
{
    constexpr double rate = 44100.0;
    constexpr int block = 512;
    constexpr int silentBlocksProcessed = 4 * 86; // 4 x whole blocks per second

    HostedPlugin plugin (pluginPath (bus()));
    plugin.prepare (rate, block);

    Audio audio (2, std::vector<float> (block));

    // Silent blocks are still processed for four seconds: the noise comes out of them.
    for (int n = 1; n <= silentBlocksProcessed; ++n)
    {
        std::fill (audio[0].begin(), audio[0].end(), 0.0f);
        std::fill (audio[1].begin(), audio[1].end(), 0.0f);
        processBlock (plugin, audio, 0, block);
    }
    EXPECT_GT (peak (audio[0], 0, block), 0.0f) << "block " << silentBlocksProcessed << " was not processed";
    EXPECT_LT (peak (audio[0], 0, block), 1.0e-5f);

    // From then on silence passes as it is, however long it lasts.
    for (int n = 0; n < 200; ++n)
    {
        std::fill (audio[0].begin(), audio[0].end(), 0.0f);
        std::fill (audio[1].begin(), audio[1].end(), 0.0f);
        processBlock (plugin, audio, 0, block);
        ASSERT_EQ (peak (audio[0], 0, block), 0.0f) << "silent block " << silentBlocksProcessed + 1 + n;
        ASSERT_EQ (peak (audio[1], 0, block), 0.0f) << "silent block " << silentBlocksProcessed + 1 + n;
    }

    // The first block with sound is processed: a full-scale tone meets the limiter at once.
    audio = TarvoHost::makeSignal ("sine:1000:0", rate, (double) block / rate, 2);
    const auto input = audio;
    processBlock (plugin, audio, 0, block);
    EXPECT_NE (audio, input);
    EXPECT_LT (peak (audio[0], 0, block), 0.86f);
}

TEST (BusPlugin, BypassLeavesTheInputPlusTheNoise)
{
    for (const char* bypass : {"Bypass", "Momentary Bypass"})
    {
        SCOPED_TRACE (bypass);
        constexpr double rate = 48000.0;
        HostedPlugin plugin (pluginPath (bus()));
        plugin.prepare (rate, 256);

        // Settings that change the sound a lot while the modules run.
        setText (plugin, "Input Drive", "10");
        setText (plugin, "Compressor Threshold", "-40 dB");
        setText (plugin, "Compressor Makeup", "12 dB");
        setText (plugin, "EQ Mid Band Gain", "9 dB");
        setText (plugin, "Output Trim", "-6 dB");
        setText (plugin, bypass, "On");

        // A second of full-scale tone, then a tenth of a second of silence.
        auto audio = TarvoHost::makeSignal ("sine:1000:0", rate, 1.0, 2);
        for (auto& channel : audio)
            channel.resize (channel.size() + (size_t) (0.1 * rate), 0.0f);
        const auto input = audio;
        TarvoHost::renderInBlocks (plugin, audio, 256);

        // Once the modules have glided to neutral (well within half a second) only the noise is left,
        // and the rounding of gains that settle a few steps of float resolution short of 1.
        const size_t settled = (size_t) (0.5 * rate);
        float worst = 0.0f;
        for (size_t c = 0; c < 2; ++c)
            for (size_t i = settled; i < audio[c].size(); ++i)
                worst = std::max (worst, std::abs (audio[c][i] - input[c][i]));
        EXPECT_LT (worst, 1.0e-5f);

        // The silence at the end still gets the noise, which spans about +-1e-6.
        const size_t silenceStart = (size_t) rate;
        EXPECT_GT (peak (audio[0], silenceStart, audio[0].size()), 5.0e-7f);
    }
}

TEST (BusPlugin, CompressorMetersMoveWithoutAutomatingTheHost)
{
    // The compressor writes its meters every block; as automation they would fill a host's lanes.
    HostedPlugin plugin (pluginPath (bus()));
    plugin.prepare (48000.0, 512);
    setText (plugin, "Compressor Threshold", "-30 dB");
    plugin.takeEvents();

    auto audio = TarvoHost::makeSignal ("sine:1000:0", 48000.0, 0.5, 2);
    TarvoHost::renderInBlocks (plugin, audio, 512);

    EXPECT_GT (plugin.parameter (plugin.findParameter ("Compressor Reduction Meter")), 0.0f);
    EXPECT_TRUE (plugin.takeEvents().empty());
}

TEST (BusPlugin, EqPreCompPutsTheEqualiserInFrontOfTheCompressor)
{
    // A steady 100 Hz tone far above a steep compressor's threshold, with the low shelf at 0 and at
    // +9 dB. Behind the compressor the boost comes through whole; in front of it the compressor
    // takes all but a tenth of it (ratio 10).
    struct Case
    {
        const char* eqPreComp;
        double minBoostDb, maxBoostDb;
    };
    const Case cases[] = {{"Off", 8.0, 9.5}, {"On", 0.4, 1.5}};

    constexpr double rate = 48000.0;
    auto levelDb = [&] (const char* eqPreComp, const char* lowGain)
    {
        HostedPlugin plugin (pluginPath (bus()));
        plugin.prepare (rate, 512);
        setText (plugin, "Input Drive In", "Off");
        setText (plugin, "Limiter In", "Off");
        setText (plugin, "Compressor Threshold", "-50 dB");
        setText (plugin, "Compressor Ratio", "10");
        setText (plugin, "Compressor Attack", "1 ms");
        setText (plugin, "Compressor Release", "50 ms");
        setText (plugin, "EQ Pre Comp", eqPreComp);
        setText (plugin, "EQ Low Band Gain", lowGain);

        auto audio = TarvoHost::makeSignal ("sine:100:-20", rate, 1.5, 2);
        TarvoHost::renderInBlocks (plugin, audio, 512);
        return rmsDb (audio[0], (size_t) rate, audio[0].size());
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("EQ Pre Comp ") + c.eqPreComp);
        const double boost = levelDb (c.eqPreComp, "9 dB") - levelDb (c.eqPreComp, "0 dB");
        EXPECT_GT (boost, c.minBoostDb);
        EXPECT_LT (boost, c.maxBoostDb);
    }
}
