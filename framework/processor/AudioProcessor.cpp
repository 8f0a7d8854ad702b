/*
 * Implements the base shared by the plug-ins' processors. The constructor adds two bypass
 * switches, seeds the default size and theme, and starts a 25 ms timer. Idle tracking works in two
 * parts: detectSilence, called every block, refills a tick counter and counts runs of silent
 * blocks, while the timer drains the counter. isIdle is therefore true after about 100 ms without
 * blocks, or after about four seconds of silent ones. Saving writes the tree as XML with a
 * version. Restoring checks the chunk, sends foreign or legacy trees to the hooks, otherwise
 * replaces the state and applies the saved theme on the message thread.
 */
#include "framework/processor/AudioProcessor.h"

#include "framework/BuildInfo.h"
#include "framework/resources/Resources.h"

#include <cstring>
#include <limits>

namespace Tessark
{

namespace
{
// At 25 ms per tick, four ticks make about 100 ms without an audio block.
constexpr int idleTicks = 4;           // timer ticks without a block before the processor is idle
constexpr int timerIntervalMs = 25;
// A block whose peak magnitude is at or below this counts as silent.
constexpr float silenceThreshold = 1.0e-6f;
// How long a run of silent blocks must last before detectSilence reports that a block may be
// skipped.
constexpr int silenceSeconds = 4;
} // namespace

AudioProcessor::AudioProcessor (const BusesProperties& buses, LookAndFeel* lookAndFeelToOwn,
                                juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : juce::AudioProcessor (buses)
    , lookAndFeel (lookAndFeelToOwn)
    , parameters (*this, nullptr, Ids::stateType, std::move (layout))
{
    Fonts::load();

    // Both switches start off. The host bypass is automatable; the momentary one is not.
    bypassParameter = addBoolParameter ("bypass", "Bypass", true);
    momentaryBypassParameter = addBoolParameter ("momentary_bypass", "Momentary Bypass", false);

    // Defaults only; a restored state overwrites both.
    parameters.state.setProperty (Ids::pluginSize, 1.0, nullptr);
    parameters.state.setProperty (Ids::pluginTheme, juce::String (Themes::modern), nullptr);

    // With the counter at 0, isIdle is true until the first block arrives.
    idleCounter = 0;
    silentBlockCount = 0;
    startTimer (timerIntervalMs);
}

AudioProcessor::~AudioProcessor()
{
    // Stopped first so no timer callback can run while the members are being destroyed.
    stopTimer();
}

AudioParameterBool* AudioProcessor::addBoolParameter (const juce::String& parameterID, const juce::String& name,
                                                      bool automatable)
{
    // JUCE's addParameter takes ownership, so the returned pointer stays valid for the processor's
    // lifetime.
    auto* parameter = new AudioParameterBool (parameterID, name, false, "On", "Off", automatable);
    addParameter (parameter);
    return parameter;
}

bool AudioProcessor::isBypassed() const
{
    // Either switch being on bypasses; each is on above the normalised value 0.5.
    return bypassParameter->getValue() > 0.5f || momentaryBypassParameter->getValue() > 0.5f;
}

int AudioProcessor::silentBlockLimit() const
{
    const double sampleRate = getSampleRate();
    const int blockSize = getBlockSize();

    // Not prepared yet: nothing is ever skipped.
    if (blockSize <= 0 || ! (sampleRate > 0.0))
        return std::numeric_limits<int>::max();

    // The cap keeps four times the rate inside an int. At 48000 Hz with 512-sample blocks, the
    // rate is 93.75 blocks per second, truncated to 93, so the limit is 372 blocks.
    const double blocksPerSecond = std::min (sampleRate / blockSize, 1.0e8);
    return silenceSeconds * static_cast<int> (blocksPerSecond);
}

bool AudioProcessor::isIdle() const
{
    // A counter at 0 means four timer ticks passed without a block, or that no block has arrived
    // yet.
    if (idleCounter.load (std::memory_order_relaxed) < 1)
        return true;

    // Blocks are still arriving, so the processor counts as idle only once the run of silent
    // blocks passes the limit.
    return silentBlockCount.load (std::memory_order_relaxed) > silentBlockLimit();
}

void AudioProcessor::resetIdleState()
{
    // Treats the processor as freshly active: a full tick budget and a new silence run.
    idleCounter.store (idleTicks, std::memory_order_relaxed);
    silentBlockCount.store (0, std::memory_order_relaxed);
}

bool AudioProcessor::detectSilence (const juce::AudioBuffer<float>& buffer)
{
    // Every block, silent or not, refills the counter, so a running audio thread never times out.
    idleCounter.store (idleTicks, std::memory_order_relaxed);

    // A cleared buffer or one with no channels counts as silent without being scanned.
    bool silent = buffer.hasBeenCleared() || buffer.getNumChannels() == 0;

    if (! silent)
    {
        float peak = 0.0f;

        // The peak is the largest absolute sample across all channels.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            peak = std::max (peak, buffer.getMagnitude (channel, 0, buffer.getNumSamples()));

        silent = peak <= silenceThreshold;
    }

    if (! silent)
    {
        // Any sound restarts the silence run.
        silentBlockCount.store (0, std::memory_order_relaxed);
        return false;
    }

    const int count = silentBlockCount.load (std::memory_order_relaxed) + 1;
    silentBlockCount.store (count, std::memory_order_relaxed);
    // True only once the run exceeds the limit: at 48000 Hz with 512-sample blocks, that is the
    // 373rd silent block in a row, about four seconds.
    return count > silentBlockLimit();
}

void AudioProcessor::referToStateValue (juce::Value& value, const juce::Identifier& type)
{
    // The parameters' own records are the tree's to manage.
    if (type == juce::Identifier ("PARAM"))
        return;

    static const juce::Identifier valueId ("value");
    // The record is looked up by type among the state's direct children.
    auto record = parameters.state.getChildWithName (type);

    if (! record.isValid())
    {
        record = juce::ValueTree (type);
        parameters.state.appendChild (record, nullptr);
    }

    if (! record.hasProperty (valueId))
        record.setProperty (valueId, value.getValue(), nullptr);

    // From here on, writing the Value writes the tree's property and the tree's property drives
    // the Value; true creates the property if it is missing.
    value.referTo (record.getPropertyAsValue (valueId, nullptr, true));
}

void AudioProcessor::timerCallback()
{
    // The count drops by one per tick and never goes below zero.
    const int count = idleCounter.load (std::memory_order_relaxed);

    if (count > 0)
        idleCounter.store (count - 1, std::memory_order_relaxed);
}

//==============================================================================
const juce::String AudioProcessor::getName() const
{
    return BuildInfo::pluginName;
}

double AudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool AudioProcessor::acceptsMidi() const
{
    return false;
}

bool AudioProcessor::producesMidi() const
{
    return false;
}

bool AudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorParameter* AudioProcessor::getBypassParameter() const
{
    // The host's own bypass control drives this same parameter.
    return bypassParameter;
}

int AudioProcessor::getNumPrograms()
{
    // A single fixed program; the program setters below do nothing.
    return 1;
}

int AudioProcessor::getCurrentProgram()
{
    return 0;
}

void AudioProcessor::setCurrentProgram (int) {}

const juce::String AudioProcessor::getProgramName (int)
{
    return {};
}

void AudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A copy, so the version is added to the saved tree only and not to the live state.
    auto state = parameters.copyState();
    state.setProperty ("version", BuildInfo::versionCode, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

bool AudioProcessor::isWellFormedChunk (const void* data, int sizeInBytes)
{
    // JUCE's reader trusts the text it is given: a chunk cut short of the length it declares is
    // read as a partial tree that would replace a good state, and bytes that are not UTF-8 make its
    // parser read past the end of the text. Every chunk we write is the magic, the length, that
    // many bytes of UTF-8 XML without a zero byte, and a closing zero; anything else is damaged.
    if (data == nullptr || sizeInBytes < 8)
        return false;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != 0x21324356) // "VC2!"
        return false;

    // The declared length of the XML text, read little-endian.
    const auto declared = juce::ByteOrder::littleEndianInt (bytes + 4);

    // A zero length, or one longer than the bytes after the header, is rejected: a 100-byte chunk
    // allows at most 92.
    if (declared == 0 || declared > static_cast<juce::uint32> (sizeInBytes - 8))
        return false;

    const auto length = static_cast<int> (declared);
    const auto* text = bytes + 8;

    // No zero byte may fall inside the declared text, and those bytes must be valid UTF-8.
    return std::memchr (text, 0, static_cast<size_t> (length)) == nullptr
           && juce::CharPointer_UTF8::isValidString (text, length);
}

void AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A damaged chunk is ignored, and the current state stays as it is.
    if (! isWellFormedChunk (data, sizeInBytes))
        return;

    juce::ValueTree tree;

    // If the XML fails to parse, the tree stays invalid and is dropped below.
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return;

    // A tree of another type never replaces the state; the hook decides what to do with it.
    if (tree.getType() != Ids::stateType)
    {
        loadLegacyState (tree);
        return;
    }

    const juce::Identifier versionId ("version");
    const auto versionText = tree.getProperty (versionId).toString();
    // Current means a version made only of digits that is at least this build's: "12a" or a
    // missing version is not current.
    const bool current = tree.hasProperty (versionId) && versionText.containsOnly ("1234567890")
                         && versionText.getLargeIntValue() >= BuildInfo::versionCode;

    // Only a tree that is not current and that the subclass claims goes to the legacy hook;
    // otherwise even an older tree replaces the state.
    if (! current && isLegacyState (tree))
    {
        loadLegacyState (tree);
        return;
    }

    parameters.replaceState (tree);

    // Without a saved theme, the look-and-feel keeps its present one.
    if (! parameters.state.hasProperty (Ids::pluginTheme))
        return;

    // The name is read here, on the restoring thread, so that only a string crosses threads.
    const auto theme = parameters.state.getProperty (Ids::pluginTheme).toString();

    // On the message thread with its lock held, the theme can be applied at once.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        // An earlier restore's hand-over must not follow this one.
        themeHandOver.cancelPendingUpdate();
        applyTheme (theme);
    }
    else
        themeHandOver.handOver (theme);
}

