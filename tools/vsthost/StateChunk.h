#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TarvoHost
{

// The plug-ins' state chunk as their wrapper writes it: "VC2!", the text's length (32 bits, little
// endian), the XML text and a terminating zero.

// The XML text inside a state chunk, or an empty string when it is not one.
std::string chunkXml (const std::vector<std::uint8_t>& chunk);
// A state chunk around the XML text.
std::vector<std::uint8_t> chunkFromXml (const std::string& xml);

} // namespace TarvoHost
