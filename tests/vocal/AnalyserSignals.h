#pragma once

#include "vocal/DFTMeter.h"

#include <cmath>

// Known signals for the analyser, and its band grid as the vocal processor sets it up.
namespace AnalyserSignals
{

constexpr double sampleRate = 48000.0;
constexpr int bandsPerOctave = 12;
constexpr int numBands = 121;
constexpr int blockLength = 480;

// The centre of band k: 20 Hz x 1000^(k / 120).
inline double bandCentre (int band)
{
    return 20.0 * std::pow (1000.0, band / 120.0);
}

// An analyser prepared as the processor prepares its two: 12 bands per octave from 20 Hz to 20 kHz.
struct Analyser
{
    Analyser()
    {
        meter.setMode (1);
        meter.prepare (sampleRate);
    }

    // A sine on one channel, continuing the phase of the previous one.
    void tone (double hertz, float decibels, double seconds)
    {
        const auto gain = juce::Decibels::decibelsToGain (decibels, -1000.0f);
        juce::AudioBuffer<float> block (1, blockLength);

        for (int done = 0; done < static_cast<int> (seconds * sampleRate); done += blockLength)
        {
            for (int i = 0; i < blockLength; ++i)
            {
                block.setSample (0, i, gain * static_cast<float> (std::sin (phase)));
                phase = std::fmod (phase + juce::MathConstants<double>::twoPi * hertz / sampleRate,
                                   juce::MathConstants<double>::twoPi);
            }

            meter.process (block);
        }
    }

    float newestLevel (int band) const { return meter.getLatestRow().getSample (0, band); }

    Tessark::DFTMeter meter{bandsPerOctave, 20.0, 20000.0};
    double phase = 0.0;
};

} // namespace AnalyserSignals
