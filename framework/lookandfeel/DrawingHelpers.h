#pragma once

#include "framework/lookandfeel/LookAndFeel.h"
#include "framework/widgets/Slider.h"

// Small geometry and state helpers that both plug-ins' look-and-feels draw with.
namespace Tessark::Drawing
{

// A rectangle reduced by n on every side; a negative size becomes 0.
inline juce::Rectangle<float> reducedBy (juce::Rectangle<float> r, float n)
{
    return { r.getX() + n, r.getY() + n, std::max (0.0f, r.getWidth() - 2.0f * n),
             std::max (0.0f, r.getHeight() - 2.0f * n) };
}

inline juce::Colour enabledOrDisabled (const juce::Component& c, juce::Colour colour)
{
    return c.isEnabled() ? colour : LookAndFeel::getDisabledColour (colour);
}

inline juce::Path roundedPath (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

inline juce::Path ellipsePath (juce::Rectangle<float> r)
{
    juce::Path p;
    p.addEllipse (r);
    return p;
}

// A framework slider's style; any other slider counts as style 0.
inline int styleOf (const juce::Slider& slider)
{
    if (auto* s = dynamic_cast<const Slider*> (&slider))
        return s->getStyle();

    return 0;
}

// Angle 0 points up, increasing clockwise.
inline juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    return {centre.x + std::sin (angle) * radius, centre.y - std::cos (angle) * radius};
}

inline bool isHoveredOrFocused (juce::Component& c)
{
    return c.isMouseOverOrDragging() || c.hasKeyboardFocus (false);
}

} // namespace Tessark::Drawing
