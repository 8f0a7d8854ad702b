#pragma once

#include "framework/processor/AudioParameter.h"
#include "framework/lookandfeel/LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace Tessark
{

// Base of both plug-ins' processors: owns the parameter tree, the look-and-feel and the two bypass
// parameters, detects silent input and an idle audio thread, and reads and writes the state chunk.
class AudioProcessor : public juce::AudioProcessor, private juce::Timer
{
public:
    AudioProcessor (const BusesProperties& buses, LookAndFeel* lookAndFeelToOwn,
                    juce::AudioProcessorValueTreeState::ParameterLayout layout);
    ~AudioProcessor() override;

    AudioParameterBool* addBoolParameter (const juce::String& parameterID, const juce::String& name,
                                          bool automatable);

    bool isBypassed() const;
    bool isIdle() const;
    void resetIdleState();

    // Called at the start of every block; true tells the caller to leave the block untouched.
    bool detectSilence (const juce::AudioBuffer<float>& buffer);

    // Binds the value to the property "value" of the state tree's record of that type, saved and
    // restored with the state. A missing record is added holding the value's current value.
    void referToStateValue (juce::Value& value, const juce::Identifier& type);

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    LookAndFeel& getLookAndFeel() noexcept { return *lookAndFeel; }
    AudioParameterBool* getMomentaryBypassParameter() const noexcept { return momentaryBypassParameter; }

    //==============================================================================
    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Asked about a tree of our own type whose version is missing, not a plain number, or older
    // than this build; true hands it to loadLegacyState instead of replacing the state.
    virtual bool isLegacyState (const juce::ValueTree& tree);
    // Loads what the base does not restore itself: a tree of another type, or a legacy one.
    virtual void loadLegacyState (const juce::ValueTree& tree);

    // True for a chunk that has the exact shape of those getStateInformation writes.
    static bool isWellFormedChunk (const void* data, int sizeInBytes);

private:
    // A theme restored on another thread is switched on the message thread: the look-and-feel's
    // colours and background picture must not change under an editor's paint, and JUCE paints
    // editors (also through OpenGL) holding the message manager's lock. The restoring thread reads
    // the theme from the state itself (the state tree is not to be read across threads) and hands
    // over only its name; hand-overs arrive in the order of the restores.
    struct ThemeHandOver : juce::AsyncUpdater
    {
        explicit ThemeHandOver (AudioProcessor& p) : processor (p) {}
        void handOver (const juce::String& name);
        void handleAsyncUpdate() override;

        AudioProcessor& processor;
        juce::SpinLock lock;
        juce::String theme;
    };

    void timerCallback() override;
    int silentBlockLimit() const;
    // Message thread: the theme to the look-and-feel, and an open editor redrawn in it.
    void applyTheme (const juce::String& name);

    std::unique_ptr<LookAndFeel> lookAndFeel;

protected:
    juce::AudioProcessorValueTreeState parameters;

private:
    // Written by the audio thread and the timer, read by the editor's timer.
    std::atomic<int> idleCounter { 0 };
    std::atomic<int> silentBlockCount { 0 };

    AudioParameterBool* bypassParameter = nullptr;
    AudioParameterBool* momentaryBypassParameter = nullptr;

    ThemeHandOver themeHandOver { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessor)
};

} // namespace Tessark
