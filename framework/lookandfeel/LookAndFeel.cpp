#include "framework/lookandfeel/LookAndFeel.h"

#include "framework/resources/Resources.h"

namespace Tessark
{

namespace
{
void fillBezel (juce::Graphics& g, juce::Path& path, juce::Colour face, juce::Rectangle<float> area,
                float bezelWidth, juce::Colour top, juce::Colour bottom)
{
    juce::ColourGradient rim (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false);
    rim.addColour (0.25, top.withAlpha (0.0f));
    rim.addColour (0.75, bottom.withAlpha (0.0f));
    g.setGradientFill (rim);
    g.fillPath (path);

    // The face is the same outline scaled about the centre, inset by half the bezel on each side.
    const float sx = area.getWidth() > 0.0f ? 1.0f - bezelWidth / area.getWidth() : 1.0f;
    const float sy = area.getHeight() > 0.0f ? 1.0f - bezelWidth / area.getHeight() : 1.0f;
    path.applyTransform (juce::AffineTransform::scale (sx, sy, area.getCentreX(), area.getCentreY()));
    g.setColour (face);
    g.fillPath (path);
}

juce::Path roundedRectangle (juce::Rectangle<float> area, float cornerSize, bool topLeft, bool topRight,
                             bool bottomLeft, bool bottomRight)
{
    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize, cornerSize,
                              topLeft, topRight, bottomLeft, bottomRight);
    return path;
}
} // namespace

juce::StringArray LookAndFeel::getThemeNames() const
{
    return {};
}

void LookAndFeel::themeChanged() {}

juce::Font LookAndFeel::getButtonFont (Button& button)
{
    return Fonts::get (Fonts::metropolisRegular, 0.6f * static_cast<float> (button.getHeight()));
}

bool LookAndFeel::setTheme (const juce::String& name)
{
    if (name == currentTheme || ! getThemeNames().contains (name))
        return false;

    currentTheme = name;
    themeChanged();
    return true;
}

juce::Colour LookAndFeel::getThemeColour (juce::LookAndFeel_V4::ColourScheme::UIColour slot)
{
    return getCurrentColourScheme().getUIColour (slot);
}

juce::Colour LookAndFeel::getDisabledColour (juce::Colour colour)
{
    return colour.withSaturation (0.0f).withMultipliedBrightness (0.25f);
}

void LookAndFeel::fillBezelledRoundedRectangle (juce::Graphics& g, juce::Colour colour, bool topLeft,
                                                bool topRight, bool bottomLeft, bool bottomRight,
                                                juce::Rectangle<float> area, float cornerSize, float bezelWidth)
{
    auto path = roundedRectangle (area, cornerSize, topLeft, topRight, bottomLeft, bottomRight);
    fillBezel (g, path, colour, area, bezelWidth, Palette::bezelDark, Palette::bezelLight);
}

void LookAndFeel::fillRaisedBezelledRoundedRectangle (juce::Graphics& g, juce::Colour colour, bool topLeft,
                                                      bool topRight, bool bottomLeft, bool bottomRight,
                                                      juce::Rectangle<float> area, float cornerSize,
                                                      float bezelWidth)
{
    auto path = roundedRectangle (area, cornerSize, topLeft, topRight, bottomLeft, bottomRight);
    fillBezel (g, path, colour, area, bezelWidth, Palette::bezelLight, Palette::bezelDark);
}

void LookAndFeel::fillBezelledPath (juce::Graphics& g, juce::Path& path, juce::Colour colour, float bezelWidth)
{
    fillBezel (g, path, colour, path.getBounds(), bezelWidth, Palette::bezelDark, Palette::bezelLight);
}

void LookAndFeel::fillGlossyRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                                              float cornerSize)
{
    const bool wide = area.getWidth() >= area.getHeight();
    const auto end = wide ? area.getBottomLeft() : area.getTopRight();

    juce::ColourGradient gloss (colour, area.getTopLeft(), colour, end, false);
    gloss.addColour (0.5, colour.overlaidWith (Palette::shadeLight));
    g.setGradientFill (gloss);
    g.fillRoundedRectangle (area, cornerSize);
}

void LookAndFeel::drawShadedRoundedRectangle (juce::Graphics& g, bool topLeft, bool topRight, bool bottomLeft,
                                              bool bottomRight, bool inverted, juce::Rectangle<float> area,
                                              float cornerSize, float inset)
{
    const juce::Rectangle<float> inner (area.getX() + inset, area.getY() + inset,
                                        std::max (area.getWidth() - 2.0f * inset, 0.0f),
                                        std::max (area.getHeight() - 2.0f * inset, 0.0f));
    const auto top = inverted ? Palette::shadeDark : Palette::shadeLight;
    const auto bottom = inverted ? Palette::shadeLight : Palette::shadeDark;

    // An inset that eats the whole height leaves nothing to shade.
    const float fadeOut = inner.getHeight() > 0.0f ? juce::jlimit (0.0f, 1.0f, cornerSize / inner.getHeight()) : 1.0f;

    juce::ColourGradient shade (top, inner.getX(), inner.getY(), bottom, inner.getX(), inner.getBottom(), false);
    shade.addColour (fadeOut, top.withAlpha (0.0f));
    shade.addColour (0.66, bottom.withAlpha (0.0f));
    g.setGradientFill (shade);
    g.fillPath (roundedRectangle (inner, cornerSize, topLeft, topRight, bottomLeft, bottomRight));
}

