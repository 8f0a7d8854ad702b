#pragma once

#include "../support/ParameterHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

namespace BusTest
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using AddParameters = void (*) (Layout&);

// A parameter tree built from modules' addParameters, as the bus processor's would be.
class ParameterHost : public TestSupport::ParameterHost
{
public:
    explicit ParameterHost (std::initializer_list<AddParameters> adders);

    juce::AudioProcessorValueTreeState& tree = parameters;
};

using Signal = std::vector<float>;

Signal sine (double frequency, double sampleRate, int numSamples, float amplitude, double phase = 0.0);
Signal constant (float value, int numSamples);
Signal concat (std::initializer_list<Signal> parts);
Signal operator+ (const Signal& a, const Signal& b);

// Runs a mono signal through process in consecutive blocks of blockSize, returning the output.
Signal run (const std::function<void (juce::AudioBuffer<float>&)>& process, const Signal& input,
            int blockSize);

template <typename Module>
Signal run (Module& module, const Signal& input, int blockSize = 512)
{
    return run ([&module] (juce::AudioBuffer<float>& b) { module.process (b); }, input, blockSize);
}

// Runs a mono signal through the module in blocks of blockSize and reads a meter value after each.
template <typename Module, typename ReadMeter>
Signal meterAfterEachBlock (Module& module, const Signal& input, int blockSize, ReadMeter read)
{
    Signal meter;
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const auto end = std::min (input.size(), start + (size_t) blockSize);
        run (module, Signal (input.begin() + (long) start, input.begin() + (long) end), blockSize);
        meter.push_back (read());
    }
    return meter;
}

// The bus meters' ballistics, one value per publishing period: each publish moves the meter 15 %
// of the way to what the previous period measured (measured[p]), starting from 0.
Signal meterBallistics (const Signal& measured);

float peak (const Signal& s, size_t from, size_t to);
// Amplitude of the component at frequency over [from, to), by least squares on sine and cosine.
double toneAmplitude (const Signal& s, double frequency, double sampleRate, size_t from, size_t to);
double toDb (double gain);
// Indices i >= from where s[i] differs from s[i - 1] by more than tolerance.
std::vector<size_t> changes (const Signal& s, size_t from, float tolerance = 0.0f);
} // namespace BusTest
