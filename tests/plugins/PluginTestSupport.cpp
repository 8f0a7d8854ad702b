#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>

namespace PluginTests
{

const std::vector<PluginBuild>& plugins()
{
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

CommandResult runHost (const std::string& arguments, const std::string& prefix)
{
    const std::string command = prefix + " '" + TARVO_HOST_PROGRAM + "' " + arguments + " 2>&1";
    CommandResult result;

    FILE* pipe = popen (command.c_str(), "r");

    if (pipe == nullptr)
        return result;

    std::array<char, 4096> buffer;

    while (auto count = std::fread (buffer.data(), 1, buffer.size(), pipe))
        result.output.append (buffer.data(), count);

    const int status = pclose (pipe);
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    return result;
}

std::string chunkXml (const std::vector<std::uint8_t>& chunk)
{
    if (chunk.size() < 9 || std::memcmp (chunk.data(), "VC2!", 4) != 0)
        return {};

    std::uint32_t length = 0;
    std::memcpy (&length, chunk.data() + 4, 4);

    if (length + 9 != chunk.size() || chunk.back() != 0)
        return {};

    return std::string (reinterpret_cast<const char*> (chunk.data() + 8), length);
}

std::vector<std::uint8_t> chunkFromXml (const std::string& xml)
{
    std::vector<std::uint8_t> chunk { 'V', 'C', '2', '!' };
    const auto length = static_cast<std::uint32_t> (xml.size());

    for (int shift = 0; shift < 32; shift += 8)
        chunk.push_back (static_cast<std::uint8_t> ((length >> shift) & 0xff));

    chunk.insert (chunk.end(), xml.begin(), xml.end());
    chunk.push_back (0);
    return chunk;
}

std::string rootAttribute (const std::string& xml, const std::string& name)
{
    const auto root = xml.find ("?>") == std::string::npos ? 0 : xml.find ("?>") + 2;
    const auto key = " " + name + "=\"";
    const auto start = xml.find (key, root);

    if (start == std::string::npos)
        return "(none)";

    const auto valueStart = start + key.size();
    return xml.substr (valueStart, xml.find ('"', valueStart) - valueStart);
}

} // namespace PluginTests