void AudioProcessor::applyTheme (const juce::String& name)
{
    // When setTheme reports false, the open editor is left untouched.
    if (! lookAndFeel->setTheme (name))
        return;

    // As after a theme chosen in the editor's own menu.
    if (auto* editor = getActiveEditor())
        editor->sendLookAndFeelChange();
}

void AudioProcessor::ThemeHandOver::handOver (const juce::String& name)
{
    {
        // The lock guards only the name. A later hand-over overwrites it before the update runs,
        // so the latest restore's theme wins.
        const juce::SpinLock::ScopedLockType hold (lock);
        theme = name;
    }

    // JUCE merges triggers made before the callback runs into a single handleAsyncUpdate.
    triggerAsyncUpdate();
}

void AudioProcessor::ThemeHandOver::handleAsyncUpdate()
{
    juce::String name;
    {
        const juce::SpinLock::ScopedLockType hold (lock);
        // The name is copied under the lock and applied outside it, so theme switching and
        // repainting never hold the spin lock.
        name = theme;
    }

    processor.applyTheme (name);
}

bool AudioProcessor::isLegacyState (const juce::ValueTree&)
{
    // By default no tree is treated as legacy.
    return false;
}

// By default foreign and legacy trees are ignored, so the current state stays.
void AudioProcessor::loadLegacyState (const juce::ValueTree&) {}

} // namespace Tessark
