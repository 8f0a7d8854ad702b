#include "DFTMeter.h"

#include <algorithm>

namespace Tessark
{

namespace
{
constexpr double minimumFrequency = 20.0; // Hz
constexpr int octaves = 10;
} // namespace

DFTMeter::DFTMeter (int bandsPerOctaveToUse, double lowFrequencyToUse, double highFrequencyToUse)
    : bandsPerOctave (std::max (1, bandsPerOctaveToUse))
    , numBands (octaves * bandsPerOctave + 1)
    , lowFrequency (std::max (lowFrequencyToUse, minimumFrequency))
    , highFrequency (std::max (highFrequencyToUse, lowFrequency))
    , bank (numBands)
    , history (1, numBands * HistoryRing::numRows)
    , mono (1, monoLength)
    , ring (history.getWritePointer (0), numBands)
{
    // The ring writes and hands out rows through the raw pointer taken above; the buffer's "clear"
    // flag is now false for good, so no thread touches it again.
}

void DFTMeter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > minimumSampleRate ? newSampleRate : static_cast<double> (minimumSampleRate);

    bank.prepare (sampleRate, lowFrequency, highFrequency, sampleRate > highRateThreshold ? 4096 : 2048);
    ring.restart();
    ready.store (true, std::memory_order_relaxed);
}

void DFTMeter::process (const juce::AudioBuffer<float>& block) noexcept
{
    const int numChannels = block.getNumChannels();
    const int numSamples = block.getNumSamples();

    if (numChannels == 0 || numSamples == 0 || isIdle())
        return;

    // A block without the selected channel has nothing to analyse.
    const int channel = mode >= 2 ? mode - 2 : -1;
    if (channel >= numChannels)
        return;

    if (!isReady())
        prepare (sampleRate);

    for (int start = 0; start < numSamples; start += monoLength)
    {
        const int length = std::min (monoLength, numSamples - start);

        // A plain sum, not an average: identical channels read 6.02 dB above either of them.
        mono.clear();
        if (channel >= 0)
        {
            mono.copyFrom (0, 0, block, channel, start, length);
        }
        else
        {
            for (int ch = 0; ch < numChannels; ++ch)
                mono.addFrom (0, 0, block, ch, start, length);
        }

        bank.process (mono.getReadPointer (0), length, ring);
    }
}

juce::AudioBuffer<float> DFTMeter::getLatestRow() const
{
    if (isIdle() || !isReady())
        return {};

    float* row = ring.getNewestRow();

    if (row == nullptr)
        return {};

    return juce::AudioBuffer<float> (&row, 1, numBands);
}

} // namespace Tessark
