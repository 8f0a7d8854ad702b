// Each bus module and the whole chain, stereo, 48 kHz, 512-sample blocks, with settings under
// which every module works (drive on, compressor reducing through its high-pass, all three EQ
// bands away from 0 dB, limiter on). time_per_frame is the cost of one stereo sample frame.
#include "BusTestSupport.h"
#include "Compressor.h"
#include "Equalizer.h"
#include "InputStage.h"
#include "OutputStage.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// Benchmarks the cost per stereo frame of each bus module alone and of the full chain. Bus sets
// the parameters through one shared parameter host, prepares every module at 48 kHz with
// 512-sample blocks, and synthesises a stereo source. run copies the next source block into the
// work buffer on each iteration, applies the given processing, and reports seconds per frame.
// copyOnly runs with no processing, so its figure is the cost of the copy alone.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// 94 × 512 = 48128 samples, about 1.003 s at 48 kHz.
constexpr int kSourceBlocks = 94; // about a second of material, cycled

struct Bus
{
    Bus()
    {
        host.set (InputStage::driveId, 6.0f);
        host.set (Compressor::thresholdId, -24.0f);
        host.set (Compressor::ratioId, 4.0f);
        host.set (Compressor::hpfInId, 1.0f);
        host.set (Compressor::hpfFreqId, 120.0f);
        host.set (Equalizer::hiGainId, 4.0f);
        host.set (Equalizer::midGainId, -3.0f);
        host.set (Equalizer::lowGainId, 2.0f);
        host.set (OutputStage::trimId, 3.0f);

        input.prepare (kRate, kBlock);
        compressor.prepare (kRate, kBlock);
        equalizer.prepare (kRate, kBlock);
        output.prepare (kRate, kBlock);

        // Music-like: two tones and noise, loud and quiet passages.
        std::mt19937 random (1);
        std::normal_distribution<float> noise (0.0f, 0.15f);
        source.setSize (2, kBlock * kSourceBlocks);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < source.getNumSamples(); ++i)
            {
                const float t = (float) i / (float) kRate;
                // The second tone is 2500 Hz on the left and 2800 Hz on the right, so the channels
                // differ.
                const float x = 0.5f * std::sin (6.2831853f * 110.0f * t) +
                                0.2f * std::sin (6.2831853f * (2500.0f + 300.0f * (float) c) * t) +
                                noise (random);
                // Gain alternates every 12000 samples (0.25 s): samples 0–11999 at full level,
                // 12000–23999 at 0.2.
                source.setSample (c, i, x * ((i / 12000) % 2 == 0 ? 1.0f : 0.2f));
            }
        work.setSize (2, kBlock);
    }

    template <typename Process>
    void run (benchmark::State& state, Process&& process)
    {
        int block = 0;
        for (auto _ : state)
        {
            // A fresh copy each iteration means no module processes its own previous output.
            for (int c = 0; c < 2; ++c)
                work.copyFrom (c, 0, source, c, block * kBlock, kBlock);
            // Wraps from block 93 back to 0.
            block = (block + 1) % kSourceBlocks;
            process (work);
            // Reading the last sample keeps the processed buffer from being optimised away.
            benchmark::DoNotOptimize (work.getReadPointer (0)[kBlock - 1]);
        }
        // For example, 1000 iterations in 0.01 s count 512000 frames; inverting the rate gives
        // about 19.5 ns per frame.
        state.counters["time_per_frame"] = benchmark::Counter (
            (double) state.iterations() * kBlock, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Declared before the modules, because members initialise in order and each module's
    // constructor takes host.tree.
    BusTest::ParameterHost host{&InputStage::addParameters, &Compressor::addParameters,
                                &Equalizer::addParameters, &OutputStage::addParameters};
    InputStage input{host.tree};
    Compressor compressor{host.tree};
    Equalizer equalizer{host.tree};
    OutputStage output{host.tree};
    juce::AudioBuffer<float> source, work;
};

void copyOnly (benchmark::State& state)
{
    Bus bus;
    bus.run (state, [] (juce::AudioBuffer<float>&) {});
}

void inputStage (benchmark::State& state)
{
    Bus bus;
    bus.run (state, [&] (juce::AudioBuffer<float>& b) { bus.input.process (b); });
}

void compressor (benchmark::State& state)
{
    Bus bus;
    bus.run (state, [&] (juce::AudioBuffer<float>& b) { bus.compressor.process (b); });
}

void equalizer (benchmark::State& state)
{
    Bus bus;
    bus.run (state, [&] (juce::AudioBuffer<float>& b) { bus.equalizer.process (b); });
}

void outputStage (benchmark::State& state)
{
    Bus bus;
    bus.run (state, [&] (juce::AudioBuffer<float>& b) { bus.output.process (b); });
}

void chain (benchmark::State& state)
{
    Bus bus;
    bus.run (state,
             [&] (juce::AudioBuffer<float>& b)
             {
                 // Same order as the bus: input, compressor, equalizer, output.
                 bus.input.process (b);
                 bus.compressor.process (b);
                 bus.equalizer.process (b);
                 bus.output.process (b);
             });
}
} // namespace

BENCHMARK (copyOnly);
BENCHMARK (inputStage);
BENCHMARK (compressor);
BENCHMARK (equalizer);
BENCHMARK (outputStage);
BENCHMARK (chain);
