// What a plug-in leaves behind when the host closes its last instance. JUCE starts a message thread
// and a timer thread with the first instance and shuts itself down with the last one, on the host's
// thread; nothing of it may still run then, or be torn down from there while its thread could still
// touch it.
#include "PluginTestSupport.h"
#include "Render.h"
#include "Signals.h"

#include <gtest/gtest.h>

using namespace PluginTests;
using TarvoHost::HostedPlugin;

namespace
{
// The vintage theme draws the vocal plug-in's background picture; the bus plug-in draws its texture
// in any theme.
std::string stateFile (const PluginBuild& build)
{
    return writeStateWithTheme (build, build.label == std::string ("vocal") ? "Vintage" : "Modern");
}
} // namespace

TEST (LastClose, StopsEveryThreadThePluginStarted)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        const auto before = threadsOfThisProcess();

        {
            HostedPlugin plugin (pluginPath (build));
            plugin.setChunk (TarvoHost::readBytes (stateFile (build)));
            plugin.prepare (48000.0, 512);
            auto audio = TarvoHost::makeSignal ("sine:1000:-6", 48000.0, 0.1, 2);
            TarvoHost::renderInBlocks (plugin, audio, 512);

            EXPECT_GT (threadsOfThisProcess().size(), before.size()) << "JUCE's message and timer threads";
        }

        EXPECT_EQ (threadsAfterTheyWindDown (before), before);
    }
}

// Debug builds (the sanitizer pass) report through JUCE's assertions what is torn down off its thread
// at the last close, such as a timer still running; release builds print nothing either way.
TEST (LastClose, LeavesJuceNothingToTearDownOffItsThread)
{
    for (const auto& build : plugins())
    {
        const auto state = " --load-state '" + stateFile (build) + "'";
        const auto out = ::testing::TempDir() + build.label + "-last-close.wav";

        for (const auto& arguments : {"info '" + pluginPath (build) + "'" + state,
                                      "render '" + pluginPath (build) + "'" + state +
                                          " --signal sine:1000:-6 --seconds 0.5 --out '" + out + "'"})
            expectHostEndsCleanly (arguments);
    }
}
