#pragma once

#include "framework/editor/RenderView.h"
#include "vocal/DFTMeterDisplay.h"
#include "vocal/Grid.h"
#include "vocal/Ruler.h"

#include <cmath>
#include <utility>

// The analyser panel's parts wired as the vocal editor wires them, for the tests and the benchmark.
namespace AnalyserPanel
{

constexpr float lowestFrequency = 20.0f;     // Hz
constexpr float highestFrequency = 20000.0f; // Hz
constexpr float frequencySpan = 6.9077554f;  // ln (20000 / 20)
constexpr float decayRate = 30.0f;           // dB per second, as the vocal editor sets it

inline const std::pair<const char*, float> frequencyMarkers[] = {
    {"20", 22.5f},   {"50", 50.0f},   {"100", 100.0f}, {"200", 200.0f},   {"500", 500.0f},
    {"1k", 1000.0f}, {"2k", 2000.0f}, {"5k", 5000.0f}, {"10k", 10000.0f}, {"20k", 17500.0f},
};

inline const std::pair<const char*, float> gainMarkers[] = {
    {"0", 0.0f}, {"-20", -20.0f}, {"-40", -40.0f}, {"-60", -60.0f}, {"-80", -80.0f},
};

// 20 Hz to 20 kHz on a logarithmic scale.
inline juce::NormalisableRange<float> frequencyRange()
{
    return {lowestFrequency, highestFrequency,
            [] (float start, float, float proportion)
            { return start * std::exp (proportion * frequencySpan); },
            [] (float start, float, float value) { return std::log (value / start) / frequencySpan; },
            [] (float start, float end, float value) { return juce::jlimit (start, end, value); }};
}

inline void setUpFrequencyRuler (Tessark::Ruler& ruler)
{
    ruler.setOrientation (Tessark::Ruler::horizontal, false);
    ruler.zoomEnabled = false;
    ruler.panEnabled = false;
    ruler.setColour (Tessark::Ruler::backgroundColourId, juce::Colours::transparentBlack);
    ruler.paintBackground = [&ruler] (juce::Graphics& g)
    {
        const auto bounds = ruler.getLocalBounds().toFloat();
        g.setGradientFill ({juce::Colours::transparentBlack, bounds.getCentreX(), 0.0f, juce::Colours::black,
                            bounds.getCentreX(), bounds.getHeight(), false});
        g.fillAll();
    };
    ruler.setRange (frequencyRange());

    for (const auto& [name, value] : frequencyMarkers)
        ruler.getMarkers (true)->setMarker (name, juce::RelativeCoordinate (value));
}

inline void setUpGainRuler (Tessark::Ruler& ruler)
{
    ruler.setOrientation (Tessark::Ruler::vertical, true);
    ruler.setConnectedEdges (juce::Button::ConnectedOnRight);
    ruler.zoomEnabled = false;
    ruler.panEnabled = false;
    ruler.setRange (juce::Range<float> (-100.0f, 10.0f));

    for (const auto& [name, value] : gainMarkers)
        ruler.getMarkers (false)->setMarker (name, juce::RelativeCoordinate (value));
}

// A gradient of one colour: what a display draws a filled curve or a line with.
inline juce::ColourGradient singleColour (juce::Colour colour)
{
    juce::ColourGradient gradient;
    gradient.addColour (0.0, colour);
    return gradient;
}

// The render view draws display A, display B and then the grid over them; the rulers get their
// ranges after the renderers follow them, as in the editor.
struct Panel
{
    static constexpr int width = 548, height = 152; // the render view at scale 1
    static constexpr int rulerThickness = 28;

    Panel()
    {
        renderView.setColour (Tessark::RenderView::backgroundColourId, juce::Colours::black);

        grid.setRulers (&frequencyRuler, &gainRuler);
        renderView.addRenderer (&grid, -1);

        for (auto* display : {&displayA, &displayB})
        {
            display->setRulers (&frequencyRuler, &gainRuler);
            display->setGraphType (Tessark::DFTMeterDisplay::filledCurve);
            display->setDecayRate (decayRate);
            renderView.addRenderer (display, -1);
        }

        setUpGainRuler (gainRuler);
        setUpFrequencyRuler (frequencyRuler);

        grid.setColour (juce::Colours::white.withAlpha (0.3f));
        displayA.setColours (singleColour (juce::Colours::white.withAlpha (0.15f)));
        displayB.setColours (singleColour (juce::Colours::white.withAlpha (0.3f)));

        renderView.setBounds (0, 0, width, height);
        gainRuler.setBounds (0, 0, rulerThickness, height);
        frequencyRuler.setBounds (0, height - rulerThickness, width, rulerThickness);
    }

    Tessark::RenderView renderView;
    Tessark::Grid grid;
    Tessark::DFTMeterDisplay displayA, displayB;
    Tessark::Ruler gainRuler, frequencyRuler;
};

// One display following the vocal editor's rulers, in the given graph type and colours; its source
// is left to the user.
struct SingleDisplay
{
    SingleDisplay (int graphType, const juce::ColourGradient& colours)
    {
        setUpFrequencyRuler (frequencyRuler);
        setUpGainRuler (gainRuler);
        display.setRulers (&frequencyRuler, &gainRuler);
        display.setGraphType (graphType);
        display.setDecayRate (decayRate);
        display.setColours (colours);
    }

    Tessark::Ruler frequencyRuler, gainRuler;
    Tessark::DFTMeterDisplay display;
};

} // namespace AnalyserPanel
