#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// A tiny noise added to every sample so that no filter or envelope state downstream ever decays
// into denormals: a multiplicative generator (factor 16807, wrapping in 32 bits) scaled to about
// +-1e-6. One sequence runs through the channels in turn and on across blocks.
class DenormalNoise
{
public:
    // The next sample gets 0, the one after it 16807 * scale.
    void reset() noexcept
    {
        seed = 1;
        value = 0.0f;
    }

    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        const int numSamples = buffer.getNumSamples();
        std::int32_t s = seed;
        float v = value;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            float* samples = buffer.getWritePointer (channel);

            for (int i = 0; i < numSamples; ++i)
            {
                samples[i] += v;
                s = static_cast<std::int32_t> (static_cast<std::uint32_t> (s) * kFactor);
                v = static_cast<float> (s) * kScale;
            }
        }

        seed = s;
        value = v;
    }

private:
    static constexpr std::uint32_t kFactor = 16807;
    // Full-scale seeds (2^31) give about 1e-6.
    static constexpr float kScale = 4.6566e-16f;

    std::int32_t seed = 1;
    float value = 0.0f;
};
