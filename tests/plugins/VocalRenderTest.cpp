#include "GoldenRender.h"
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
float peakOf (const std::vector<float>& samples, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min (to, samples.size()); ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}
} // namespace

TEST (VocalPlugin, ShowsItsParameterTable)
{
    struct Row
    {
        const char* name;
        const char* text;
        const char* label;
        bool automatable;
    };

    const Row rows[] = {
        { "Voice Intensity", "0.0 dB", "dB", true },
        { "Leveler Reduction Meter", "0.00", "", false },
        { "High-Pass Filter Frequency", "25Hz", "Hz", true },
        { "High-Pass Filter Bump", "Off", "", true },
        { "Low-Pass Filter Frequency", "18.5kHz", "Hz", true },
        { "Bright Boost", "Off", "", true },
        { "Bypass", "Off", "", true },
        { "Momentary Bypass", "Off", "", false },
    };

    HostedPlugin plugin (pluginPath (vocal()));
    const auto parameters = plugin.parameters();
    ASSERT_EQ (parameters.size(), std::size (rows));

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        EXPECT_EQ (parameters[i].name, rows[i].name) << "index " << i;
        EXPECT_EQ (parameters[i].text, rows[i].text) << rows[i].name;
        EXPECT_EQ (parameters[i].label, rows[i].label) << rows[i].name;
        EXPECT_EQ (parameters[i].automatable, rows[i].automatable) << rows[i].name;
    }
}

TEST (VocalPlugin, MonoProcessesAndWritesItsOneChannel)
{
    HostedPlugin plugin (pluginPath (vocal()));
    plugin.prepare (48000.0, 512, 1);
    setText (plugin, "Voice Intensity", "24");

    auto audio = TarvoHost::makeSignal ("sine:1000:0", 48000.0, 2.0, 1);
    TarvoHost::renderInBlocks (plugin, audio, 512);
    EXPECT_NEAR (peakOf (audio[0], 48000, 96000), 0.8745f, 0.002f);
}

TEST (VocalPlugin, TheLevelerSendsItsReductionMeterToTheHost)
{
    // Hosts that draw a gain-reduction meter in their mixer read it from the automation callback.
    HostedPlugin plugin (pluginPath (vocal()));
    plugin.prepare (48000.0, 512);
    const int meter = plugin.findParameter ("Leveler Reduction Meter");
    ASSERT_GE (meter, 0);
    setText (plugin, "Voice Intensity", "24");
    plugin.takeEvents();

    // Published at the first sample and every 1024 samples after it.
    auto audio = TarvoHost::makeSignal ("sine:1000:0", 48000.0, 1.0, 2);
    TarvoHost::renderInBlocks (plugin, audio, 512);

    std::vector<float> sent;
    for (const auto& event : plugin.takeEvents())
    {
        EXPECT_EQ (event.kind, TarvoHost::HostEvent::automate);
        EXPECT_EQ (event.index, meter) << "only the meter moves by itself";
        sent.push_back (event.value);
    }

    ASSERT_EQ (sent.size(), 47u);
    EXPECT_EQ (sent.front(), 0.0f); // nothing reduced yet
    EXPECT_GT (sent.back(), 0.5f);  // about 7.8 dB of reduction
    EXPECT_EQ (sent.back(), plugin.parameter (meter));
}

TEST (VocalPlugin, KeepsItsThemeInTheStateChunk)
{
    HostedPlugin plugin (pluginPath (vocal()));
    plugin.setChunk (chunkFromXml ("<TarvoZolvanic version=\"65537\" plugin_size=\"1.0\" plugin_theme=\"Vintage\"/>"));
    const auto xml = chunkXml (plugin.getChunk());
    EXPECT_NE (xml.find ("plugin_theme=\"Vintage\""), std::string::npos) << xml;

    HostedPlugin fresh (pluginPath (vocal()));
    fresh.setChunk (plugin.getChunk());
    EXPECT_EQ (chunkXml (fresh.getChunk()), xml);
}

// Reference renders of the short program (a 20 Hz - 20 kHz sweep at -12 dBFS for 0.6 s, 1 kHz bursts
// at -6 dBFS for 0.4 s, 0.2 s of silence, 0.6 s of a full-scale 1 kHz sine; the right channel at 0.9
// of the left). Before they were checked in, each was checked against the processor's figures (the
// settled ones are measured over longer signals in MonoProcessesAndWritesItsOneChannel and in the
// processor's own tests): in the final sine, which is too short for the leveler to settle, the
// default intensity stays under the limiter's threshold (about 0.55, settling towards 0.571); at
// +24 dB nothing exceeds the limiter's ceiling of 0.8754; with Bypass the sine passes at full scale;
// the filter settings change the sweep and bursts and leave the meters' floor alone. The checks below
// repeat those bounds on every run.
TEST (VocalPlugin, RendersMatchTheirReferences)
{
    struct Case
    {
        GoldenCase golden;
        float finalSineLow, finalSineHigh; // bounds of the last sine's peak
    };

    const Case cases[] = {
        { { "defaults-44k", 44100.0, 512, {} }, 0.5f, 0.6f },
        { { "defaults-96k", 96000.0, 480, {} }, 0.5f, 0.6f },
        { { "hot-bump-44k", 44100.0, 256, { { "Voice Intensity", "24" }, { "High-Pass Filter Bump", "On" } } },
          0.5f, 0.8754f },
        { { "dark-bright-96k",
            96000.0,
            1024,
            { { "High-Pass Filter Frequency", "120Hz" }, { "Low-Pass Filter Frequency", "6kHz" }, { "Bright Boost", "On" } } },
          0.3f, 0.8754f },
        { { "bypass-44k", 44100.0, 512, { { "Voice Intensity", "24" }, { "Bypass", "On" } } }, 0.999f, 1.001f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.golden.name);
        const auto audio = renderGolden (vocal(), c.golden);

        const auto rate = c.golden.sampleRate;
        const float peak = peakOf (audio[0], static_cast<size_t> (1.5 * rate), static_cast<size_t> (1.8 * rate));
        EXPECT_GE (peak, c.finalSineLow);
        EXPECT_LE (peak, c.finalSineHigh);

        EXPECT_TRUE (matchesGolden (vocal(), c.golden, audio, 1.0e-4f));
    }
}
