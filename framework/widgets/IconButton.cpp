/*
 * Turns embedded image bytes into a single outline path and paints it scaled to fit the button.
 * The colour comes from ids set on the button itself. getIconColour tries disabled, then pressed,
 * then hovered, then resting colours, each time preferring the on id when toggled on. paintButton
 * then brightens the colour for focus or hover, or dims it when disabled.
 */
#include "framework/widgets/IconButton.h"

#include "framework/lookandfeel/LookAndFeel.h"

#include <optional>

namespace Tessark
{

void IconButton::setIcon (ResourceRecord record)
{
    icon.clear();

    // A null or empty record, or bytes that make no drawable, leave the icon empty. Otherwise all
    // shapes merge into one path, so they share one colour.
    if (record.data != nullptr && record.size > 0)
        if (auto drawable =
                juce::Drawable::createFromImageData (record.data, static_cast<size_t> (record.size)))
            icon = drawable->getOutlineAsPath();

    repaint();
}

juce::Colour IconButton::getIconColour() const
{
    const bool on = getToggleState();
    const auto pick = [this, on] (int onId, int offId) -> std::optional<juce::Colour>
    {
        if (on && isColourSpecified (onId))
            return findColour (onId);

        if (isColourSpecified (offId))
            return findColour (offId);

        return std::nullopt;
    };

    std::optional<juce::Colour> colour;

    if (!isEnabled())
        colour = pick (iconOnDisabledColourId, iconDisabledColourId);

    // Latching buttons never use the down colours, since their state flips at press.
    if (!colour && isMouseButtonDown (false) && getToggleMode() != latchingMode)
        colour = pick (iconOnDownColourId, iconDownColourId);

    if (!colour && isMouseOver (false))
        colour = pick (iconOnOverColourId, iconOverColourId);

    if (!colour)
        colour = pick (iconOnColourId, iconColourId);

    // Falls back to red when no colour in the chain has been set on the button.
    return colour.value_or (juce::Colours::red);
}

void IconButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (isOpaque())
        if (auto* lf = dynamic_cast<LookAndFeel*> (&getLookAndFeel()))
            g.fillAll (lf->getThemeColour (juce::LookAndFeel_V4::ColourScheme::defaultFill));

    if (icon.isEmpty())
        return;

    auto path = icon;
    // The true argument keeps the icon's proportions as it fills the bounds.
    path.applyTransform (path.getTransformToScaleToFit (getLocalBounds().toFloat(), true));

    auto colour = getIconColour();

    if (isEnabled())
    {
        // Hover brightening is skipped while the mouse is held down.
        if (hasKeyboardFocus (false) || (isMouseOver (false) && !isMouseButtonDown (false)))
            colour = colour.overlaidWith (Palette::hoverOverlay);
    }
    else
    {
        colour = LookAndFeel::getDisabledColour (colour);
    }

    g.setColour (colour);
    g.fillPath (path);
}

} // namespace Tessark
