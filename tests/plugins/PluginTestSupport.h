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

// Runs our host program with the given arguments (already quoted as needed).
CommandResult runHost (const std::string& arguments);

// The XML text inside a state chunk, or an empty string when it is not one.
std::string chunkXml (const std::vector<std::uint8_t>& chunk);
std::vector<std::uint8_t> chunkFromXml (const std::string& xml);

} // namespace PluginTests
