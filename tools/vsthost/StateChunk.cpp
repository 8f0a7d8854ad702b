/*
 * Wraps XML text in a state chunk and unwraps it, checking the magic, the length field and the
 * terminating zero.
 */
#include "StateChunk.h"

#include <cstring>

namespace TarvoHost
{

std::string chunkXml (const std::vector<std::uint8_t>& chunk)
{
    if (chunk.size() < 9 || std::memcmp (chunk.data(), "VC2!", 4) != 0)
        return {};

    std::uint32_t length = 0;
    std::memcpy (&length, chunk.data() + 4, 4);

    // Four magic bytes, four length bytes, the text and the zero make length + 9, so the text
    // "<a/>" needs a 13-byte chunk.
    if (length + 9 != chunk.size() || chunk.back() != 0)
        return {};

    return std::string (reinterpret_cast<const char*> (chunk.data() + 8), length);
}

std::vector<std::uint8_t> chunkFromXml (const std::string& xml)
{
    std::vector<std::uint8_t> chunk{'V', 'C', '2', '!'};
    const auto length = static_cast<std::uint32_t> (xml.size());

    for (int shift = 0; shift < 32; shift += 8)
        chunk.push_back (static_cast<std::uint8_t> ((length >> shift) & 0xff));

    chunk.insert (chunk.end(), xml.begin(), xml.end());
    chunk.push_back (0);
    return chunk;
}

} // namespace TarvoHost