void LookAndFeel::drawShadedEllipse (juce::Graphics& g, bool inverted, juce::Rectangle<float> area, float inset)
{
    const auto top = inverted ? Palette::shadeDark : Palette::shadeLight;
    const auto bottom = inverted ? Palette::shadeLight : Palette::shadeDark;

    juce::ColourGradient shade (top, area.getCentreX(), area.getY(), bottom, area.getCentreX(), area.getBottom(),
                                true);
    shade.addColour (0.5, top.withAlpha (0.0f));
    shade.addColour (0.66, bottom.withAlpha (0.0f));
    g.setGradientFill (shade);
    g.fillEllipse (area.getX() + inset, area.getY() + inset, std::max (area.getWidth() - 2.0f * inset, 0.0f),
                   std::max (area.getHeight() - 2.0f * inset, 0.0f));
}

//==============================================================================
juce::CaretComponent* LookAndFeel::createWhiteCaret (juce::Component* keyFocusOwner)
{
    auto* caret = new juce::CaretComponent (keyFocusOwner);

    if (keyFocusOwner == nullptr || !keyFocusOwner->isColourSpecified (juce::CaretComponent::caretColourId))
        caret->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);

    return caret;
}

void LookAndFeel::drawMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        r.setWidth (std::max (0, r.getWidth()));
        const int h = std::max (0, r.getHeight());
        const int n = std::min (h, juce::roundToInt ((float) h * 0.5f - 0.5f));
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.getX(), r.getY() + n, r.getWidth(), std::min (1, h - n));
        return;
    }

    const auto textColour =
        textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    const int indent = std::min (area.getWidth() / 20, 5);
    r = {r.getX() + indent, r.getY(), std::max (0, r.getWidth() - 2 * indent), r.getHeight()};

    auto font = getPopupMenuFont();
    const float maxFontHeight = (float) r.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    const int iconWidth = std::min (juce::roundToInt (maxFontHeight * 0.75f), r.getWidth());
    auto iconArea = r.removeFromLeft (iconWidth).toFloat();

    if (text.isEmpty())
    {
        const auto a = area.toFloat();
        iconArea = {a.getX(), a.getY() + maxFontHeight * 0.25f, std::max (0.0f, a.getWidth()),
                    std::max (0.0f, a.getHeight() - maxFontHeight * 0.5f)};
    }

    if (icon != nullptr)
    {
        auto copy = icon->createCopy();
        copy->replaceColour (juce::Colours::red, textColour);
        copy->drawWithin (g, iconArea,
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);

        if (isTicked && text.isEmpty())
        {
            const auto column = r.removeFromLeft (std::min (juce::roundToInt (maxFontHeight), r.getWidth()));
            const float d = (float) r.getHeight() / 6.0f;
            const float cx = (float) column.getX() - (float) r.getHeight() / 3.0f;
            g.fillEllipse (cx - d * 0.5f, (float) r.getCentreY() - d * 0.5f, d, d);
        }
    }
    else if (isTicked)
    {
        const float d = iconArea.getHeight() / 6.0f;
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (iconArea.getCentre()));
    }

    if (hasSubMenu)
    {
        const float a = 0.6f * getPopupMenuFont().getAscent();
        const auto column = r.removeFromRight (std::min ((int) a, r.getWidth()));
        const float x = (float) column.getX();
        const float cy = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (x, cy - a * 0.5f);
        arrow.lineTo (x + 0.6f * a, cy);
        arrow.lineTo (x, cy + a * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    const juce::Rectangle<int> textArea (r.getX() + 3, r.getY(), std::max (0, r.getWidth() - 3),
                                         r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font.withHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeel::getEmbeddedLabelFont (juce::Label& label)
{
    const auto own = label.getFont();
    const auto name = own.getTypefaceName();

    if (name.contains ("Metropolis") || name.contains ("Manrope"))
        return own;

    return Fonts::get (Fonts::metropolisMedium, (float) label.getHeight() * 0.5f);
}

void LookAndFeel::drawTextOnlyButton (juce::Graphics& g, Button& button)
{
    auto colour =
        button.findColour (button.getToggleState() ? Button::textColourOnId : Button::textColourOffId);

    if (!button.isEnabled())
        colour = getDisabledColour (colour).overlaidWith (Palette::shadowOverlay);
    else if (button.isMouseOverOrDragging() || button.hasKeyboardFocus (false))
        colour = colour.overlaidWith (Palette::hoverOverlay);

    g.setColour (colour);
    g.setFont (Fonts::get (Fonts::metropolisRegular, 0.6f * (float) button.getHeight()));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

} // namespace Tessark
