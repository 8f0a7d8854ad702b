#pragma once

#include "DemodulatorBank.h"
#include "HistoryRing.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace Tessark
{

// The spectrum analyser engine: turns the audio blocks pushed on the audio thread into rows of band
// levels in dB (bandsPerOctave bands per octave, ten octaves), one row per frame of 2048 samples
// (4096 above 64 kHz), kept in a ring of 512 rows that the render thread reads without a lock.
class DFTMeter
{
public:
    DFTMeter (int bandsPerOctave, double lowFrequency, double highFrequency);

    // While idle, pushed blocks are ignored and no row is handed out.
    void setIdle (bool shouldBeIdle) noexcept { idle.store (shouldBeIdle, std::memory_order_relaxed); }
    // 0 or 1: the sum of all channels; m >= 2: channel m - 2 alone.
    void setMode (int newMode) noexcept { mode = newMode; }

    void prepare (double sampleRate) noexcept;
    void process (const juce::AudioBuffer<float>& block) noexcept;
    // The next process call prepares again at the same rate.
    void release() noexcept { ready.store (false, std::memory_order_relaxed); }

    // Render thread: the newest row (one channel of getNumBands samples, referring into the ring,
    // valid for the rest of the render call), or an empty buffer.
    juce::AudioBuffer<float> getLatestRow() const;

    bool isIdle() const noexcept { return idle.load (std::memory_order_relaxed); }
    bool isReady() const noexcept { return ready.load (std::memory_order_relaxed); }
    double getLowFrequency() const noexcept { return lowFrequency; }
    double getHighFrequency() const noexcept { return highFrequency; }
    int getNumBands() const noexcept { return numBands; }

    // For comparison with other implementations and for benchmarks.
    DemodulatorBank& getBank() noexcept { return bank; }

private:
    static constexpr int minimumSampleRate = 44100;
    static constexpr int highRateThreshold = 64000; // Hz; above it frames are twice as long
    static constexpr int monoLength = 256;          // samples analysed per step of a block

    const int bandsPerOctave;
    const int numBands;
    const double lowFrequency;
    const double highFrequency;

    DemodulatorBank bank;
    juce::AudioBuffer<float> history;
    juce::AudioBuffer<float> mono;
    HistoryRing ring;

    double sampleRate = 0.0; // 0 until the first prepare, which then takes 44100
    std::atomic<bool> idle{false};
    std::atomic<bool> ready{false};
    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DFTMeter)
};

} // namespace Tessark
