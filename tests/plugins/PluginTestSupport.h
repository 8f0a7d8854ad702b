#pragma once

#include "HostedPlugin.h"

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

// Runs our host program with the given arguments (already quoted as needed), behind a command such
// as "env -u DISPLAY" when one is given.
CommandResult runHost (const std::string& arguments, const std::string& prefix = {});

// The XML text inside a state chunk, or an empty string when it is not one.
std::string chunkXml (const std::vector<std::uint8_t>& chunk);
std::vector<std::uint8_t> chunkFromXml (const std::string& xml);

// An attribute of the root element of a chunk's XML (not of the XML declaration, which has a
// version of its own), or "(none)".
std::string rootAttribute (const std::string& xml, const std::string& name);

} // namespace PluginTests
