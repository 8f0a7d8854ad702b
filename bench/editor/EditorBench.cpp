// The editors' own cost: a plug-in's panel in the framework's frame on the desktop (an X display is
// needed; xvfb-run is enough), drawn through its OpenGL context at the frame's pace, for a second
// per iteration. frame_cpu_per_second is the CPU time the process spends per second of showing,
// less the audio thread's: the message thread (timers, repaints, component painting) and the render
// thread. A blank panel in the same frame is the baseline; panels add their own cases beside it.
// audio_cpu_per_second is the audio thread's share, where a case runs audio (in process).
#include "EditorWindow.h"
#include "GraphicsDriver.h"

#include "framework/editor/TopLevelEditor.h"
#include "tests/support/MessagePump.h"
#include "vocal/ZolvaEditor.h"
#include "vocal/ZolvaProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <functional>
#include <thread>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kToneHz = 1000.0;
constexpr int kShowMs = 1000; // the frame shown per iteration, and to settle before the first

double cpuSeconds (clockid_t clock)
{
    timespec t{};
    clock_gettime (clock, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

// A tone through the processor in real time on a thread of its own, as a host's audio thread.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioProcessor& p)
        : processor (p)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    double cpuSeconds() const { return audioCpu.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        const auto step = juce::MathConstants<double>::twoPi * kToneHz / kRate;
        const auto blockMs = 1000.0 * kBlock / kRate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        long long sample = 0;

        while (running)
        {
            for (int i = 0; i < kBlock; ++i, ++sample)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (
                        channel, i,
                        0.25f * static_cast<float> (std::sin (step * static_cast<double> (sample))));

            processor.processBlock (buffer, midi);
            audioCpu = ::cpuSeconds (CLOCK_THREAD_CPUTIME_ID);

            next += blockMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();

            if (wait > 0.0)
                juce::Thread::sleep (static_cast<int> (wait));
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> running{true};
    std::atomic<double> audioCpu{0.0};
    std::thread thread;
};

bool haveDisplay (benchmark::State& state)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
    {
        // JUCE provokes harmless X errors under a bare X server, and Xlib's own handler exits.
        static const bool prepared = []
        {
            TarvoHost::keepGraphicsDriverResident();
            TarvoHost::EditorWindow::installTolerantErrorHandler();
            return true;
        }();
        return prepared;
    }

    state.SkipWithError ("needs an X display");
    return false;
}

// Shows the frame for the benchmark's iterations, with or without audio, and reports the frame's and
// the audio thread's CPU per second. The processor is prepared.
void runFrame (benchmark::State& state, juce::AudioProcessor& processor,
               std::unique_ptr<juce::AudioProcessorEditor> frame, bool withAudio)
{
    std::unique_ptr<AudioThread> audio;
    frame->addToDesktop (0);
    frame->setVisible (true);

    if (withAudio)
        audio = std::make_unique<AudioThread> (processor);

    TestSupport::pumpMessages (kShowMs); // the context starts and the first frames settle

    double frameCpu = 0.0, audioCpu = 0.0, wall = 0.0;

    for (auto _ : state)
    {
        const auto startProcess = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        const auto startAudio = audio != nullptr ? audio->cpuSeconds() : 0.0;
        const auto startWall = juce::Time::getMillisecondCounterHiRes();

        TestSupport::pumpMessages (kShowMs);

        const auto audioSpent = audio != nullptr ? audio->cpuSeconds() - startAudio : 0.0;
        frameCpu += cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - startProcess - audioSpent;
        audioCpu += audioSpent;
        wall += (juce::Time::getMillisecondCounterHiRes() - startWall) / 1000.0;
    }

    audio.reset();
    frame->removeFromDesktop();
    processor.editorBeingDeleted (frame.get());
    frame.reset();

    state.counters["frame_cpu_per_second"] = frameCpu / wall;

    if (withAudio)
        state.counters["audio_cpu_per_second"] = audioCpu / wall;
}

// The frame around nothing: the top bar over an empty panel of the vocal panel's size.
struct BlankPanel : Tessark::AudioProcessorEditor
{
    explicit BlankPanel (Tessark::AudioProcessor& p)
        : Tessark::AudioProcessorEditor (p)
    {
        setSize (632, 334);
    }
};

void prepare (juce::AudioProcessor& processor)
{
    processor.setPlayConfigDetails (2, 2, kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);
}

void blankFrame (benchmark::State& state)
{
    if (!haveDisplay (state))
        return;

    ZolvaProcessor processor;
    prepare (processor);
    runFrame (state, processor, std::make_unique<Tessark::TopLevelEditor> (new BlankPanel (processor), false),
              false);
}

// The vocal panel: idle; metering a tone with the analyser switch off; and with both analysers
// running on the tone (the switch on, with the panel as the processor's active editor).
void vocalPanel (benchmark::State& state, bool withAudio, bool analysing)
{
    if (!haveDisplay (state))
        return;

    ZolvaProcessor processor;
    prepare (processor);
    std::unique_ptr<juce::AudioProcessorEditor> frame (processor.createEditorIfNeeded());
    auto* panel = dynamic_cast<ZolvaEditor*> (dynamic_cast<Tessark::TopLevelEditor&> (*frame).getPanel());
    panel->getAnalyserSwitch().setToggleState (analysing, juce::sendNotification);
    runFrame (state, processor, std::move (frame), withAudio);
}
} // namespace

BENCHMARK (blankFrame)->Iterations (3)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (vocalPanel, idle, false, false)
    ->Iterations (3)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (vocalPanel, metering_a_tone, true, false)
    ->Iterations (3)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (vocalPanel, analysing_a_tone, true, true)
    ->Iterations (3)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
