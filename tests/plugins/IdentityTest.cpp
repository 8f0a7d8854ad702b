/*
 * Checks what each built plug-in presents to a host: compile-time record layouts, the identity
 * fields and flags of the effect record, pin descriptions, the bypass parameter pair, exported
 * symbols, accepted speaker arrangements, and processing of odd block lengths. One test also scans
 * the binary for a single link timestamp and compares it with the file's modification time. Each
 * test loops over plugins() and creates a fresh HostedPlugin for every build, so no state carries
 * from one build to the next.
 */
#include "PluginTestSupport.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <sys/stat.h>

using namespace PluginTests;
using TarvoHost::HostedPlugin;

// The records and flags as hosts lay them out and the wrapper writes or reads them (64-bit).
static_assert (sizeof (AEffect) == 192 && offsetof (AEffect, uniqueID) == 112);
// A wrong size or offset fails the build here, rather than at load time in a host.
static_assert (offsetof (AEffect, processDoubleReplacing) == 128);
static_assert (sizeof (VstPinProperties) == 128 && offsetof (VstPinProperties, shortLabel) == 72);
// These are bit values, combined with | in the pin test below.
static_assert (kVstPinIsActive == 1 && kVstPinIsStereo == 2 && kVstPinUseSpeaker == 4);
static_assert (sizeof (VstTimeInfo) == 88 && offsetof (VstTimeInfo, smpteOffset) == 72);
static_assert (offsetof (VstTimeInfo, smpteFrameRate) == 76 && offsetof (VstTimeInfo, flags) == 84);
static_assert (sizeof (VstSpeakerProperties) == 112 && offsetof (VstSpeakerArrangement, speakers) == 8);

TEST (PluginIdentity, BothPluginsPresentThemselvesToTheHost)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        auto& fx = plugin.effect();

        EXPECT_EQ (plugin.effectName(), build.name);
        EXPECT_EQ (plugin.product(), build.name);
        EXPECT_EQ (plugin.vendor(), "Tessark Sonics");
        EXPECT_EQ (plugin.uniqueIdText(), build.uniqueId);
        EXPECT_EQ (fx.version, build.versionCode);
        EXPECT_EQ (plugin.vendorVersion(), build.versionCode);
        EXPECT_EQ (plugin.category(), kPlugCategEffect);
        EXPECT_EQ (fx.numInputs, 2);
        EXPECT_EQ (fx.numOutputs, 2);
        EXPECT_EQ (fx.numPrograms, 1);
        EXPECT_TRUE (fx.flags & effFlagsHasEditor);
        EXPECT_TRUE (fx.flags & effFlagsCanReplacing);
        EXPECT_TRUE (fx.flags & effFlagsProgramChunks);
        EXPECT_TRUE (fx.flags & effFlagsNoSoundInStop);
        EXPECT_FALSE (fx.flags & effFlagsIsSynth);

        // Each pin is active and described by its speaker; the left one of a pair is marked stereo.
        for (const auto& [opcode, bus] : { std::pair { effGetInputProperties, "Input " },
                                           std::pair { effGetOutputProperties, "Output " } })
        {
            for (int channel : { 0, 1 })
            {
                VstPinProperties pin {};
                // The dispatcher returns 1 when it has filled in the pin. rfind from position 0 is
                // a prefix test, so the label must begin with the bus name.
                ASSERT_EQ (plugin.dispatch (opcode, channel, 0, &pin), 1);
                EXPECT_EQ (std::string (pin.label).rfind (bus, 0), 0u) << pin.label; // the bus name, then the channel
                // Channel 0 expects 1|4|2 = 7, and channel 1 expects 1|4 = 5.
                EXPECT_EQ (pin.flags, kVstPinIsActive | kVstPinUseSpeaker | (channel == 0 ? kVstPinIsStereo : 0))
                    << pin.label;
                EXPECT_EQ (pin.arrangementType, kSpeakerArrStereo) << pin.label;
            }
        }
    }
}

