/*
 * Exercises the framework's processor base through a small stereo processor that adds two
 * parameters and records each call to the legacy-state hooks. The tests cover what the base
 * reports to the host, the bypass pair added after the layout's parameters, the count of silent
 * blocks that leads to skipping, and the idle timer. They also cover the chunk round trip: writing
 * the tree with a version, ignoring malformed chunks, gating older or foreign trees through the
 * hooks, and restoring themes and state values. Helpers build chunks either from a processor or
 * from hand-written XML in JUCE's binary XML format.
 */
#include "framework/processor/AudioProcessor.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/resources/Resources.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// A look-and-feel with two themes, standing in for the vocal plug-in's.
struct ThemedLookAndFeel : Tessark::LookAndFeel
{
    juce::String getName() const override { return "Themed"; }
    juce::StringArray getThemeNames() const override { return { "Modern", "Vintage" }; }
    void drawBackground (juce::Graphics&, juce::Rectangle<int>, bool) override {}
    // Counts theme switches so a test can tell a refused theme from an applied one.
    void themeChanged() override { ++themeChanges; }
    void drawStandardButton (juce::Graphics&, Tessark::Button&) override {}
    void drawAlternateButton (juce::Graphics&, Tessark::Button&) override {}
    void drawTextButton (juce::Graphics&, Tessark::Button&) override {}

    int themeChanges = 0;
};

juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Trim spans -12 to 12 dB with a default of 0, so its normalised default is 0.5 and a stored 6
    // dB is 0.75; the restore tests rely on these numbers.
    layout.add (std::make_unique<Tessark::AudioParameterFloat> (
        "input_trim", "Input Trim", "dB", juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f,
        new Tessark::UnitTextConverter ("dB", 1, false, true)));
    layout.add (std::make_unique<Tessark::AudioParameterBool> ("limiter_in", "Limiter In", true, "On", "Off", true));
    return layout;
}

class TestProcessor : public Tessark::AudioProcessor
{
public:
    // Tests that pass their own look-and-feel keep the pointer so they can inspect its theme after
    // the processor is built.
    explicit TestProcessor (Tessark::LookAndFeel* lookAndFeel = new Tessark::MevoLookAndFeel())
        : Tessark::AudioProcessor (BusesProperties()
                                       .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                   lookAndFeel, makeLayout())
    {
    }

    void prepareToPlay (double, int) override { resetIdleState(); }
    void releaseResources() override {}
    // skipped holds what detectSilence returned for the last block; the tests read it after each
    // call.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { skipped = detectSilence (buffer); }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    // Records the version attribute it is asked about and answers with answerLegacy; as the
    // restore cases show, a true answer keeps the current state and sends the tree to
    // loadLegacyState.
    bool isLegacyState (const juce::ValueTree& tree) override
    {
        legacyQuestions.add (tree.getProperty ("version").toString());
        return answerLegacy;
    }

    void loadLegacyState (const juce::ValueTree& tree) override { legacyLoads.add (tree.getType().toString()); }

    // Reads trim as a normalised value, so 0.5 stands for 0 dB and 0.75 for 6 dB.
    float trim() { return parameters.getParameter ("input_trim")->getValue(); }
    void setTrim (float normalised) { parameters.getParameter ("input_trim")->setValueNotifyingHost (normalised); }

    bool skipped = false;
    bool answerLegacy = false;
    juce::StringArray legacyQuestions, legacyLoads;
};

// Builds a chunk from XML the processor never saved, through JUCE's copyXmlToBinary, so restore
// paths can be fed any root type or attributes.
juce::MemoryBlock chunkWithXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML (xmlText);
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Only one sample, in the middle of the second channel, carries the level, so whether the block is
// silent depends on that one magnitude: 1e-6 counts as silent, 2e-6 does not.
void process (TestProcessor& processor, float level, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    buffer.setSample (1, blockSize / 2, level);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}
} // namespace

