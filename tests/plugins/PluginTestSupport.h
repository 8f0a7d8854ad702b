#pragma once

#include "HostedPlugin.h"
#include "StateChunk.h"

#include <string>
#include <vector>

namespace PluginTests
{
struct PluginBuild
{
    const char* label;       // "bus", "vocal"
    const char* file;        // tarvo_bus.so
    const char* name;        // "Tarvo Bus"
    const char* stateType;   // "TarvoBus"
    const char* uniqueId;    // "TrvB"
    int versionCode;
    int frameWidth, frameHeight; // the editor at scale 1: the panel with the 40-pixel bar above it
};

const std::vector<PluginBuild>& plugins();
const PluginBuild& bus();
const PluginBuild& vocal();

std::string pluginPath (const PluginBuild& build);
std::string fixturePath (const std::string& file);

struct CommandResult
{
    int exitCode = -1;
    std::string output; // standard output and error together
};

// Sets a parameter, found by name, from its display text; fails the test when either is refused.
void setText (TarvoHost::HostedPlugin& plugin, const std::string& name, const std::string& text);

// The RMS level of samples [from, to) in dB.
double rmsDb (const std::vector<float>& samples, size_t from, size_t to);

// Writes a state chunk of the plug-in with defaults, the given theme and editor size to a temporary
// file; returns its path.
std::string writeStateWithTheme (const PluginBuild& build, const std::string& theme,
                                 const std::string& size = "1.0");

// The names of this process's threads, sorted.
std::vector<std::string> threadsOfThisProcess();

// The threads once those started since `before` have ended (a thread that has been stopped can take a
// moment to leave the process); gives up after a second.
std::vector<std::string> threadsAfterTheyWindDown (const std::vector<std::string>& before);

// Runs our host program with the given arguments (already quoted as needed), behind a command such
// as "env -u DISPLAY" when one is given.
CommandResult runHost (const std::string& arguments, const std::string& prefix = {});

// Runs our host program and expects it to end with exit code 0 and no JUCE assertion in its output
// (Debug builds report through them what is torn down off its thread); release builds print none.
void expectHostEndsCleanly (const std::string& arguments);

using TarvoHost::chunkFromXml;
using TarvoHost::chunkXml;

// An attribute of the root element of a chunk's XML (not of the XML declaration, which has a
// version of its own), or "(none)".
std::string rootAttribute (const std::string& xml, const std::string& name);

} // namespace PluginTests
