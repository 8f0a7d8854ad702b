#pragma once

#include "framework/lookandfeel/LookAndFeel.h"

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

inline bool isHoveredOrFocused (juce::Component& c)
{
    return c.isMouseOverOrDragging() || c.hasKeyboardFocus (false);
}

} // namespace Tessark::Drawing
