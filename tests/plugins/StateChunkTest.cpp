/*
 * Tests the plug-ins' state chunk through HostedPlugin. It checks that the decoded XML has the
 * right root tag and default attributes, and that the plug-in's own states restore whatever their
 * version value while another plug-in's type is ignored. It also checks that corrupt or random
 * bytes leave the state exactly as it was, and that a saved chunk comes back unchanged from a new
 * instance. Every check round-trips through setChunk and getChunk and reads the result with
 * chunkXml and rootAttribute, with plugin_size marking whether a restore took effect.
 */
#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace PluginTests;
using TarvoHost::HostedPlugin;

namespace
{
// The root element's name runs from the first '<' after any XML declaration up to the first space,
// slash or '>', so <TarvoBus version="1"/> gives TarvoBus.
std::string rootTag (const std::string& xml)
{
    const auto start = xml.find ('<', xml.find ("?>") == std::string::npos ? 0 : xml.find ("?>") + 2);
    return xml.substr (start + 1, xml.find_first_of (" />", start + 1) - start - 1);
}
} // namespace

TEST (StateChunk, IsJuceBinaryXmlOfTheStateTreeWithItsVersion)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        const auto chunk = plugin.getChunk();
        const auto xml = chunkXml (chunk);

        // On failure this returns from the whole test, so later builds go unchecked.
        ASSERT_FALSE (xml.empty()) << "not a VC2! chunk of " << chunk.size() << " bytes";
        EXPECT_EQ (rootTag (xml), build.stateType);
        EXPECT_EQ (rootAttribute (xml, "version"), std::to_string (build.versionCode));
        EXPECT_EQ (rootAttribute (xml, "plugin_size"), "1.0");
        EXPECT_EQ (rootAttribute (xml, "plugin_theme"), "Modern");
        EXPECT_EQ (xml.find ("bypass"), std::string::npos);
    }
}

TEST (StateChunk, RestoresOwnStatesOfAnyVersionAndIgnoresOthers)
{
    struct Case
    {
        // A null here leaves the version attribute out entirely.
        const char* version; // null: none
        bool otherType;
        bool restored;
    };

    // The version values a restore must accept are the current code, a large number, a
    // non-integer, a negative number and none at all. Only a root naming the other plug-in's type
    // is refused.
    const Case cases[] = {
        { "current", false, true }, { "65535", false, true }, { "1.0", false, true }, { "-3", false, true },
        { nullptr, false, true },   { "current", true, false },
    };

    for (const auto& build : plugins())
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (build.label) + ", version " + (c.version ? c.version : "(none)")
                          + (c.otherType ? ", other type" : ""));
            HostedPlugin plugin (pluginPath (build));

            // The other type is the other build's stateType, so the bus gets a vocal state and the
            // vocal plug-in gets a bus state.
            const std::string type = c.otherType ? (build.stateType == std::string ("TarvoBus") ? "TarvoZolvanic" : "TarvoBus")
                                                 : build.stateType;
            std::string xml = "<" + type + " plugin_size=\"1.5\" plugin_theme=\"Modern\"";
            if (c.version != nullptr)
                xml += std::string (" version=\"")
                       + (std::string (c.version) == "current" ? std::to_string (build.versionCode) : c.version) + "\"";
            xml += "/>";

            plugin.setChunk (chunkFromXml (xml));
            // A restore that took effect shows size 1.5, while a refused one leaves the fresh
            // instance's default of 1.0.
            EXPECT_EQ (rootAttribute (chunkXml (plugin.getChunk()), "plugin_size"), c.restored ? "1.5" : "1.0");
        }
}

TEST (StateChunk, SurvivesAnyBytesAndChangesNothing)
{
    // A fixed seed, so every run feeds in the same byte sequences.
    std::mt19937 random (2026);

    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        HostedPlugin plugin (pluginPath (build));
        plugin.setChunk (chunkFromXml (std::string ("<") + build.stateType + " version=\"" + std::to_string (build.versionCode)
                                       + "\" plugin_size=\"1.25\" plugin_theme=\"Modern\"/>"));
        // Every refused input below must leave the state byte for byte equal to this chunk.
        const auto reference = plugin.getChunk();

        std::vector<std::vector<std::uint8_t>> chunks;
        // First comes empty input, then the header alone, then headers whose lengths run past the
        // data.
        chunks.push_back ({});
        chunks.push_back ({ 'V', 'C', '2', '!' });
        chunks.push_back ({ 'V', 'C', '2', '!', 0xff, 0xff, 0xff, 0x7f, '<' });                // a wild length
        chunks.push_back ({ 'V', 'C', '2', '!', 0xff, 0xff, 0xff, 0xff, '<', 'a', '/', '>' }); // a negative one

        // These are prefixes of the real chunk at every 7th length from 0; the whole chunk itself
        // is never among them. A 40-byte chunk gives cuts of 0, 7, …, 35.
        for (size_t cut = 0; cut < reference.size(); cut += 7)
            chunks.emplace_back (reference.begin(), reference.begin() + static_cast<long> (cut)); // truncated

        for (int i = 0; i < 300; ++i)
        {
            // The lengths run from 0 to 1999. Every third one that is at least 8 bytes long starts
            // with the four header bytes.
            std::vector<std::uint8_t> noise (random() % 2000);
            for (auto& byte : noise)
                byte = static_cast<std::uint8_t> (random());
            if (i % 3 == 0 && noise.size() >= 8)
                std::copy_n ("VC2!", 4, noise.begin());
            chunks.push_back (noise);
        }

        for (const auto& chunk : chunks)
        {
            plugin.setChunk (chunk);
            // ASSERT stops at the first input that changed the state, so later inputs do not
            // repeat the report.
            ASSERT_EQ (plugin.getChunk(), reference) << "a chunk of " << chunk.size() << " bytes changed the state";
        }

        // Copies of a real chunk with bytes flipped inside the XML may still parse as our own state,
        // and may then change it; they must never bring the plug-in down.
        for (int i = 0; i < 200; ++i)
        {
            auto mangled = reference;
            for (int flips = 0; flips < 3; ++flips)
                mangled[8 + random() % (mangled.size() - 9)] = static_cast<std::uint8_t> (random());
            plugin.setChunk (mangled);
            // Putting the reference back after each mangled copy makes every try start from the
            // same state, which lets the final check expect 1.25.
            plugin.setChunk (reference);
        }

        EXPECT_EQ (rootAttribute (chunkXml (plugin.getChunk()), "plugin_size"), "1.25");
    }
}

TEST (StateChunk, ASavedChunkRestoresIntoAFreshInstance)
{
    for (const auto& build : plugins())
    {
        SCOPED_TRACE (build.label);
        std::vector<std::uint8_t> saved;
        {
            HostedPlugin plugin (pluginPath (build));
            // This state has no version attribute. The fresh instance must give back exactly the
            // bytes that were saved.
            plugin.setChunk (chunkFromXml (std::string ("<") + build.stateType
                                           + " plugin_size=\"0.75\" plugin_theme=\"Modern\"/>"));
            saved = plugin.getChunk();
        }

        HostedPlugin fresh (pluginPath (build));
        fresh.setChunk (saved);
        EXPECT_EQ (fresh.getChunk(), saved);
    }
}
