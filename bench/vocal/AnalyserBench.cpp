// The analyser is the vocal plug-in's hot spot: the plain implementation that the tests keep and
// the real engine, on the same signal, in nanoseconds per sample at 48 kHz.
#include "tests/vocal/PlainDFTMeter.h"
#include "vocal/DFTMeter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 94; // about a second of audio, then the signal repeats

// Noise with a sine on top: every band busy, nothing near denormals.
std::vector<float> makeSignal()
{
    std::vector<float> signal (static_cast<size_t> (blockSize * numBlocks));
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);

    for (size_t n = 0; n < signal.size(); ++n)
        signal[n] = noise (random) +
                    0.5f * static_cast<float> (std::sin (2.0 * 3.14159265358979 * 1000.0 * n / sampleRate));

    return signal;
}

void setRates (benchmark::State& state)
{
    const auto samples = static_cast<double> (state.iterations()) * blockSize;
    // Seconds per sample, printed with an SI prefix (n = nanoseconds).
    state.counters["per_sample"] =
        benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Percent of one core that the plug-in's two analysers take at 48 kHz (an inverted rate, so the
    // report prints it with a time unit).
    state.counters["two_at_48k_pct"] = benchmark::Counter (
        samples / (2.0 * sampleRate * 100.0), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed (static_cast<int64_t> (samples));
}

void plainAnalyser (benchmark::State& state)
{
    const auto signal = makeSignal();
    TestReference::PlainDFTMeter meter (12, 20.0, 20000.0);
    meter.prepare (sampleRate);
    int block = 0;

    for (auto _ : state)
    {
        meter.process (signal.data() + block * blockSize, blockSize);
        block = (block + 1) % numBlocks;
        benchmark::DoNotOptimize (meter.getLatestRow());
    }

    setRates (state);
}

void analyser (benchmark::State& state, Tessark::DemodulatorBank::Kernel kernel)
{
    if (!Tessark::DemodulatorBank::isAvailable (kernel))
    {
        state.SkipWithError ("kernel not supported by this processor");
        return;
    }

    auto signal = makeSignal();
    Tessark::DFTMeter meter (12, 20.0, 20000.0);
    meter.getBank().useKernel (kernel);
    meter.setMode (1);
    meter.prepare (sampleRate);
    int block = 0;

    for (auto _ : state)
    {
        float* data = signal.data() + block * blockSize;
        const juce::AudioBuffer<float> buffer (&data, 1, blockSize);
        meter.process (buffer);
        block = (block + 1) % numBlocks;
        benchmark::DoNotOptimize (meter.getLatestRow().getNumSamples());
    }

    setRates (state);
}

BENCHMARK (plainAnalyser)->Name ("Analyser/plain");
BENCHMARK_CAPTURE (analyser, portable, Tessark::DemodulatorBank::Kernel::portable)
    ->Name ("Analyser/portable");
BENCHMARK_CAPTURE (analyser, avx2, Tessark::DemodulatorBank::Kernel::avx2)->Name ("Analyser/avx2");
} // namespace
