/*
 * Framework look-and-feel: theme selection by name with a change hook, colour lookup through the
 * current colour scheme, and filled shapes. Bezelled fills draw a rim gradient over the whole
 * outline, then the same path scaled down as the face; sunken and raised variants differ only in
 * which bezel colour is on top. Shaded and glossy fills lay translucent gradients over an area.
 */
#include "LookAndFeel.h"

#include "Resources.h"

namespace Tessark
{

namespace
{
// The rim gradient runs from top to bottom and is transparent between 25% and 75% of the height,
// so only the outline's top and bottom edges show. The path is transformed in place, so the
// caller's path is left at the face size.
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
    // For a 100-by-40 area and a 4 px bezel, sx is 0.96 and sy is 0.9, which leaves a 2 px rim on
    // every side.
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

// The list is empty, so setTheme rejects every name here.
juce::StringArray LookAndFeel::getThemeNames() const
{
    return {};
}

void LookAndFeel::themeChanged() {}

juce::Font LookAndFeel::getButtonFont (Button& button)
{
    // Text is 60% of the button height: a 20 px button gets a 12 px font.
    return Fonts::get (Fonts::metropolisRegular, 0.6f * static_cast<float> (button.getHeight()));
}

bool LookAndFeel::setTheme (const juce::String& name)
{
    // Choosing the current theme again returns false and does not call themeChanged.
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
    // Grey at a quarter of the colour's brightness, whatever its hue.
    return colour.withSaturation (0.0f).withMultipliedBrightness (0.25f);
}

void LookAndFeel::fillBezelledRoundedRectangle (juce::Graphics& g, juce::Colour colour, bool topLeft,
                                                bool topRight, bool bottomLeft, bool bottomRight,
                                                juce::Rectangle<float> area, float cornerSize, float bezelWidth)
{
    auto path = roundedRectangle (area, cornerSize, topLeft, topRight, bottomLeft, bottomRight);
    // Sunken: the dark bezel is on top and the light one below; the raised variant swaps them.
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
    // The path's own bounds are the area that the face is scaled about.
    fillBezel (g, path, colour, path.getBounds(), bezelWidth, Palette::bezelDark, Palette::bezelLight);
}

void LookAndFeel::fillGlossyRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                                              float cornerSize)
{
    // The gloss runs across the shorter side: top to bottom on a wide area, left to right on a
    // tall one, and it is lightest at the middle.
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
    // The inset applies on all four sides; sizes clamp at 0, so a large inset gives an empty
    // rectangle.
    const juce::Rectangle<float> inner (area.getX() + inset, area.getY() + inset,
                                        std::max (area.getWidth() - 2.0f * inset, 0.0f),
                                        std::max (area.getHeight() - 2.0f * inset, 0.0f));
    const auto top = inverted ? Palette::shadeDark : Palette::shadeLight;
    const auto bottom = inverted ? Palette::shadeLight : Palette::shadeDark;

    // An inset that eats the whole height leaves nothing to shade.
    const float fadeOut = inner.getHeight() > 0.0f ? juce::jlimit (0.0f, 1.0f, cornerSize / inner.getHeight()) : 1.0f;

    // With a 4 px corner and a 20 px inner height, fadeOut is 0.2: the top shade fades out over
    // the first fifth, and the bottom shade rises from 66% down to the bottom edge.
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

    // A radial gradient centred at the top middle of the area, with a radius equal to its height;
    // the ellipse is the area inset on every side, with sizes clamped at 0.
    juce::ColourGradient shade (top, area.getCentreX(), area.getY(), bottom, area.getCentreX(), area.getBottom(),
                                true);
    shade.addColour (0.5, top.withAlpha (0.0f));
    shade.addColour (0.66, bottom.withAlpha (0.0f));
    g.setGradientFill (shade);
    g.fillEllipse (area.getX() + inset, area.getY() + inset, std::max (area.getWidth() - 2.0f * inset, 0.0f),
                   std::max (area.getHeight() - 2.0f * inset, 0.0f));
}

} // namespace Tessark
