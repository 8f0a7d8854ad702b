#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestSupport
{

// Records every area a component asks to have repainted, in its own coordinates; a child's repaint
// arrives in the parent's coordinates. It sits in the component as its cached image, which JUCE
// tells of each repaint before passing it on to the window, and paints the component as usual.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    // The component owns the recorder from here on. Unless `passOn`, the recorded repaints stop
    // here, as they do where an OpenGL context draws the component.
    static RepaintRecorder& attachTo (juce::Component& component, bool passOn = true)
    {
        auto* recorder = new RepaintRecorder (component, passOn);
        component.setCachedComponentImage (recorder);
        recorder->areas.clear(); // installing it repaints the whole component
        return *recorder;
    }

    juce::Array<juce::Rectangle<int>> areas;

    // "x y w h" per area, separated by "; ", for readable failures.
    juce::String summary() const
    {
        juce::StringArray texts;

        for (const auto& area : areas)
            texts.add (area.toString());

        return texts.joinIntoString ("; ");
    }

    // The smallest area holding every recorded one; empty when none was recorded.
    juce::Rectangle<int> unionOfAreas() const
    {
        juce::Rectangle<int> all;

        for (const auto& area : areas)
            all = all.isEmpty() ? area : all.getUnion (area);

        return all;
    }

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }

    bool invalidateAll() override
    {
        areas.add (component.getLocalBounds());
        return passOn;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return passOn;
    }

    void releaseResources() override {}

private:
    RepaintRecorder (juce::Component& c, bool passRepaintsOn)
        : component (c)
        , passOn (passRepaintsOn)
    {
    }

    juce::Component& component;
    const bool passOn;
};

} // namespace TestSupport
