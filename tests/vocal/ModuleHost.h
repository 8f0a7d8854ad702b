#pragma once

// Signal modules bound to a parameter tree of their own, and runs over whole signals.

#include "../support/ParameterHost.h"

#include <cmath>
#include <functional>
#include <vector>

namespace VocalTest
{

using ModuleHost = TestSupport::ParameterHost;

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
