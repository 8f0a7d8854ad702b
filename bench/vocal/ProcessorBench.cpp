// The whole vocal processor in process, with its analysers idle and running, in CPU seconds per
// second of stereo audio at 48 kHz with 512-sample blocks (the figure "cpu_share").
#include "vocal/ZolvaProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Stands in for the editor: the analysers run only while the processor has an active editor.
struct ProcessorWithAnEditor : ZolvaProcessor
{
    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}
    };

    juce::AudioProcessorEditor* createEditor() override { return new Editor (*this); }
};

void processor (benchmark::State& state, bool analysing)
{
    ProcessorWithAnEditor zolva;
    zolva.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    zolva.prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor (zolva.createEditorIfNeeded());
    zolva.rtaActive = analysing;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double phase = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int n = 0; n < blockSize; ++n, phase += 440.0 / sampleRate)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, n, 0.3f * static_cast<float> (std::sin (6.283185307 * phase)));
        state.ResumeTiming();

        zolva.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    if (analysing && zolva.getAnalyserA()->isIdle())
        state.SkipWithError ("the analysers stayed idle");

    // Seconds of processing per second of audio.
    const auto audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["cpu_share"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE (processor, analysers_idle, false)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processor, analysers_running, true)->Unit (benchmark::kMicrosecond);
