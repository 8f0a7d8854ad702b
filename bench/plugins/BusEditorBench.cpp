// The bus editor open through our host, with audio playing at the real-time pace, as a user keeps it
// open during a mix. cpu_seconds_per_second is the CPU time the whole process spends (audio thread,
// JUCE's message thread, the OpenGL render thread and Mesa's software renderer, which does the
// drawing on the CPU here) per second of wall-clock time:
//     audio_only      the plug-in processing, no editor
//     blank_frame     the frame with an empty panel (the top bar and the OpenGL loop alone)
//     full_panel      the frame with the bus panel, its meters moving with the audio
//     full_panel_silent   the same without audio: the meters rest and nothing should repaint
// Other work on the machine moves the figures, so each runs five times, interleaved; compare the
// medians. Needs an X display:
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bus_editor_bench
//     --benchmark_enable_random_interleaving=true
#include "EditorSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kSettleMs = 1500; // the context and the first full paint
constexpr int kMeasureMs = 4000;
constexpr int kRepetitions = 5;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

void editorOpen (benchmark::State& state, const std::string& file, bool openEditor, bool playAudio)
{
    const char* display = std::getenv ("DISPLAY");

    if (openEditor && (display == nullptr || *display == 0))
    {
        state.SkipWithError ("needs an X display (run under xvfb-run)");
        return;
    }

    for (auto _ : state)
    {
        TarvoHost::HostedPlugin plugin (file);
        plugin.prepare (kRate, kBlock);

        // Every meter at work: the drive, the compressor reducing, the limiter catching peaks.
        for (const auto& [name, text] :
             {std::pair{"Input Drive", "4"}, std::pair{"Compressor Threshold", "-30 dB"},
              std::pair{"Compressor Ratio", "6"}, std::pair{"Output Trim", "8 dB"}})
            plugin.setParameterFromText (plugin.findParameter (name), text);

        std::optional<TarvoHost::Player> audio;

        if (playAudio)
            audio.emplace (plugin, "program", kBlock);

        std::optional<TarvoHost::EditorSession> editor;

        if (openEditor)
        {
            editor.emplace (plugin);
            editor->run (kSettleMs);
        }

        const double cpuStart = processCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();

        if (editor)
            editor->run (kMeasureMs);
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (kMeasureMs));

        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
        const double cpu = processCpuSeconds() - cpuStart;
        state.SetIterationTime (wall.count());
        state.counters["cpu_seconds_per_second"] = cpu / wall.count();
        state.counters["audio_blocks"] = audio ? audio->blocksPlayed() : 0;
    }
}

const std::string bus = std::string (TARVO_PLUGIN_DIR) + "/tarvo_bus.so";
const std::string blankPanel = std::string (TARVO_BENCH_DIR) + "/tarvo_bus_blank_panel.so";
} // namespace

void configure (benchmark::internal::Benchmark* b)
{
    b->Iterations (1)
        ->Repetitions (kRepetitions)
        ->DisplayAggregatesOnly (true)
        ->UseManualTime()
        ->Unit (benchmark::kSecond);
}

BENCHMARK_CAPTURE (editorOpen, audio_only, bus, false, true)->Apply (configure);
BENCHMARK_CAPTURE (editorOpen, blank_frame, blankPanel, true, true)->Apply (configure);
BENCHMARK_CAPTURE (editorOpen, full_panel, bus, true, true)->Apply (configure);
BENCHMARK_CAPTURE (editorOpen, full_panel_silent, bus, true, false)->Apply (configure);

BENCHMARK_MAIN();
