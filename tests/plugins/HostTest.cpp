/*
 * Drives the test host in two ways: in process through HostedPlugin, and as a command through
 * runHost. The tests check exit codes and printed lines for load errors, bad arguments, the info
 * report, the editor without a display, rendering with state files, and the signal generator. As
 * the tests expect, exit code 3 marks a file that cannot be loaded as a plug-in, 2 a malformed
 * command line, and 1 a well-formed request that fails. State files written by one run are read
 * back by later runs, or parsed with chunkXml and rootAttribute.
 */
#include "PluginTestSupport.h"
#include "support/TestSupport.h"
#include "Render.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace PluginTests;
using TarvoHost::HostedPlugin;
using TarvoHost::LoadError;

namespace
{
// How `info` reports the editor's size.
std::string editorLine (int width, int height)
{
    // Callers search the info output for this exact text, so its spacing must match the host's
    // formatting.
    return "editor: " + std::to_string (width) + " x " + std::to_string (height);
}
} // namespace

TEST (Host, ReportsFilesThatAreNoPluginsAsLoadErrors)
{
    // The file has a shared-object name but holds plain text, so loading must fail on its content
    // rather than on a missing path.
    const std::string notAnObject = ::testing::TempDir() + "not-a-plugin.so";
    std::ofstream (notAnObject) << "this is text";

    const std::string files[] = { "/nonexistent/plugin.so", notAnObject, fixturePath ("fixture_no_entry.so"),
                                  fixturePath ("fixture_null_effect.so") };

    for (const auto& file : files)
    {
        // Each file must fail in both paths: the constructor throws LoadError, and the command
        // exits with 3 and prints an error line.
        EXPECT_THROW (HostedPlugin plugin (file), LoadError) << file;

        const auto result = runHost ("info '" + file + "'");
        EXPECT_EQ (result.exitCode, 3) << result.output;
        EXPECT_NE (result.output.find ("error: "), std::string::npos) << result.output;
    }
}

TEST (Host, RejectsUnknownCommandsAndOptions)
{
    // Exit code 2 is expected for an empty command, a missing path, an unknown command, an unknown
    // option and a channel count of 3. Exit code 1 is expected for a well-formed option whose
    // value names no known signal or parameter.
    EXPECT_EQ (runHost ("").exitCode, 2);
    EXPECT_EQ (runHost ("info").exitCode, 2);
    EXPECT_EQ (runHost ("frobnicate '" + pluginPath (bus()) + "'").exitCode, 2);
    EXPECT_EQ (runHost ("info '" + pluginPath (bus()) + "' --bogus").exitCode, 2);
    EXPECT_EQ (runHost ("render '" + pluginPath (bus()) + "' --channels 3").exitCode, 2);
    EXPECT_EQ (runHost ("render '" + pluginPath (bus()) + "' --signal hum").exitCode, 1);
    EXPECT_EQ (runHost ("render '" + pluginPath (bus()) + "' --set NoSuchParameter=1").exitCode, 1);
}

TEST (Host, InfoPrintsIdentityAndTheParameterTable)
{
    for (const auto& build : plugins())
    {
        // The path is single-quoted so the command line keeps it as one argument.
        const auto result = runHost ("info '" + pluginPath (build) + "'");
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_NE (result.output.find (std::string ("name: ") + build.name), std::string::npos) << result.output;
        EXPECT_NE (result.output.find (std::string ("unique id: ") + build.uniqueId), std::string::npos);
        EXPECT_NE (result.output.find ("vendor: Tessark Sonics"), std::string::npos);
        // The whole flags line is matched, so the four flags must appear in this order.
        EXPECT_NE (result.output.find ("flags: editor replacing chunks no-sound-in-stop"), std::string::npos);
        EXPECT_NE (result.output.find ("Momentary Bypass"), std::string::npos);
        EXPECT_NE (result.output.find (editorLine (build.frameWidth, build.frameHeight)), std::string::npos)
            << result.output;
    }
}

