// The vocal analyser panel's cost per frame on the render thread, drawn as the frame draws it: the
// render view's background, display A, display B and the grid over them, into the panel's area at
// the editor's scales, through Mesa's software rasteriser (llvmpipe). Every frame ends with glFinish,
// so the rasteriser's own threads are counted in the wall-clock time. Needs an X display:
//     xvfb-run -a build/bench/analyser_bench
// The frame budget is 16 ms; "pct_of_16ms" is the share of it that the panel takes.
#include "bench/BenchMain.h"
#include "tests/support/OffscreenGL.h"
#include "tests/vocal/AnalyserPanel.h"
#include "tests/vocal/AnalyserSignals.h"

#include "GraphicsDriver.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace
{
constexpr double frameBudgetSeconds = 0.016;

// One context, panel and pair of busy analysers for all the benchmarks.
struct Stage
{
    Stage()
    {
        panel.displayA.setSource (&before.meter);
        panel.displayB.setSource (&after.meter);

        // Noise in every band, louder after the filters' boost, so that both curves fill the view.
        std::mt19937 random (11);
        std::normal_distribution<float> noise (0.0f, 0.1f);
        juce::AudioBuffer<float> block (1, AnalyserSignals::blockLength);

        for (auto* analyser : {&before, &after})
            for (int n = 0; n < 100; ++n)
            {
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (0, i, noise (random) * (analyser == &after ? 2.0f : 1.0f));

                analyser->meter.process (block);
            }
    }

    // The stage, or null (and the benchmark skipped) without an OpenGL context.
    static Stage* get (benchmark::State& state)
    {
        if (instance == nullptr)
            instance = std::make_unique<Stage>();

        if (instance->gl.isRunning())
            return instance.get();

        state.SkipWithError ("no OpenGL context (run under an X display)");
        return nullptr;
    }

    // Made by the first benchmark; released before JUCE shuts down.
    static inline std::unique_ptr<Stage> instance;

    TestSupport::OffscreenGL gl;
    AnalyserPanel::Panel panel;
    AnalyserSignals::Analyser before, after;
};

// JUCE opens its display once, so the window manager's atoms come first; the stage's context and
// window go before JUCE shuts down.
const BenchMain::Hooks hooks{TarvoHost::makeWindowManagerAtoms, [] { Stage::instance.reset(); }};

void reportBudget (benchmark::State& state)
{
    // Percent of the frame budget, as an inverted rate (printed with a time unit: "15s" is 15 %).
    state.counters["pct_of_16ms"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * frameBudgetSeconds / 100.0,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames of one renderer (or of the whole render view) at the scale given in percent, drawn on the
// render thread.
void drawFrames (benchmark::State& state, Stage& stage, juce::OpenGLRenderer& renderer)
{
    const float scale = static_cast<float> (state.range (0)) / 100.0f;
    const int width = juce::roundToInt (AnalyserPanel::Panel::width * scale);
    const int height = juce::roundToInt (AnalyserPanel::Panel::height * scale);

    stage.gl.run (
        [&]
        {
            renderer.newOpenGLContextCreated();

            for (auto _ : state)
            {
                stage.gl.beginFrame (width, height);
                renderer.renderOpenGL();
                juce::gl::glFinish();
            }

            renderer.openGLContextClosing();
        },
        600'000);

    reportBudget (state);
}

void BM_AnalyserPanelFrame (benchmark::State& state)
{
    if (auto* stage = Stage::get (state))
        drawFrames (state, *stage, stage->panel.renderView);
}

void BM_GridFrame (benchmark::State& state)
{
    if (auto* stage = Stage::get (state))
        drawFrames (state, *stage, stage->panel.grid);
}

// One display alone, in the graph type given as the second argument.
void BM_DisplayFrame (benchmark::State& state)
{
    if (auto* stage = Stage::get (state))
    {
        auto& display = stage->panel.displayB;
        display.setGraphType (static_cast<int> (state.range (1)));
        drawFrames (state, *stage, display);
        display.setGraphType (Tessark::DFTMeterDisplay::filledCurve);
    }
}

// The display's own work per frame without OpenGL: the newest row in, the levels falling.
void BM_DisplayTakeFrame (benchmark::State& state)
{
    auto* stage = Stage::get (state);

    if (stage == nullptr)
        return;

    Tessark::DFTMeterDisplay::Frame frame;
    juce::int64 now = 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (stage->panel.displayA.takeFrame (frame, now += 16));
}
} // namespace

BENCHMARK (BM_AnalyserPanelFrame)
    ->Arg (100)
    ->Arg (150)
    ->Arg (200)
    ->UseRealTime()
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GridFrame)->Arg (100)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DisplayFrame)
    ->Args ({100, 1})
    ->Args ({100, 2})
    ->Args ({100, 3})
    ->Args ({100, 4})
    ->UseRealTime()
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DisplayTakeFrame)->Unit (benchmark::kNanosecond);
