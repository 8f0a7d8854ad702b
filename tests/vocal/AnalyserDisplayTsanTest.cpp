// Built with ThreadSanitizer (our sources; JUCE itself is linked uninstrumented): the three threads of
// the vocal plug-in's analyser at once. The audio thread analyses blocks into the analysers' rings;
// the render thread takes the spectrum display's frames and the grid's lines, as their OpenGL calls
// do, reading the newest rows without a lock; the message thread switches the display's source,
// colours, graph type and decay, and moves the rulers. ThreadSanitizer reports any access that is not
// ordered by the hand-overs, and the checks below catch torn frames by their contents.
#include "AnalyserPanel.h"
#include "AnalyserSignals.h"

#include "support/MessagePump.h"
#include "support/PlainChecks.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

namespace
{
using PlainChecks::check;

// All of the first kind or all of the second, never a mixture.
juce::ColourGradient uniform (juce::Colour colour, int count)
{
    juce::ColourGradient gradient;

    for (int i = 0; i < count; ++i)
        gradient.addColour (i / double (count), colour);

    return gradient;
}

bool coloursAreWhole (const Tessark::DFTMeterDisplay::Frame& frame)
{
    if (frame.coloursUsed != 16 && frame.coloursUsed != 3)
        return false;

    // Sixteen reds or three blues, then nothing.
    const float expected[] = {frame.coloursUsed == 16 ? 1.0f : 0.0f, 0.0f,
                              frame.coloursUsed == 16 ? 0.0f : 1.0f, 1.0f};

    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 4; ++c)
            if (frame.colours[static_cast<size_t> (4 * i + c)] !=
                (i < frame.coloursUsed ? expected[c] : 0.0f))
                return false;

    return true;
}

// The x ruler is always set with pan = zoom - 1, so its inverse maps x to (x - zoom + 1) / zoom.
bool transformIsWhole (const Tessark::DFTMeterDisplay::Frame& frame)
{
    const float scale = frame.transform[0];
    const float offset = frame.transform[12];
    return scale > 0.0f && std::abs (offset - (scale - 1.0f)) < 1.0e-5f;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    AnalyserPanel::Panel panel;
    panel.frequencyRuler.zoomEnabled = true;
    panel.frequencyRuler.panEnabled = true;
    auto& display = panel.displayB;

    AnalyserSignals::Analyser first, second;
    const juce::ColourGradient reds = uniform (juce::Colours::red, 16),
                               blues = uniform (juce::Colours::blue, 3);
    display.setColours (reds);

    std::atomic<bool> done{false}, analysing{true};
    std::atomic<int> frames{0}, torn{0}, gridFrames{0}, tornGrid{0};
    std::atomic<bool> sawZoom{false}, sawBlues{false}, sawNarrowGain{false};

    std::thread audio (
        [&]
        {
            std::mt19937 random (3);
            std::normal_distribution<float> noise (0.0f, 0.1f);
            juce::AudioBuffer<float> block (1, 256);

            while (!done.load())
            {
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (0, i, noise (random));

                // As the processor does: idle unless the editor wants the analysers.
                for (auto* analyser : {&first, &second})
                {
                    analyser->meter.setIdle (!analysing.load());
                    analyser->meter.process (block);
                }
            }
        });

    std::thread render (
        [&]
        {
            juce::int64 now = 0;

            while (!done.load())
            {
                Tessark::DFTMeterDisplay::Frame frame;

                if (display.takeFrame (frame, now += 16))
                {
                    bool whole = coloursAreWhole (frame) && transformIsWhole (frame) &&
                                 (frame.gainStart == -100.0f || frame.gainStart == -60.0f);

                    for (int i = 0; i < frame.bands; ++i)
                        whole = whole && std::isfinite (frame.levels[i]) && frame.levels[i] < 40.0f;

                    torn += whole ? 0 : 1;
                    ++frames;

                    // The message thread's changes do arrive.
                    sawZoom = sawZoom || frame.transform[0] < 0.9f;
                    sawBlues = sawBlues || frame.coloursUsed == 3;
                    sawNarrowGain = sawNarrowGain || frame.gainStart == -60.0f;
                }

                const auto vertices = panel.grid.makeVertices();
                bool whole =
                    vertices.size() % (Tessark::Grid::floatsPerVertex * Tessark::Grid::verticesPerLine) == 0;

                for (size_t i = 0; i < vertices.size(); i += Tessark::Grid::floatsPerVertex)
                    whole = whole && vertices[i] >= 0.0f && vertices[i] <= 1.0f;

                whole = whole && panel.grid.getTransform().mat00 > 0.0f;
                tornGrid += whole ? 0 : 1;
                ++gridFrames;
            }
        });

    // The message thread.
    for (int step = 0; step < 400; ++step)
    {
        display.setSource (step % 7 == 6 ? nullptr : (step % 2 == 0 ? &first.meter : &second.meter));
        display.setColours (step % 3 == 0 ? blues : reds);
        display.setGraphType (1 + step % 4);
        display.setDecayRate (step % 5 == 0 ? 1000.0f : 30.0f);
        analysing = step % 11 != 10;

        const float zoom = 1.0f + (step % 4) * 0.5f;
        panel.frequencyRuler.setZoom (zoom);
        panel.frequencyRuler.setPan (zoom - 1.0f);
        panel.gainRuler.setRange (juce::Range<float> (step % 2 == 0 ? -100.0f : -60.0f, 10.0f));
        panel.frequencyRuler.getMarkers (true)->setMarker ("moving", juce::RelativeCoordinate (100.0 + step));

        TestSupport::pumpMessages (2);
    }

    done = true;
    audio.join();
    render.join();

    check (torn == 0, "display: a frame mixed old and new settings or held a bad level");
    check (tornGrid == 0, "grid: lines or transform were taken half-written");
    check (frames > 0, "display: the render thread drew no frame");
    check (gridFrames > 0, "grid: the render thread drew no frame");
    check (sawZoom && sawBlues && sawNarrowGain, "display: the render thread never saw the new settings");

    if (PlainChecks::failures == 0)
        std::printf ("analyser hand-over: %d display frames and %d grid frames, all whole\n", frames.load(),
                     gridFrames.load());

    return PlainChecks::failures == 0 ? 0 : 1;
}