TEST (ProcessorBase, AnswersTheHostLikeEveryPluginOfTheFramework)
{
    TestProcessor processor;

    EXPECT_EQ (processor.getName(), "Tarvo Bus");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());

    // The layout's parameters first, then the bypass pair.
    const auto& params = processor.getParameters();
    // The two layout parameters plus the bypass and momentary-bypass pair added by the base make
    // four, in that order.
    ASSERT_EQ (params.size(), 4);
    EXPECT_EQ (params[0]->getName (0), "Input Trim");
    EXPECT_EQ (params[1]->getName (0), "Limiter In");
    EXPECT_EQ (params[2]->getName (0), "Bypass");
    EXPECT_EQ (params[3]->getName (0), "Momentary Bypass");
    EXPECT_TRUE (params[2]->isAutomatable());
    EXPECT_FALSE (params[3]->isAutomatable());
    EXPECT_EQ (params[2]->getText (1.0f, 0), "On");
    // The bypass parameter reported to the host is the automatable one, not the momentary one.
    EXPECT_EQ (processor.getBypassParameter(), params[2]);

    const auto& state = processor.getParameterTree().state;
    EXPECT_EQ (state.getType().toString(), "TarvoBus");
    EXPECT_DOUBLE_EQ (static_cast<double> (state.getProperty ("plugin_size")), 1.0);
    EXPECT_EQ (state.getProperty ("plugin_theme").toString(), "Modern");
}

TEST (ProcessorBase, IsBypassedByEitherBypassParameter)
{
    TestProcessor processor;
    auto& params = processor.getParameters();

    EXPECT_FALSE (processor.isBypassed());
    // Setting either parameter alone is enough to report the processor as bypassed.
    params[2]->setValue (1.0f);
    EXPECT_TRUE (processor.isBypassed());
    params[2]->setValue (0.0f);
    params[3]->setValue (1.0f);
    EXPECT_TRUE (processor.isBypassed());
}

TEST (ProcessorBase, SkipsBlocksOnlyAfterFourSecondsOfSilence)
{
    TestProcessor processor;
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    // 4 * int (44100 / 512) = 344 silent blocks are processed, the 345th is skipped.
    for (int block = 1; block <= 344; ++block)
    {
        // A sample of 1e-6 lies under the silence threshold, so these blocks count toward the
        // limit yet are still processed.
        process (processor, 1.0e-6f);
        ASSERT_FALSE (processor.skipped) << "silent block " << block;
    }

    // The 345th silent block is the first to be skipped, and skipping also makes the processor
    // report itself idle.
    process (processor, 0.0f);
    EXPECT_TRUE (processor.skipped);
    EXPECT_TRUE (processor.isIdle());
    process (processor, 0.0f);
    EXPECT_TRUE (processor.skipped);

    // One block above the threshold starts the count again.
    process (processor, 2.0e-6f);
    EXPECT_FALSE (processor.skipped);
    EXPECT_FALSE (processor.isIdle());

    // A negative sample of the same size also counts as silent, and 344 of them fall one short of
    // the limit again, which shows the count restarted at the louder block.
    for (int block = 1; block <= 344; ++block)
        process (processor, -1.0e-6f);

    EXPECT_FALSE (processor.skipped);
}

TEST (ProcessorBase, ClearedOrChannelLessBuffersCountAsSilent)
{
    TestProcessor processor;
    processor.setRateAndBufferSizeDetails (512.0, 512); // limit 4 * 1: the fifth silent block is skipped
    juce::MidiBuffer midi;

    // Each of these blocks has stale data behind JUCE's cleared flag; the flag alone makes the
    // block count as silent, and four of them reach the limit without a skip.
    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> cleared (2, 512);
        cleared.setSample (0, 0, 1.0f);
        cleared.clear(); // flags the buffer as cleared
        const_cast<float*> (cleared.getReadPointer (0))[0] = 1.0f; // stale data behind the flag
        processor.processBlock (cleared, midi);
        EXPECT_FALSE (processor.skipped);
    }

    // A buffer with no channels also counts as silent and, as the fifth silent block in a row, is
    // skipped.
    juce::AudioBuffer<float> empty (0, 512);
    processor.processBlock (empty, midi);
    EXPECT_TRUE (processor.skipped);
}

TEST (ProcessorBase, BecomesIdleAboutAHundredMillisecondsAfterTheLastBlock)
{
    TestProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);

    EXPECT_TRUE (processor.isIdle()); // no block yet
    process (processor, 0.5f);
    EXPECT_FALSE (processor.isIdle());

    // The first pump is too short to pass the idle delay; the second brings the time since the
    // last block past it.
    TestSupport::pumpMessages (40);
    EXPECT_FALSE (processor.isIdle());

    TestSupport::pumpMessages (160);
    EXPECT_TRUE (processor.isIdle());

    // resetIdleState makes the processor count as busy again until the delay passes anew.
    processor.resetIdleState();
    EXPECT_FALSE (processor.isIdle());
}

