#pragma once

#include "framework/widgets/Slider.h"

namespace Tessark
{

// A slider drawn as a pointer that rides beside a meter and covers it, so that a parameter such as
// a threshold is set by dragging along the meter itself. It must be a sibling of its meter, placed
// above it; it follows the meter's moves, size and visibility.
class MeterThumb : public Slider, private juce::ComponentListener
{
public:
    enum ColourIds
    {
        thumbColourId = 0xa400000
    };

    // Which side of the meter the pointer rides on. Left wins over right; with neither the thumb
    // has no size. (Above and below would be the same choice for a horizontal meter.)
    enum Placement
    {
        left = 1,
        right = 2,
        above = 4,
        below = 8
    };

    MeterThumb();
    ~MeterThumb() override;

    void setMeter (juce::Component& meter);
    juce::Component* getMeter() const noexcept { return meter.getComponent(); }

    // Takes effect at the meter's next move or resize.
    void setPlacement (int flags);
    int getPlacement() const noexcept { return placement; }

    // 0 sizes the pointer by the meter: two thirds of its narrower side.
    void setThumbSize (int size);
    int getThumbSize() const noexcept { return thumbSize; }
    int getEffectiveThumbSize() const;

    // The pointer at the current value, in the thumb's coordinates.
    juce::Path getThumbPath();

    bool hitTest (int x, int y) override;
    void enablementChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    void followMeter();
    juce::Rectangle<int> getMeterArea() const;
    bool ridesLeft() const noexcept { return (placement & left) != 0; }
    bool ridesRight() const noexcept { return !ridesLeft() && (placement & right) != 0; }

    juce::Component::SafePointer<juce::Component> meter;
    int placement = left | above;
    int thumbSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterThumb)
};

} // namespace Tessark
