// The host's own requests through the dispatcher (set-bypass, the tail and the other questions JUCE's
// wrapper answers) at the numbers hosts send, and numbers outside the table, which must reach nothing.
#include "PluginTestSupport.h"
#include "Render.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace PluginTests;
using TarvoHost::HostedPlugin;
using TarvoHost::HostEvent;

// Hosts send these numbers: with any others the requests never arrive.
static_assert (effSetBypass == 44 && effGetTailSize == 52 && effKeysRequired == 57);
static_assert (effGetNumMidiInputChannels == 78 && effGetNumMidiOutputChannels == 79);
// And the wrapper tells the host of a new latency or new parameter names through these.
static_assert (audioMasterIOChanged == 13 && audioMasterUpdateDisplay == 42);

namespace
{
using Audio = std::vector<std::vector<float>>;

constexpr double rate = 48000.0;
constexpr int block = 512;

// A setting that takes the output level well away from the input's.
void moveTheLevel (HostedPlugin& plugin, const PluginBuild& build)
{
    // The bus trims its output; the vocal leveler and limiter hold a full-scale sine down.
    if (build.label == std::string ("bus"))
        setText (plugin, "Output Trim", "-12 dB");
    else
        setText (plugin, "Voice Intensity", "24");
}

Audio fullScaleSine()
{
    return TarvoHost::makeSignal ("sine:1000:0", rate, 1.0, 2);
}

// The level of the last quarter of the audio, where the modules have settled.
double settledLevelDb (const Audio& audio)
{
    return rmsDb (audio[0], audio[0].size() * 3 / 4, audio[0].size());
}

double renderedLevelDb (HostedPlugin& plugin)
{
    auto audio = fullScaleSine();
    TarvoHost::renderInBlocks (plugin, audio, block);
    return settledLevelDb (audio);
}
} // namespace

TEST (HostRequests, SetBypassSwitchesTheBypassParameterAndTheOutputFollows)
{
    const double inputDb = settledLevelDb (fullScaleSine());

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        plugin.prepare (rate, block);
        moveTheLevel (plugin, build);
        const int bypass = plugin.findParameter ("Bypass");

        // A host that asks first is told it may leave bypassing to the plug-in.
        EXPECT_TRUE (plugin.canDo ("bypass"));

        const double processedDb = renderedLevelDb (plugin);
        EXPECT_GT (std::abs (processedDb - inputDb), 1.0);
        plugin.takeEvents();

        EXPECT_TRUE (plugin.setBypass (true));
        EXPECT_EQ (plugin.parameterText (bypass), "On");
        EXPECT_NEAR (renderedLevelDb (plugin), inputDb, 0.01);

        EXPECT_TRUE (plugin.setBypass (false));
        EXPECT_EQ (plugin.parameterText (bypass), "Off");
        EXPECT_NEAR (renderedLevelDb (plugin), processedDb, 0.1);

        // A recording host sees both changes as automation of "Bypass".
        std::vector<float> automated;
        for (const auto& event : plugin.takeEvents())
            if (event.kind == HostEvent::automate && event.index == bypass)
                automated.push_back (event.value);
        EXPECT_EQ (automated, (std::vector<float>{1.0f, 0.0f}));
    }
}

TEST (HostRequests, AnswersTheTailAndTheOtherQuestionsTheWrapperHandles)
{
    struct Question
    {
        const char* name;
        int opcode;
        intptr_t answer;
    };

    // No tail (so no sound in stop), keyboard focus for the editor's value labels, no MIDI.
    const Question questions[] = {
        {"tail size", effGetTailSize, 0},
        {"keys required", effKeysRequired, 1},
        {"MIDI input channels", effGetNumMidiInputChannels, 0},
        {"MIDI output channels", effGetNumMidiOutputChannels, 0},
    };

    for (const auto& build : plugins())
    {
        HostedPlugin plugin (pluginPath (build));

        for (double sampleRate : {44100.0, 96000.0})
        {
            plugin.prepare (sampleRate, block);

            for (const auto& question : questions)
                EXPECT_EQ (plugin.dispatch (question.opcode), question.answer)
                    << build.label << " at " << sampleRate << " Hz: " << question.name;

            EXPECT_EQ (plugin.tailSamples(), 0);
        }
    }
}

TEST (HostRequests, OpcodesOutsideTheTableChangeNothing)
{
    // Past the end, far out, and the numbers a host built on fst's unedited header sends for the
    // opcodes that header does not number (one of them once arrived here as set-bypass).
    std::vector<int> outside{-1, fst_effLast, fst_effLast + 1, 128, 1000, 0x7fffffff};
    for (int placeholder : {TARVO_FST_PLACEHOLDER_OPCODES})
        outside.push_back (placeholder);

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);

        HostedPlugin untouched (pluginPath (build));
        untouched.prepare (rate, block);
        const auto expectedParameters = untouched.parameters();
        auto expected = fullScaleSine();
        TarvoHost::renderInBlocks (untouched, expected, block);

        HostedPlugin plugin (pluginPath (build));
        plugin.prepare (rate, block);

        for (int opcode : outside)
        {
            char buffer[256] = {};
            EXPECT_EQ (plugin.dispatch (opcode, 0, 1, buffer, 1.0f), 0) << opcode;
            EXPECT_TRUE (std::all_of (std::begin (buffer), std::end (buffer), [] (char c) { return c == 0; }))
                << opcode;
        }

        EXPECT_TRUE (plugin.takeEvents().empty());

        const auto parameters = plugin.parameters();
        ASSERT_EQ (parameters.size(), expectedParameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (parameters[i].value, expectedParameters[i].value) << parameters[i].name;

        auto audio = fullScaleSine();
        TarvoHost::renderInBlocks (plugin, audio, block);
        float largestDifference = 0.0f;
        for (size_t c = 0; c < audio.size(); ++c)
            for (size_t i = 0; i < audio[c].size(); ++i)
                largestDifference = std::max (largestDifference, std::abs (audio[c][i] - expected[c][i]));
        EXPECT_EQ (largestDifference, 0.0f) << "the output differs from an untouched instance's";
    }
}
