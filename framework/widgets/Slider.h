#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

// Knobs and faders: JUCE's slider with keyboard steps, Alt-drag to default, hit testing limited to
// the look-and-feel's layout, and a marker list that the look-and-feels draw.
class Slider : public juce::Slider, public juce::MarkerList::MarkerListHolder
{
public:
    Slider();

    // 0 lights from the start of the range, 1 towards its end, 2 from its centre.
    void setStyle (int newStyle);
    int getStyle() const noexcept { return style; }

    juce::MarkerList* getMarkers (bool xAxis) override;
    juce::MarkerList& getMarkerList() noexcept { return markers; }

    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void colourChanged() override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    juce::MarkerList markers;
    int style = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Slider)
};

} // namespace Tessark
