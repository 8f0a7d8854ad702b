/*
 * A focusable toggle button that keeps a numeric style and toggle mode and hands all its drawing
 * to the framework look-and-feel, choosing one of three draw calls by style.
 */
#include "Button.h"

#include "LookAndFeel.h"

namespace Tessark
{

Button::Button()
    : juce::Button ({})
{
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    setRepaintsOnMouseActivity (true);
    setClickingTogglesState (true);
}

void Button::setStyle (int newStyle)
{
    style = newStyle;
    repaint();
}

void Button::setToggleMode (int mode)
{
    toggleMode = mode;

    // Mode 1 silently clears a set toggle state before the button is told that its state changed.
    if (mode == 1 && getToggleState())
        setToggleState (false, juce::dontSendNotification);

    buttonStateChanged();
}

void Button::paintButton (juce::Graphics& g, bool, bool)
{
    auto* lf = dynamic_cast<LookAndFeel*> (&getLookAndFeel());

    if (lf == nullptr)
        return;

    switch (style)
    {
        case 0: lf->drawStandardButton (g, *this); break;
        case 1: lf->drawAlternateButton (g, *this); break;
        case 2: lf->drawTextButton (g, *this); break;
        default: break;
    }
}

} // namespace Tessark
