/*
 * Turns a slider into a pointer that rides beside a meter component and covers it, so that
 * dragging along the meter sets the value. setMeter registers the thumb as a listener on the
 * meter. Each later move or resize reruns followMeter, which derives the thumb's bounds, style and
 * drag sensitivity from the meter's bounds, and visibility changes are mirrored. getThumbPath
 * builds the pointer from the current value and the effective size, and both hitTest and paint
 * combine it with the meter's area in the thumb's coordinates.
 */
#include "framework/widgets/MeterThumb.h"

#include "framework/editor/TopLevelEditor.h"
#include "framework/lookandfeel/DrawingHelpers.h"
#include "framework/resources/Resources.h"

namespace Tessark
{

namespace
{
constexpr int popupHoverMs = 2000;
constexpr float hoverCorner = 2.0f;
constexpr float hoverInset = 2.0f;
constexpr float backShadeLength = 1.25f; // of the thumb size: the shaded back of the pointer
constexpr float backShadeInset = 2.0f;
} // namespace

MeterThumb::MeterThumb()
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setOpaque (false);
    // The value pop-up shows while dragging and after hovering for popupHoverMs.
    setPopupDisplayEnabled (true, true, nullptr, popupHoverMs);
    setMouseClickGrabsKeyboardFocus (false);
}

MeterThumb::~MeterThumb()
{
    // The meter may outlive the thumb; it must not call a listener that is gone.
    if (auto* m = meter.getComponent())
        m->removeComponentListener (this);
}

void MeterThumb::setMeter (juce::Component& newMeter)
{
    if (auto* old = meter.getComponent())
        old->removeComponentListener (this);

    meter = &newMeter;
    newMeter.addComponentListener (this);

    // A meter that is not yet on screen is followed at its first move or resize instead.
    if (newMeter.isShowing())
        followMeter();
}

void MeterThumb::setPlacement (int flags)
{
    placement = flags;
    repaint();
}

void MeterThumb::setThumbSize (int size)
{
    if (size == thumbSize)
        return;

    thumbSize = size;

    if (meter != nullptr)
    {
        followMeter();
        repaint();
    }
}

int MeterThumb::getEffectiveThumbSize() const
{
    if (thumbSize != 0 || meter == nullptr)
        return thumbSize;

    // A meter 24 wide and 200 tall gives 24 / 1.5 = 16.
    return (int) ((float) std::min (meter->getWidth(), meter->getHeight()) / 1.5f);
}

void MeterThumb::followMeter()
{
    if (meter == nullptr)
        return;

    // The thumb covers the meter plus a strip of the thumb size on its side, and reaches half a
    // thumb beyond the meter's travel at both ends.
    const auto m = meter->getBounds();
    const int s = getEffectiveThumbSize();
    const int hs = s / 2;
    juce::Rectangle<int> bounds;

    // Example on the left: a meter at (100, 50), 24 by 200, with s = 16 gives bounds (84, 46, 40,
    // 208). With neither placement the bounds stay empty and the thumb shrinks to nothing.
    if (ridesLeft())
        bounds = {m.getX() - s, m.getY() + 4 - hs, m.getWidth() + s,
                  std::max (m.getHeight() - 8, 0) + 2 * hs};
    else if (ridesRight())
        bounds = {m.getX(), m.getY() + 2 - hs, m.getWidth() + s, std::max (m.getHeight() - 4, 0) + 2 * hs};

    setSliderStyle (juce::Slider::LinearVertical);

    if (m.getHeight() > 0)
        setMouseDragSensitivity (m.getHeight());

    setBounds (
        bounds.withWidth (std::max (bounds.getWidth(), 0)).withHeight (std::max (bounds.getHeight(), 0)));
}

juce::Rectangle<int> MeterThumb::getMeterArea() const
{
    if (meter == nullptr)
        return {};

    return getLocalArea (meter, meter->getLocalBounds());
}

