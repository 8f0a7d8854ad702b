/*
 * Helpers that the plug-in tests share. They hold a fixed table of the two builds, with paths
 * built from directories set at compile time. They also set parameters from display text, measure
 * level, write state chunks to temporary files, take snapshots of this process's thread names, and
 * run the host program through a shell pipe while capturing its output. Thread snapshots are
 * sorted name lists, so two snapshots compare equal only when they hold the same names the same
 * number of times. threadsAfterTheyWindDown polls until that holds, and expectHostEndsCleanly
 * builds on runHost.
 */
#include "PluginTestSupport.h"

#include "Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <sys/wait.h>

namespace PluginTests
{

const std::vector<PluginBuild>& plugins()
{
    // Built once, on the first call. bus() and vocal() index into it, so the bus entry must stay
    // first and the vocal one second.
    static const std::vector<PluginBuild> list {
        { "bus", "tarvo_bus.so", "Tarvo Bus", "TarvoBus", "TrvB", 0x10000, 830, 390 },
        { "vocal", "tarvo_zolva.so", "Tarvo Zolvanic", "TarvoZolvanic", "TZlv", 0x10001, 632, 374 },
    };
    return list;
}

const PluginBuild& bus()
{
    return plugins()[0];
}

const PluginBuild& vocal()
{
    return plugins()[1];
}

std::string pluginPath (const PluginBuild& build)
{
    return std::string (TARVO_PLUGIN_DIR) + "/" + build.file;
}

std::string fixturePath (const std::string& file)
{
    return std::string (TARVO_FIXTURE_DIR) + "/" + file;
}

void setText (TarvoHost::HostedPlugin& plugin, const std::string& name, const std::string& text)
{
    // A failing ASSERT here returns only from this helper, so the caller goes on, but the failure
    // is still recorded on the running test.
    const int index = plugin.findParameter (name);
    ASSERT_GE (index, 0) << name;
    ASSERT_TRUE (plugin.setParameterFromText (index, text)) << name << " = " << text;
}

double rmsDb (const std::vector<float>& samples, size_t from, size_t to)
{
    // The squares are summed in double and the mean square is turned into dB with 10·log10, so a
    // full-scale sine (mean square 0.5) gives about -3.01 dB.
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) samples[i] * samples[i];
    return 10.0 * std::log10 (sum / (double) (to - from));
}

std::string writeStateWithTheme (const PluginBuild& build, const std::string& theme, const std::string& size)
{
    // The name carries the label, theme and size, so calls with the same three overwrite one file,
    // e.g. vocal-Vintage-1.0.chunk.
    const auto file = ::testing::TempDir() + build.label + "-" + theme + "-" + size + ".chunk";
    // Only the root element, with its version, size and theme attributes, is written; no other
    // setting appears in it.
    const auto xml = "<" + std::string (build.stateType) + " version=\"" + std::to_string (build.versionCode)
                     + "\" plugin_size=\"" + size + "\" plugin_theme=\"" + theme + "\"/>";
    TarvoHost::writeBytes (file, chunkFromXml (xml));
    return file;
}

std::vector<std::string> threadsOfThisProcess()
{
    std::vector<std::string> names;

    // Each entry under /proc/self/task is one thread of this process, and its comm file holds that
    // thread's name, which Linux truncates to 15 characters.
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path() / "comm");
        std::string name;
        std::getline (comm, name);
        names.push_back (name);
    }

    // Sorted so that directory order does not matter. Repeated names are kept, so two threads of
    // one name count twice.
    std::sort (names.begin(), names.end());
    return names;
}

std::vector<std::string> threadsAfterTheyWindDown (const std::vector<std::string>& before)
{
    // Polls every 10 ms for up to one second. The last snapshot is returned even when it still
    // differs, so the caller's comparison shows what remains.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (1);
    auto threads = threadsOfThisProcess();

    while (threads != before && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        threads = threadsOfThisProcess();
    }

    return threads;
}

CommandResult runHost (const std::string& arguments, const std::string& prefix)
{
    // The 2>&1 merges standard error into the one pipe. The program path is single-quoted, and the
    // arguments go in exactly as given.
    const std::string command = prefix + " '" + TARVO_HOST_PROGRAM + "' " + arguments + " 2>&1";
    CommandResult result;

    FILE* pipe = popen (command.c_str(), "r");

    // When the shell cannot be started, exitCode stays -1 and output stays empty.
    if (pipe == nullptr)
        return result;

    std::array<char, 4096> buffer;

    // fread returns 0 at end of file, which ends the loop.
    while (auto count = std::fread (buffer.data(), 1, buffer.size(), pipe))
        result.output.append (buffer.data(), count);

    const int status = pclose (pipe);
    // A normal exit gives its own status. Death by a signal maps to 128 plus the signal number, as
    // shells report it, so SIGSEGV (11) gives 139.
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return result;
}

void expectHostEndsCleanly (const std::string& arguments)
{
    const auto result = runHost (arguments);
    EXPECT_EQ (result.exitCode, 0) << arguments << "\n" << result.output;
    // JUCE prints this text for a failed jassert, so finding it anywhere in the captured output
    // fails the check.
    EXPECT_EQ (result.output.find ("JUCE Assertion failure"), std::string::npos) << arguments << "\n"
                                                                                 << result.output;
}

std::string rootAttribute (const std::string& xml, const std::string& name)
{
    // The search starts after the XML declaration, so the declaration's own version is never
    // matched. The leading space in the key keeps plugin_version from matching a search for
    // version.
    const auto root = xml.find ("?>") == std::string::npos ? 0 : xml.find ("?>") + 2;
    const auto key = " " + name + "=\"";
    const auto start = xml.find (key, root);

    if (start == std::string::npos)
        return "(none)";

    const auto valueStart = start + key.size();
    // The value runs to the next double quote, so searching for version in <X version="7"/> gives
    // 7.
    return xml.substr (valueStart, xml.find ('"', valueStart) - valueStart);
}

} // namespace PluginTests
