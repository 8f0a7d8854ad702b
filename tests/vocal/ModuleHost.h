#pragma once

// A bare processor that owns a parameter tree, so that a signal module can be bound, driven and
// read the way the vocal processor does it, without the rest of the plug-in.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>
#include <vector>

namespace VocalTest
{

class ModuleHost : public juce::AudioProcessor
{
public:
    explicit ModuleHost (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
        , parameters (*this, nullptr, "Test", std::move (layout))
    {
    }

    // Sets a parameter by its plain value, as a host or a control would.
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = parameters.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *parameters.getParameter (id); }

    const juce::String getName() const override { return "Module host"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};

// A module with its own host and parameters.
template <typename Module>
struct Bound
{
    Bound()
        : host (makeLayout())
        , module (host.parameters)
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        Module::addParameters (layout);
        return layout;
    }

    ModuleHost host;
    Module module;
};

// Runs a module over a whole signal (one vector per channel) in blocks of the given length.
template <typename Module>
std::vector<std::vector<float>> run (Module& module, std::vector<std::vector<float>> channels,
                                     int blockLength)
{
    const int numChannels = static_cast<int> (channels.size());
    const int length = static_cast<int> (channels[0].size());

    for (int start = 0; start < length; start += blockLength)
    {
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back (channel.data() + start);

        juce::AudioBuffer<float> block (pointers.data(), numChannels, std::min (blockLength, length - start));
        module.process (block);
    }

    return channels;
}

inline std::vector<float> sine (double frequency, double sampleRate, int length, float amplitude = 1.0f)
{
    std::vector<float> signal (static_cast<size_t> (length));
    for (int n = 0; n < length; ++n)
        signal[static_cast<size_t> (n)] =
            amplitude * static_cast<float> (
                            std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / sampleRate));
    return signal;
}

inline std::vector<float> constant (float value, int length)
{
    return std::vector<float> (static_cast<size_t> (length), value);
}

// Amplitude of the component at one frequency in a stretch of signal, by correlation.
inline double amplitudeAt (const std::vector<float>& signal, int start, int length, double frequency,
                           double sampleRate)
{
    double re = 0.0, im = 0.0;
    for (int n = start; n < start + length; ++n)
    {
        const double phase = 2.0 * juce::MathConstants<double>::pi * frequency * n / sampleRate;
        re += signal[static_cast<size_t> (n)] * std::cos (phase);
        im += signal[static_cast<size_t> (n)] * std::sin (phase);
    }
    return 2.0 * std::sqrt (re * re + im * im) / length;
}

} // namespace VocalTest
