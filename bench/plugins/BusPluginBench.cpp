// The bus plug-in through its VST 2 entry point: stereo at 48 kHz in 512-sample blocks of the demo
// program (sweep, bursts, silence, full-scale tone), cycled. cpu_per_audio_second is the CPU time
// the whole process spends (the plug-in's own threads included) per second of audio.
#include "HostedPlugin.h"
#include "Signals.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kAudioSecondsPerBlock = kBlock / kRate;

using Settings = std::vector<std::pair<const char*, const char*>>;

void runBusPlugin (benchmark::State& state, const Settings& settings)
{
    TarvoHost::HostedPlugin plugin (std::string (TARVO_PLUGIN_DIR) + "/tarvo_bus.so");
    plugin.prepare (kRate, kBlock);

    for (const auto& [name, text] : settings)
        if (!plugin.setParameterFromText (plugin.findParameter (name), text))
            state.SkipWithError ((std::string ("cannot set ") + name).c_str());

    const auto source = TarvoHost::makeSignal ("program", kRate, 0.0, 2);
    const size_t numBlocks = source[0].size() / kBlock;
    std::vector<std::vector<float>> work (2, std::vector<float> (kBlock));
    std::vector<float*> channels{work[0].data(), work[1].data()};
    size_t block = 0;

    for (auto _ : state)
    {
        for (size_t c = 0; c < 2; ++c)
            std::memcpy (work[c].data(), source[c].data() + block * kBlock, kBlock * sizeof (float));

        plugin.process (channels, kBlock);
        benchmark::DoNotOptimize (work[0].data());
        block = (block + 1) % numBlocks;
    }

    state.counters["cpu_per_audio_second"] = benchmark::Counter (
        kAudioSecondsPerBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every module at work: drive on, the compressor reducing through its high-pass, all three EQ
// bands away from 0 dB, the limiter catching the full-scale tone.
const Settings working{
    {"Input Drive", "6"},
    {"Compressor Threshold", "-24 dB"},
    {"Compressor Ratio", "4"},
    {"Compressor Sidechain HPF In", "On"},
    {"Compressor Sidechain HPF Frequen", "120 Hz"},
    {"EQ Hi Band Gain", "4 dB"},
    {"EQ Mid Band Gain", "-3 dB"},
    {"EQ Low Band Gain", "2 dB"},
    {"Output Trim", "3 dB"},
};
} // namespace

BENCHMARK_CAPTURE (runBusPlugin, defaults, Settings{})->MeasureProcessCPUTime();
BENCHMARK_CAPTURE (runBusPlugin, working, working)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE (runBusPlugin, bypassed, Settings{{"Bypass", "On"}})->MeasureProcessCPUTime();

BENCHMARK_MAIN();