TEST (PluginIdentity, EachPluginCarriesTheTimeItWasLinked)
{
    // The settings menu's "Built" date: written by the link step, so it is as new as the file,
    // whatever the compiler cache served.
    constexpr char shape[] = "dddd-dd-ddTdd:dd:ddZ";
    // length is 20, the pattern without its terminating zero.
    constexpr size_t length = sizeof (shape) - 1;

    // Each 'd' accepts any digit, and every other character must match exactly. The byte after the
    // stamp must be zero, so a longer string that merely begins with a stamp does not count.
    const auto matches = [&] (const std::uint8_t* text)
    {
        for (size_t i = 0; i < length; ++i)
            if (shape[i] == 'd' ? ! std::isdigit (text[i]) : text[i] != shape[i])
                return false;

        return text[length] == 0;
    };

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        const auto bytes = TarvoHost::readBytes (pluginPath (build));
        std::vector<std::string> stamps;

        // The bound i + length < size keeps text[length] inside the file, so the terminator check
        // never reads past the end.
        for (size_t i = 0; i + length < bytes.size(); ++i)
            if (matches (&bytes[i]))
                stamps.emplace_back (reinterpret_cast<const char*> (&bytes[i]), length);

        // Exactly one stamp is required: none found or more than one both fail.
        ASSERT_EQ (stamps.size(), 1u);

        std::tm linked {};
        // The stamp is UTC, so timegm converts it below without regard to the local time zone.
        std::istringstream (stamps[0]) >> std::get_time (&linked, "%Y-%m-%dT%H:%M:%SZ");
        struct stat file {};
        ASSERT_EQ (stat (pluginPath (build).c_str(), &file), 0);

        // The file's modification time minus the stamp must fall in [0, 300) seconds.
        const auto secondsBeforeTheFile = std::difftime (file.st_mtime, timegm (&linked));
        EXPECT_GE (secondsBeforeTheFile, 0.0) << stamps[0];
        EXPECT_LT (secondsBeforeTheFile, 300.0) << stamps[0]; // a slow link of a sanitizer build
    }
}

TEST (PluginIdentity, TheBypassPairComesLastAndOnlyTheFirstIsAutomatable)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        const auto params = plugin.parameters();
        ASSERT_GE (params.size(), 2u);

        // Bypass must be second to last and Momentary Bypass last.
        const auto& bypass = params[params.size() - 2];
        const auto& momentary = params.back();
        EXPECT_EQ (bypass.name, "Bypass");
        EXPECT_EQ (bypass.text, "Off");
        EXPECT_TRUE (bypass.automatable);
        EXPECT_EQ (momentary.name, "Momentary Bypass");
        EXPECT_EQ (momentary.text, "Off");
        EXPECT_FALSE (momentary.automatable);

        // A normalized value of 1.0 must display as "On".
        plugin.setParameter (static_cast<int> (params.size()) - 2, 1.0f);
        EXPECT_EQ (plugin.parameterText (static_cast<int> (params.size()) - 2), "On");
    }
}

TEST (PluginIdentity, OnlyTheTwoEntryPointsAreExported)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        // Lists the dynamic symbols the library defines. The last space-separated word of each
        // line is taken as the symbol name.
        const std::string command = "nm -D --defined-only '" + pluginPath (build) + "'";
        FILE* pipe = popen (command.c_str(), "r");
        ASSERT_NE (pipe, nullptr);

        std::vector<std::string> symbols;
        char line[512];
        while (std::fgets (line, sizeof (line), pipe) != nullptr)
        {
            std::string text (line);
            // The newline is stripped first so it does not end up in the symbol name.
            text.erase (text.find_last_not_of ("\n") + 1);
            symbols.push_back (text.substr (text.find_last_of (' ') + 1));
        }
        // pclose returns nm's exit status, so a failing nm fails here even when it printed
        // nothing.
        EXPECT_EQ (pclose (pipe), 0);

        // Sorting makes the comparison independent of nm's order. "VSTPluginMain" sorts before
        // "main" because uppercase letters come first in ASCII.
        std::sort (symbols.begin(), symbols.end());
        EXPECT_EQ (symbols, (std::vector<std::string> { "VSTPluginMain", "main" }));
    }
}

TEST (PluginIdentity, AcceptsMonoAndStereoButNothingElse)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        // Channel counts 1 and 2 must both be accepted.
        EXPECT_TRUE (plugin.setSpeakerArrangement (1));
        EXPECT_TRUE (plugin.setSpeakerArrangement (2));

        // Mono in, stereo out is refused.
        VstSpeakerArrangement in {}, out {};
        in.type = kSpeakerArrMono;
        in.numChannels = 1;
        out.type = kSpeakerArrStereo;
        out.numChannels = 2;
        // The input arrangement travels as an integer in the value argument and the output in ptr.
        // A return of 0 means the pair was refused.
        EXPECT_EQ (plugin.dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t> (&in), &out), 0);
    }
}

TEST (PluginIdentity, ProcessesAudioInBlocksOfAnyLength)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        plugin.prepare (48000.0, 512);

        // 1000 samples leave room for the longest block. The lengths include 1, an odd 37, and 0,
        // and none exceeds the 512 given to prepare.
        std::vector<float> left (1000, 0.25f), right (1000, -0.25f);
        std::vector<float*> channels { left.data(), right.data() };

        for (int length : { 512, 1, 37, 0, 500 })
            plugin.process (channels, length);

        // After all five calls on the same buffers, every left sample must still be finite.
        for (float sample : left)
            ASSERT_TRUE (std::isfinite (sample));
    }
}