TEST (ProcessorBase, UnpreparedProcessorNeverSkipsBlocks)
{
    TestProcessor processor;

    // No sample rate was ever set, so even ten silent blocks in a row are all processed.
    for (int block = 0; block < 10; ++block)
        process (processor, 0.0f, 64);

    EXPECT_FALSE (processor.skipped);
}

TEST (ProcessorBase, SavesTheTreeWithItsVersionButWithoutTheBypassPair)
{
    TestProcessor processor;
    const auto chunk = saveState (processor);

    // The chunk must be longer than the 4-byte magic and 4-byte length, and its last byte must be
    // the zero that ends the XML text.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::String (static_cast<const char*> (chunk.getData()), 4), "VC2!");
    EXPECT_EQ (static_cast<const char*> (chunk.getData())[chunk.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TarvoBus");
    // The version is written into the saved copy as an attribute, while the bypass parameters are
    // left out of the text.
    EXPECT_EQ (xml->getStringAttribute ("version"), "65536");
    EXPECT_EQ (xml->getStringAttribute ("plugin_theme"), "Modern");
    EXPECT_TRUE (xml->hasAttribute ("plugin_size"));

    const auto text = xml->toString();
    EXPECT_TRUE (text.contains ("input_trim"));
    EXPECT_FALSE (text.contains ("bypass"));

    // The live state does not get the version.
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("version"));
}

TEST (ProcessorBase, RestoresOwnStatesAndGatesOlderOnesThroughTheHooks)
{
    struct Case
    {
        const char* versionAttribute; // null: no version at all
        bool legacyAnswer;
        bool asked;
        bool replaced;
    };

    // Versions 65536 and 70000 are taken as current and not questioned; a lower number, "1.0", a
    // negative, a missing or empty attribute and a leading blank all make the processor ask
    // isLegacyState. A yes sends the tree to loadLegacyState and keeps trim at 0.5 and size at
    // 1.0; a no lets the tree replace the state, giving trim 0.75 and size 1.5.
    const Case cases[] = {
        { "65536", false, false, true }, { "70000", true, false, true }, 
        { "65535", false, true, true },  { "65535", true, true, false }, { "1.0", false, true, true },
        { "-3", false, true, true },     { nullptr, false, true, true },  { nullptr, true, true, false },
        { "", false, true, true },       { " 65536", false, true, true },
    };

    for (const auto& c : cases)
    {
        TestProcessor processor;
        processor.answerLegacy = c.legacyAnswer;

        // Every case stores the same size of 1.5 and a trim of 6 dB, so the outcome shows in trim
        // and size alone.
        juce::String xml = "<TarvoBus plugin_size=\"1.5\" plugin_theme=\"Modern\"";
        if (c.versionAttribute != nullptr)
            xml << " version=\"" << c.versionAttribute << "\"";
        xml << "><PARAM id=\"input_trim\" value=\"6.0\"/></TarvoBus>";

        const auto chunk = chunkWithXml (xml);
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

        const auto label = juce::String ("version ") + (c.versionAttribute ? c.versionAttribute : "(none)")
                           + ", legacy answer " + (c.legacyAnswer ? "yes" : "no");
        EXPECT_EQ (processor.legacyQuestions.size(), c.asked ? 1 : 0) << label;
        EXPECT_EQ (processor.legacyLoads.size(), c.replaced ? 0 : 1) << label;
        // 6 dB on the -12 to 12 dB range is (6 + 12) / 24 = 0.75, and the untouched default of 0
        // dB is 0.5.
        EXPECT_NEAR (processor.trim(), c.replaced ? 0.75f : 0.5f, 1.0e-6f) << label;
        EXPECT_DOUBLE_EQ (static_cast<double> (processor.getParameterTree().state.getProperty ("plugin_size")),
                          c.replaced ? 1.5 : 1.0)
            << label;
    }
}

TEST (ProcessorBase, HandsTreesOfAnotherTypeToTheSecondHookAlone)
{
    TestProcessor processor;
    processor.setTrim (0.25f);

    // A root type other than the state type is never asked about: it goes straight to
    // loadLegacyState, and its PARAM never reaches trim, which keeps the 0.25 set before.
    const auto chunk = chunkWithXml ("<TarvoZolvanic version=\"65537\" plugin_size=\"2\"><PARAM id=\"input_trim\" "
                                     "value=\"6.0\"/></TarvoZolvanic>");
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

    EXPECT_TRUE (processor.legacyQuestions.isEmpty());
    EXPECT_EQ (processor.legacyLoads, juce::StringArray ("TarvoZolvanic"));
    EXPECT_FLOAT_EQ (processor.trim(), 0.25f);
}

TEST (ProcessorBase, IgnoresChunksThatHoldNoReadableTree)
{
    TestProcessor processor;
    processor.setTrim (0.25f);
    const auto before = saveState (processor);

    // A fixed seed keeps the noise, and so the test, the same on each run.
    std::mt19937 random (7);
    std::vector<juce::MemoryBlock> chunks;

    chunks.emplace_back(); // empty
    chunks.emplace_back ("VC2!", 4);
    // Every prefix of a good chunk, from empty up to one byte short of the whole.
    for (size_t cut = 0; cut < before.getSize(); ++cut) // every truncation of a good chunk
    {
        chunks.push_back (before);
        chunks.back().setSize (cut);
    }

    for (int i = 0; i < 200; ++i)
    {
        // Sizes run from 0 to 299 bytes; every second block of at least 8 bytes gets the magic, so
        // the length field and text behind it are random.
        juce::MemoryBlock noise (static_cast<size_t> (random() % 300));
        for (size_t b = 0; b < noise.getSize(); ++b)
            noise[b] = static_cast<char> (random());
        if (i % 2 == 0 && noise.getSize() >= 8)
            noise.copyFrom ("VC2!", 0, 4); // the magic, then garbage and a wild length
        chunks.push_back (noise);
    }

    for (const auto& chunk : chunks)
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

    // A null pointer with a nonzero size must be ignored as well.
    processor.setStateInformation (nullptr, 100);
    EXPECT_FLOAT_EQ (processor.trim(), 0.25f);
    // The saved chunk must match the earlier one byte for byte, so no ignored chunk changed any
    // part of the state.
    EXPECT_EQ (saveState (processor), before);
}

TEST (ProcessorBase, ReadsOnlyChunksShapedLikeTheOnesItWrites)
{
    TestProcessor processor;
    processor.setTrim (0.25f);

    const juce::String good = "<TarvoBus version=\"65536\"><PARAM id=\"input_trim\" value=\"6.0\"/></TarvoBus>";
    // Writes the same layout as copyXmlToBinary by hand: magic, 32-bit length, text, then a tail;
    // declaredExtra makes the length disagree with the text, and tail replaces the single closing
    // zero.
    auto chunk = [] (const std::string& text, int declaredExtra = 0, const std::string& tail = std::string (1, '\0'))
    {
        std::string bytes = "VC2!";
        const auto length = static_cast<juce::uint32> (static_cast<int> (text.size()) + declaredExtra);
        bytes.append (reinterpret_cast<const char*> (&length), 4); // little-endian on every target we build
        return bytes + text + tail;
    };
    auto restore = [&processor] (const std::string& bytes)
    {
        processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        return processor.trim();
    };

    const auto text = good.toStdString();
    EXPECT_FLOAT_EQ (restore (chunk (text, 1)), 0.25f);                      // declares more than it holds
    EXPECT_FLOAT_EQ (restore (chunk (text.substr (0, 40) + '\0' + text.substr (40))), 0.25f); // a zero inside
    EXPECT_FLOAT_EQ (restore (chunk (text + "\xf0")), 0.25f);                // a UTF-8 sequence cut off
    EXPECT_FLOAT_EQ (restore (chunk ("<TarvoBus a=\"\xc3\x28\"/>")), 0.25f); // not UTF-8

    // A host may keep the chunk in a larger buffer: trailing bytes after the closing zero are fine.
    EXPECT_FLOAT_EQ (restore (chunk (text, 0, std::string ("\0\0\0\0", 4))), 0.75f);
    // Sets trim back to 0.25 so the next restore changes it visibly.
    processor.setTrim (0.25f);
    EXPECT_FLOAT_EQ (restore (chunk (text)), 0.75f);
}

TEST (ProcessorBase, AppliesARestoredThemeThatTheLookAndFeelOffers)
{
    auto* lookAndFeel = new ThemedLookAndFeel();
    TestProcessor processor (lookAndFeel);
    // Setting the theme before clearing the counter leaves only the changes made by restores in
    // it.
    lookAndFeel->setTheme ("Modern");
    lookAndFeel->themeChanges = 0;

    auto restore = [&processor] (const juce::String& theme)
    {
        const auto chunk = chunkWithXml ("<TarvoBus version=\"65536\" plugin_theme=\"" + theme + "\"/>");
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    };

    restore ("Vintage");
    EXPECT_EQ (lookAndFeel->getCurrentTheme(), "Vintage");
    // A restored theme must match an offered name exactly, so both of these restores leave Vintage
    // in place and the counter at the single change from the first restore.
    restore ("vintage");
    restore ("Sepia");
    EXPECT_EQ (lookAndFeel->getCurrentTheme(), "Vintage");
    EXPECT_EQ (lookAndFeel->themeChanges, 1);

    // A state of another type never reaches the look-and-feel.
    const auto foreign = chunkWithXml ("<Other plugin_theme=\"Modern\"/>");
    processor.setStateInformation (foreign.getData(), static_cast<int> (foreign.getSize()));
    EXPECT_EQ (lookAndFeel->getCurrentTheme(), "Vintage");
}

TEST (ProcessorBase, ABusLookAndFeelIgnoresRestoredThemes)
{
    auto* lookAndFeel = new Tessark::MevoLookAndFeel();
    TestProcessor processor (lookAndFeel);
    const auto chunk = chunkWithXml ("<TarvoBus version=\"65536\" plugin_theme=\"Vintage\"/>");
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

    // This look-and-feel offers no themes, so the restored name reaches the state tree but not the
    // look-and-feel.
    EXPECT_TRUE (lookAndFeel->getCurrentTheme().isEmpty());
    EXPECT_EQ (processor.getParameterTree().state.getProperty ("plugin_theme").toString(), "Vintage");
}

TEST (ProcessorBase, AStateValueLivesInARecordOfItsOwnTypeAndTravelsWithTheChunk)
{
    TestProcessor processor;
    auto& state = processor.getParameterTree().state;

    // A first use adds the record, holding the value's current value.
    juce::Value value (false);
    // The record's type is the given name, and its value lives in a property named "value".
    processor.referToStateValue (value, "RTA_IN");
    auto record = state.getChildWithName ("RTA_IN");
    ASSERT_TRUE (record.isValid());
    EXPECT_FALSE (static_cast<bool> (record.getProperty ("value")));
    EXPECT_EQ (state.getNumChildren(), 3) << "the two parameters and the record";

    // Both ways from then on.
    value = true;
    EXPECT_TRUE (static_cast<bool> (record.getProperty ("value")));
    record.setProperty ("value", false, nullptr);
    EXPECT_FALSE (static_cast<bool> (value.getValue()));

    // A later value takes the record's, and no second record is added.
    record.setProperty ("value", true, nullptr);
    juce::Value other (false);
    processor.referToStateValue (other, "RTA_IN");
    EXPECT_TRUE (static_cast<bool> (other.getValue()));
    EXPECT_EQ (state.getNumChildren(), 3);

    // The parameters' records are left alone.
    juce::Value parameter (7);
    // PARAM is the type of the parameters' own records, so referring to it neither binds to them
    // nor adds a child, and the value keeps its 7.
    processor.referToStateValue (parameter, "PARAM");
    EXPECT_EQ (static_cast<int> (parameter.getValue()), 7);
    EXPECT_EQ (state.getNumChildren(), 3);

    // Saved and restored with the state.
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    TestProcessor restored;
    restored.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    juce::Value fromChunk (false);
    // The record came back with the chunk, so a value bound afterwards in a fresh processor picks
    // up true from it.
    restored.referToStateValue (fromChunk, "RTA_IN");
    EXPECT_TRUE (static_cast<bool> (fromChunk.getValue()));
}