juce::Path MeterThumb::getThumbPath()
{
    juce::Path path;

    if (!ridesLeft() && !ridesRight())
        return path;

    const float w = (float) getWidth(), h = (float) getHeight();
    const float s = (float) getEffectiveThumbSize();
    const float p = (float) valueToProportionOfLength (getValue());
    // The centre runs from h - s/2 - 1 at the minimum to s/2 + 1 at the maximum, so the pointer
    // never leaves the thumb. With h = 208 and s = 16 that is row 199 up to row 9, and row 104 at
    // the midpoint.
    const float centre = (h - (2.0f + s)) * (1.0f - p) + (0.5f * s + 1.0f);
    const float hs = 0.5f * s, q = 0.25f * s;
    const bool onLeft = ridesLeft();

    // a runs from the thumb's outer edge towards the meter, b from the pointer's centre row; the
    // pointer sits one pixel in from the outer edge.
    auto at = [=] (float a, float b) -> juce::Point<float> {
        return {onLeft ? a + 1.0f : w - a - 1.0f, centre + b};
    };

    // Starting on the top edge, the outline curves out to the tip at 1.5 s toward the meter, comes
    // back along the bottom, and rounds the blunt back at the outer edge.
    path.startNewSubPath (at (hs, -hs));
    path.cubicTo (at (s, -hs), at (s, -hs), at (1.5f * s, 0.0f));
    path.cubicTo (at (s, hs), at (s, hs), at (hs, hs));
    path.cubicTo (at (q, hs), at (0.0f, q), at (0.0f, 0.0f));
    path.cubicTo (at (0.0f, -q), at (q, -hs), at (hs, -hs));
    path.closeSubPath();
    return path;
}

bool MeterThumb::hitTest (int x, int y)
{
    // The whole meter is a drag surface for the thumb.
    const auto area = getMeterArea().toFloat().getUnion (getThumbPath().getBounds());
    // Pixels outside both the meter and the pointer are not hit, so the rest of the side strip
    // passes the mouse to whatever lies beneath.
    return area.toNearestInt().contains (x, y);
}

void MeterThumb::enablementChanged()
{
    juce::Slider::enablementChanged();
    // The pop-up is shown only while the thumb is enabled.
    setPopupDisplayEnabled (true, isEnabled(), nullptr, popupHoverMs);
    setMouseCursor (isEnabled() ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void MeterThumb::parentHierarchyChanged()
{
    juce::Slider::parentHierarchyChanged();

    // The value pop-up belongs inside the plug-in's frame, above the scaled panel.
    juce::Component* popupParent = findParentComponentOfClass<TopLevelEditor>();

    if (popupParent == nullptr)
        popupParent = getParentComponent();

    setPopupDisplayEnabled (true, isEnabled(), popupParent, popupHoverMs);
}

void MeterThumb::paint (juce::Graphics& g)
{
    const bool enabled = isEnabled();
    const bool lit = enabled && Drawing::isHoveredOrFocused (*this);

    if (lit)
    {
        g.setColour (Palette::hoverOverlay);
        g.fillRoundedRectangle (Drawing::reducedBy (getMeterArea().toFloat(), hoverInset), hoverCorner);
    }

    const auto pointer = getThumbPath();
    juce::DropShadow (juce::Colours::black, 1, {}).drawForPath (g, pointer);
    g.setColour (Drawing::enabledOrDisabled (*this, findColour (thumbColourId)));
    g.fillPath (pointer);

    const auto b = pointer.getBounds();
    // The back shade is at most 1.25 thumb sizes wide, never wider than the pointer, and sits on
    // the pointer's outer side, which is mirrored between left and right placement.
    const float r = std::min (b.getWidth(), backShadeLength * (float) getEffectiveThumbSize());

    if (ridesRight())
        LookAndFeel::drawShadedEllipse (g, true, {b.getRight() - r, b.getY(), r, b.getHeight()},
                                        backShadeInset);
    else if (ridesLeft())
        LookAndFeel::drawShadedEllipse (g, true, {b.getX(), b.getY(), r, b.getHeight()}, backShadeInset);

    // The overlays go over the shading, dimming a disabled pointer or lightening a hovered or
    // focused one.
    if (!enabled)
    {
        g.setColour (Palette::shadowOverlay);
        g.fillPath (pointer);
    }
    else if (lit)
    {
        g.setColour (Palette::hoverOverlay);
        g.fillPath (pointer);
    }
}

void MeterThumb::componentMovedOrResized (juce::Component&, bool, bool)
{
    followMeter();
}

void MeterThumb::componentVisibilityChanged (juce::Component& component)
{
    setVisible (component.isVisible());
}

void MeterThumb::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    // With the meter forgotten, followMeter and getMeterArea do nothing until setMeter is called
    // again.
    meter = nullptr;
}

} // namespace Tessark