TEST (Host, WithoutADisplayInfoReportsTheFrameSizeAndTheEditorFailsCleanly)
{
    // A render server or a plug-in scanner: the host asks for the editor's size, which builds the
    // editor, with no X display to fit it on.
    const std::string headless = "env -u DISPLAY";

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        const auto baseSize = editorLine (build.frameWidth, build.frameHeight);

        // Runs the command through env with DISPLAY unset, so the frame size must be reported with
        // no X display.
        auto result = runHost ("info '" + pluginPath (build) + "'", headless);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_NE (result.output.find (baseSize), std::string::npos) << result.output;

        // A size the user chose stays in the state, although only the base size is offered.
        const auto larger = writeStateWithTheme (build, "Modern", "1.5");
        // The state saved after loading the 1.5 state shows whether the chosen size survives a
        // headless load and save.
        const auto saved = ::testing::TempDir() + build.label + "-saved.chunk";

        result = runHost ("info '" + pluginPath (build) + "' --load-state '" + larger + "' --save-state '"
                              + saved + "'",
                          headless);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_NE (result.output.find (baseSize), std::string::npos) << result.output;
        // plugin_size is compared as text on the root element, so "1.5" must come back unchanged.
        EXPECT_EQ (rootAttribute (chunkXml (TarvoHost::readBytes (saved)), "plugin_size"), "1.5");

        // On a display that has room, the same state opens at one and a half times the size.
        if (TestSupport::haveDisplay())
        {
            result = runHost ("info '" + pluginPath (build) + "' --load-state '" + larger + "'");
            // Integer arithmetic scales the frame: 600 x 400 becomes 900 x 600, and an odd width
            // such as 601 rounds down to 901.
            EXPECT_NE (result.output.find (editorLine (build.frameWidth * 3 / 2, build.frameHeight * 3 / 2)),
                       std::string::npos)
                << result.output;
        }

        // Without --open-anyway, the editor command stops at the display check and exits with 1.
        result = runHost ("editor '" + pluginPath (build) + "' --seconds 0.1", headless);
        EXPECT_EQ (result.exitCode, 1) << result.output;
        EXPECT_NE (result.output.find ("error: cannot open the X display"), std::string::npos)
            << result.output;

        // A validator with no display opens the editor all the same, while audio runs, then closes
        // the editor and the plug-in: an error of the host's, not a signal, and the state as it was.
        const auto afterOpening = ::testing::TempDir() + build.label + "-opened-without-display.chunk";
        // --open-anyway forces the editor open headless while audio runs for 0.3 s. The run must
        // still exit with 1, and the saved state must keep the loaded size and theme.
        result = runHost ("editor '" + pluginPath (build) + "' --open-anyway --audio --seconds 0.3 --load-state '"
                              + larger + "' --save-state '" + afterOpening + "'",
                          headless);
        EXPECT_EQ (result.exitCode, 1) << result.output;
        EXPECT_NE (result.output.find ("editor: opened without a display"), std::string::npos) << result.output;
        EXPECT_NE (result.output.find ("error: cannot open the X display"), std::string::npos)
            << result.output;
        const auto xml = chunkXml (TarvoHost::readBytes (afterOpening));
        EXPECT_EQ (rootAttribute (xml, "plugin_size"), "1.5");
        EXPECT_EQ (rootAttribute (xml, "plugin_theme"), "Modern");
    }
}

TEST (Host, RendersSignalsAndSavesAndLoadsState)
{
    const auto dir = ::testing::TempDir();
    const auto wav = dir + "render.wav", state = dir + "state.bin";

    // 0.5 s at 44100 Hz is 22050 frames, checked below. Blocks of 100 leave a final block of 50
    // samples.
    auto result = runHost ("render '" + pluginPath (bus()) + "' --signal sine:1000:-6 --seconds 0.5 --rate 44100 --block 100 "
                           "--set Bypass=1 --out '" + wav + "' --save-state '" + state + "'");
    ASSERT_EQ (result.exitCode, 0) << result.output;

    double rate = 0.0;
    const auto audio = TarvoHost::readAudioFile (wav, rate);
    EXPECT_EQ (rate, 44100.0);
    ASSERT_EQ (audio.size(), 2u);
    EXPECT_EQ (audio[0].size(), 22050u);

    const auto chunk = TarvoHost::readBytes (state);
    // chunkXml must find XML in the saved bytes.
    EXPECT_FALSE (chunkXml (chunk).empty());

    // Loading the same file back must succeed, which closes the round trip.
    result = runHost ("info '" + pluginPath (bus()) + "' --load-state '" + state + "'");
    EXPECT_EQ (result.exitCode, 0) << result.output;
}

TEST (Host, GeneratesTheDocumentedSignals)
{
    // One second at 48000 Hz gives 48000 samples per channel. The first channel must peak at 1.0
    // and the second at 0.9.
    const auto sine = TarvoHost::makeSignal ("sine:1000:0", 48000.0, 1.0, 2);
    ASSERT_EQ (sine.size(), 2u);
    EXPECT_EQ (sine[0].size(), 48000u);
    EXPECT_NEAR (*std::max_element (sine[0].begin(), sine[0].end()), 1.0f, 1.0e-4f);
    EXPECT_NEAR (*std::max_element (sine[1].begin(), sine[1].end()), 0.9f, 1.0e-4f);

    // The requested length of 0.0 is not used; the program signal still spans programSeconds(), so
    // its length comes from the signal itself.
    const auto program = TarvoHost::makeSignal ("program", 44100.0, 0.0, 1);
    EXPECT_EQ (program[0].size(), static_cast<size_t> (TarvoHost::programSeconds() * 44100.0));

    // A non-numeric frequency and a sweep with too few fields both throw invalid_argument.
    EXPECT_THROW (TarvoHost::makeSignal ("sine:abc:0", 48000.0, 1.0, 1), std::invalid_argument);
    EXPECT_THROW (TarvoHost::makeSignal ("sweep:20", 48000.0, 1.0, 1), std::invalid_argument);
}
