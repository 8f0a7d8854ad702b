/*
 * Implements a button drawn by the look-and-feel. The constructor sets up keyboard focus, hover
 * repaints and click toggling. paint sends drawing to one of three LookAndFeel methods chosen by
 * style. The mouse handlers replace JUCE's click with the momentary and latching toggle modes, and
 * ignore host modifier clicks throughout. Enablement changes go through Widgets::applyEnablement
 * and drop focus from a disabled button. Keys let Escape drop focus, arrows move along connected
 * radio buttons, and Space click.
 */
#include "framework/widgets/Button.h"

#include "framework/lookandfeel/LookAndFeel.h"
#include "framework/widgets/Widgets.h"

namespace Tessark
{

Button::Button()
    : juce::Button ({})
{
    setWantsKeyboardFocus (true);
    // The button can take focus from keyboard navigation, but a mouse click does not move focus to
    // it.
    setMouseClickGrabsKeyboardFocus (false);
    setRepaintsOnMouseActivity (true);
    setClickingTogglesState (true);
    // Called once so the cursor and focus handling match the initial enabled state.
    enablementChanged();
}

void Button::setStyle (int newStyle)
{
    style = newStyle;
    repaint();
}

void Button::setToggleMode (int mode)
{
    toggleMode = mode;

    // Momentary means on only while held, so switching to it clears a latched-on state without
    // telling listeners.
    if (mode == momentaryMode && getToggleState())
        setToggleState (false, juce::dontSendNotification);

    buttonStateChanged();
}

void Button::enablementChanged()
{
    juce::Button::enablementChanged(); // JUCE's state and the repaint for the disabled look
    Widgets::applyEnablement (*this, juce::MouseCursor::PointingHandCursor);

    // A disabled button must not keep focus, whether this button or one of its children holds it.
    if (!isEnabled() && Widgets::hasFocusWithin (*this))
        unfocusAllComponents();

    buttonStateChanged();
}

void Button::colourChanged()
{
    repaint();
}

void Button::paint (juce::Graphics& g)
{
    paintButton (g, isMouseOver (false), getToggleState());

    // juce::Button::paint, which this replaces, is also what ends the short "down" flash JUCE shows
    // after a click; without it that flash would never end and its timer would keep running.
    if (getState() == buttonDown && !isMouseButtonDown (false))
        juce::Button::visibilityChanged();
}

void Button::paintButton (juce::Graphics& g, bool, bool)
{
    // Without Tessark's LookAndFeel nothing is drawn. Any style other than 0, 1 or 2 also draws
    // nothing.
    auto* lf = dynamic_cast<LookAndFeel*> (&getLookAndFeel());

    if (lf == nullptr)
        return;

    switch (style)
    {
        case 0:
            lf->drawStandardButton (g, *this);
            break;
        case 1:
            lf->drawAlternateButton (g, *this);
            break;
        case 2:
            lf->drawTextButton (g, *this);
            break;
        default:
            break;
    }
}

void Button::mouseDown (const juce::MouseEvent& e)
{
    // Clicks that Widgets::isHostModifierClick picks out leave the button's state untouched, here
    // and in mouseUp.
    if (Widgets::isHostModifierClick (e))
        return;

    switch (toggleMode)
    {
        case momentaryMode:
            // Turns on at press and notifies listeners; mouseUp turns it off again.
            setState (buttonDown);

            if (!getToggleState())
                setToggleState (true, juce::sendNotification);

            break;

        // Flips at press. mouseUp decides whether the flip holds.
        case latchingMode:
            setState (buttonDown);
            setToggleState (!getToggleState(), juce::sendNotification);
            break;

        default:
            juce::Button::mouseDown (e);
            break;
    }
}

void Button::mouseUp (const juce::MouseEvent& e)
{
    if (Widgets::isHostModifierClick (e))
        return;

    switch (toggleMode)
    {
        case momentaryMode:
            setState (buttonOver);

            if (getToggleState())
                setToggleState (false, juce::sendNotification);

            break;

        case latchingMode:
            setState (buttonOver);

            // The flip holds only for short presses. For example, a 100 ms press stays toggled,
            // while a 400 ms press flips back, so the button behaves like a momentary one.
            if (e.getLengthOfMousePress() >= springBackMs)
                setToggleState (!getToggleState(), juce::sendNotification);

            break;

        default:
            // A release away from the button is no click.
            if (getLocalBounds().contains (e.getPosition()))
                juce::Button::mouseUp (e);

            break;
    }
}

void Button::mouseExit (const juce::MouseEvent& e)
{
    // Leaving the button with the mouse drops focus held by it or its children.
    if (Widgets::hasFocusWithin (*this))
        unfocusAllComponents();

    juce::Button::mouseExit (e);
}

bool Button::keyPressed (const juce::KeyPress& key)
{
    using juce::KeyPress;

    // Escape clears focus only when this button itself holds it, and the key is consumed.
    if (KeyPress::isKeyCurrentlyDown (KeyPress::escapeKey) && hasKeyboardFocus (false))
    {
        unfocusAllComponents();
        return true;
    }

    if (getRadioGroupId() != 0)
    {
        const int edges = getConnectedEdgeFlags();

        // Arrows move focus only along the axis the button is connected on; a left or right
        // connection takes precedence over top or bottom.
        if ((edges & (ConnectedOnLeft | ConnectedOnRight)) != 0)
        {
            if (KeyPress::isKeyCurrentlyDown (KeyPress::leftKey))
                moveKeyboardFocusToSibling (false);
            else if (KeyPress::isKeyCurrentlyDown (KeyPress::rightKey))
                moveKeyboardFocusToSibling (true);
        }
        else if ((edges & (ConnectedOnTop | ConnectedOnBottom)) != 0)
        {
            if (KeyPress::isKeyCurrentlyDown (KeyPress::upKey))
                moveKeyboardFocusToSibling (false);
            else if (KeyPress::isKeyCurrentlyDown (KeyPress::downKey))
                moveKeyboardFocusToSibling (true);
        }

        auto* focused = getCurrentlyFocusedComponent();

        // When focus is on nothing or on something that is not a button, this button takes it, so
        // further arrow presses reach the group.
        if (focused == nullptr || dynamic_cast<juce::Button*> (focused) == nullptr)
            grabKeyboardFocus();
    }

    // Space clicks whenever it is down, even for radio buttons, and the key is consumed.
    if (KeyPress::isKeyCurrentlyDown (KeyPress::spaceKey))
    {
        triggerClick();
        return true;
    }

    return juce::Button::keyPressed (key);
}

} // namespace Tessark
