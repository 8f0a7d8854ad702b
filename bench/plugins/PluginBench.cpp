// Both plug-ins through their VST 2 entry point: stereo at 48 kHz in 512-sample blocks of the demo
// program (sweep, bursts, silence, full-scale tone), cycled. cpu_per_audio_second is the CPU time
// the whole process spends (the plug-in's own threads included) per second of audio. The vocal
// plug-in's analysers stay idle, as they do without its editor, except in vocal_analysers_*: there
// the editor is open in a window (an X display is needed; xvfb-run is enough), with the analyser
// switch on or off, and only the audio thread's CPU time counts, since the editor draws meanwhile.
#include "EditorSession.h"
#include "HostedPlugin.h"
#include "Signals.h"
#include "StateChunk.h"

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kAudioSecondsPerBlock = kBlock / kRate;
// How long the editor's thread runs the host's side between looks at whether to stop.
constexpr int kUiSliceMs = 20;

using Settings = std::vector<std::pair<const char*, const char*>>;

void processProgram (benchmark::State& state, TarvoHost::HostedPlugin& plugin)
{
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

void runPlugin (benchmark::State& state, const char* file, const Settings& settings)
{
    TarvoHost::HostedPlugin plugin (std::string (TARVO_PLUGIN_DIR) + "/" + file);
    plugin.prepare (kRate, kBlock);

    for (const auto& [name, text] : settings)
        if (!plugin.setParameterFromText (plugin.findParameter (name), text))
            state.SkipWithError ((std::string ("cannot set ") + name).c_str());

    processProgram (state, plugin);
}

// The vocal plug-in with its editor open on a host UI thread of its own, and its analyser switch
// on or off in the state it opens with.
void runVocalWithEditor (benchmark::State& state, bool analysing)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        state.SkipWithError ("needs an X display");
        return;
    }

    TarvoHost::HostedPlugin plugin (std::string (TARVO_PLUGIN_DIR) + "/tarvo_zolva.so");
    plugin.prepare (kRate, kBlock);

    auto xml = juce::parseXML (juce::String (TarvoHost::chunkXml (plugin.getChunk())));

    if (xml == nullptr)
    {
        state.SkipWithError ("the plug-in's state is not a chunk of XML");
        return;
    }

    xml->createNewChildElement ("RTA_IN")->setAttribute ("value", analysing ? 1 : 0);
    const auto text = xml->toString (juce::XmlElement::TextFormat().withoutHeader()).toStdString();
    plugin.setChunk (TarvoHost::chunkFromXml (text));

    std::atomic<bool> open{false}, tried{false}, running{true};
    std::thread ui ([&]
                    {
                        try
                        {
                            TarvoHost::EditorSession session (plugin);
                            open = session.isOpen();
                            tried = true;

                            while (running)
                                session.run (kUiSliceMs);
                        }
                        catch (const std::exception&)
                        {
                            tried = true;
                        }
                    });

    while (!tried)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    if (!open)
    {
        running = false;
        ui.join();
        state.SkipWithError ("the editor did not open");
        return;
    }

    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    processProgram (state, plugin);
    running = false;
    ui.join();
}

// Bus: every module at work: drive on, the compressor reducing through its high-pass, all three EQ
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

// Vocal: the leveler driven hard, every filter away from neutral, the limiter catching the tone.
const Settings vocalWorking{
    {"Voice Intensity", "18"},
    {"High-Pass Filter Frequency", "120Hz"},
    {"High-Pass Filter Bump", "On"},
    {"Low-Pass Filter Frequency", "9kHz"},
    {"Bright Boost", "On"},
};
} // namespace

BENCHMARK_CAPTURE (runPlugin, bus_defaults, "tarvo_bus.so", Settings{})->MeasureProcessCPUTime();
BENCHMARK_CAPTURE (runPlugin, bus_working, "tarvo_bus.so", working)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE (runPlugin, bus_bypassed, "tarvo_bus.so", Settings{{"Bypass", "On"}})->MeasureProcessCPUTime();
BENCHMARK_CAPTURE (runPlugin, vocal_defaults, "tarvo_zolva.so", Settings{})->MeasureProcessCPUTime();
BENCHMARK_CAPTURE (runPlugin, vocal_working, "tarvo_zolva.so", vocalWorking)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE (runPlugin, vocal_bypassed, "tarvo_zolva.so", Settings{{"Bypass", "On"}})->MeasureProcessCPUTime();

BENCHMARK_CAPTURE (runVocalWithEditor, vocal_analysers_idle_editor_open, false);
BENCHMARK_CAPTURE (runVocalWithEditor, vocal_analysers_running, true);

BENCHMARK_MAIN();
