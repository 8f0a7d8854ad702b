/*
 * Adjusts JUCE's slider: modifier keys swap to velocity dragging, a click never grabs keyboard
 * focus, drags move relative to the grab point, drag sensitivity matches the drawn area, an
 * Alt-drag jumps to the default value, and the arrow keys step the value. Clicks that
 * Widgets::isHostModifierClick flags never reach JUCE's mouse handling.
 */
#include "framework/widgets/Slider.h"

#include "framework/widgets/Widgets.h"

namespace Tessark
{

namespace
{
constexpr double velocitySensitivity = 1.0;
constexpr int velocityThreshold = 1;
constexpr double velocityOffset = 0.025;
constexpr int keySteps = 10;     // arrow presses per full range when the slider has no interval
constexpr double fineStep = 0.1; // Shift scales the step by this
} // namespace

Slider::Slider()
{
    // Holding Shift, Ctrl or Alt swaps between normal and velocity dragging.
    setVelocityModeParameters (velocitySensitivity, velocityThreshold, velocityOffset, true,
                               static_cast<juce::ModifierKeys::Flags> (juce::ModifierKeys::shiftModifier |
                                                                       juce::ModifierKeys::ctrlModifier |
                                                                       juce::ModifierKeys::altModifier));
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setSliderSnapsToMousePosition (false);
    Widgets::applyEnablement (*this, juce::MouseCursor::PointingHandCursor);
}

void Slider::setStyle (int newStyle)
{
    style = newStyle;
    repaint();
}

juce::MarkerList* Slider::getMarkers (bool)
{
    return &markers;
}

bool Slider::hitTest (int x, int y)
{
    const auto layout = getLookAndFeel().getSliderLayout (*this);
    const juce::Point<int> p (x, y);
    return layout.sliderBounds.contains (p) || layout.textBoxBounds.contains (p);
}

void Slider::enablementChanged()
{
    juce::Slider::enablementChanged();
    Widgets::applyEnablement (*this, juce::MouseCursor::PointingHandCursor);
}

void Slider::colourChanged()
{
    repaint();
}

void Slider::resized()
{
    juce::Slider::resized();

    const auto area = getLookAndFeel().getSliderLayout (*this).sliderBounds;

    // A layout with no area keeps the previous sensitivity.
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    // The number of pixels a drag over the full range takes.
    if (isRotary())
        setMouseDragSensitivity (2 * area.getHeight());
    else if (isVertical())
        setMouseDragSensitivity (area.getHeight());
    else
        setMouseDragSensitivity (area.getWidth());
}

void Slider::mouseDown (const juce::MouseEvent& e)
{
    if (Widgets::isHostModifierClick (e))
        return;

    juce::Slider::mouseDown (e);
}

void Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (Widgets::isHostModifierClick (e))
        return;

    if (e.mods.isAltDown())
    {
        // While Alt is held, every drag movement sets the double-click return value instead of
        // dragging, and only when double-click return is enabled.
        if (isEnabled() && isDoubleClickReturnEnabled())
            setValue (getDoubleClickReturnValue(), juce::sendNotificationAsync);

        return;
    }

    juce::Slider::mouseDrag (e);
}

void Slider::mouseUp (const juce::MouseEvent& e)
{
    if (Widgets::isHostModifierClick (e))
        return;

    // Unbounded mouse movement, which velocity dragging can turn on, is switched off before JUCE's
    // own handling of the release.
    e.source.enableUnboundedMouseMovement (false, false);
    juce::Slider::mouseUp (e);
}

void Slider::mouseExit (const juce::MouseEvent& e)
{
    // Leaving the slider drops keyboard focus from it and from anything inside it, such as an open
    // text box.
    if (Widgets::hasFocusWithin (*this))
        unfocusAllComponents();

    juce::Slider::mouseExit (e);
}

bool Slider::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey && !mods.isAnyModifierKeyDown())
    {
        showTextBox();
        return true;
    }

    if (code == juce::KeyPress::escapeKey && !mods.isAnyModifierKeyDown())
    {
        // The true argument makes Escape discard whatever was typed into the text box.
        hideTextBox (true);

        if (hasKeyboardFocus (false))
            unfocusAllComponents();

        return true;
    }

    // Shortcuts with Ctrl, Alt or Command go unhandled so that other components can take them.
    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    // With no interval, a 0..1 range steps by 0.1, or by 0.01 with Shift.
    double step = getInterval() != 0.0 ? getInterval() : (getMaximum() - getMinimum()) / keySteps;

    if (mods.isShiftDown())
        step *= fineStep;

    const bool left = code == juce::KeyPress::leftKey, right = code == juce::KeyPress::rightKey;
    const bool up = code == juce::KeyPress::upKey, down = code == juce::KeyPress::downKey;
    int direction = 0;

    // Rotary sliders take all four arrows. Linear ones take only the two along their axis and
    // return false for the others.
    if (isRotary())
        direction = (right || up) ? 1 : ((left || down) ? -1 : 0);
    else if (isVertical())
        direction = up ? 1 : (down ? -1 : 0);
    else
        direction = right ? 1 : (left ? -1 : 0);

    if (direction == 0)
        return false;

    setValue (getValue() + direction * step, juce::sendNotificationAsync);
    return true;
}

} // namespace Tessark
