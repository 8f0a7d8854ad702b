// The leveler and the filters, stereo, in nanoseconds per sample at 48 kHz.
#include "tests/vocal/ModuleHost.h"
#include "vocal/Filters.h"
#include "vocal/Leveler.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Shared body of both benchmarks: the module is bound to a test host, configured, and prepared at
// 48 kHz for 512-sample blocks, then each iteration times one process call on a stereo block.
template <typename Module>
void module (benchmark::State& state, const std::function<void (VocalTest::ModuleHost&)>& configure)
{
    VocalTest::Bound<Module> bound;
    configure (bound.host);
    bound.module.prepare (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    // A fixed seed gives every run the same noise.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    for (auto _ : state)
    {
        // Refilling the block is left out of the timing, so only process is measured.
        state.PauseTiming();
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < blockSize; ++n)
                buffer.setSample (ch, n, noise (random));
        state.ResumeTiming();

        bound.module.process (buffer);
        // Keeps the processed buffer observable so the call is not optimised away.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // kIsRate with kInvert reports time divided by samples: a 512-sample block taking 5.12
    // microseconds reports 10 ns per sample.
    const auto samples = static_cast<double> (state.iterations()) * blockSize;
    state.counters["per_sample"] =
        benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void leveler (benchmark::State& state)
{
    module<Leveler> (state, [] (VocalTest::ModuleHost& host) { host.set ("input_drive", 12.0f); });
}

void filters (benchmark::State& state)
{
    module<zolvaFilters::Filters> (state,
                                   [] (VocalTest::ModuleHost& host)
                                   {
                                       host.set ("highpass_filter_freq", 0.3f);
                                       host.set ("high_boost", 1.0f);
                                   });
}

BENCHMARK (leveler)->Name ("Leveler/stereo");
BENCHMARK (filters)->Name ("Filters/stereo");
} // namespace
