/*
 * Implements the framework look-and-feel: theme selection against a name list, shared bezel, gloss
 * and shade fills built on two file-local path helpers, a popup-menu row renderer, and the layout
 * and drawing of linear sliders. Slider drawing runs through drawLinearSliderWithMarkers, which
 * calls the background routine, draws marker lines for framework sliders, then calls the thumb
 * routine. The fill-and-thumb routine picks a fill rectangle from orientation and slider style,
 * clips a glossy fill to it, then lays shading, a hover or disabled tint and, for non-bar sliders,
 * a shadowed thumb on top. Disabled components get their colours through getDisabledColour.
 */
#include "framework/lookandfeel/LookAndFeel.h"

#include "framework/lookandfeel/DrawingHelpers.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Slider.h"

namespace Tessark
{

namespace
{
// Bezel width in pixels for the track that drawLinearSliderTrack paints.
constexpr float trackBezel = 2.0f;
// Corner radius for bar-style tracks and fills; non-bar sliders use half the shorter side instead.
constexpr float barCorner = 8.0f;
// Corner radius of the non-bar thumb outline, also used for the shading drawn over it.
constexpr float thumbCorner = 8.0f;
// With a radius of 16 the thumb is 20 pixels long and 16 across.
constexpr float thumbLength = 1.25f;       // the thumb is this many radii long along the track
// Compared with the distance of the value's proportion from 0.5, so on a 0 to 200 range values
// from 99 to 101 show no fill.
constexpr float styleTwoDeadZone = 0.005f; // style 2 shows no fill this close to the centre

// Draws in two passes: the whole path with a top-to-bottom rim gradient, then the same path shrunk
// toward the area's centre in the face colour, leaving only a rim of the gradient visible. The
// path is transformed in place, so afterwards it holds the face outline.
void fillBezel (juce::Graphics& g, juce::Path& path, juce::Colour face, juce::Rectangle<float> area,
                float bezelWidth, juce::Colour top, juce::Colour bottom)
{
    // The stops at 0.25 and 0.75 fade each end colour to transparent, so the rim shows its colours
    // only near the top and bottom edges.
    juce::ColourGradient rim (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false);
    rim.addColour (0.25, top.withAlpha (0.0f));
    rim.addColour (0.75, bottom.withAlpha (0.0f));
    g.setGradientFill (rim);
    g.fillPath (path);

    // The face is the same outline scaled about the centre, inset by half the bezel on each side.
    const float sx = area.getWidth() > 0.0f ? 1.0f - bezelWidth / area.getWidth() : 1.0f;
    // For a 100-wide area and a bezel of 2, sx is 0.98, leaving one pixel of rim on each side; a
    // zero-sized side keeps scale 1 so nothing is divided by zero.
    const float sy = area.getHeight() > 0.0f ? 1.0f - bezelWidth / area.getHeight() : 1.0f;
    // Scaling about the centre keeps the face centred inside the rim.
    path.applyTransform (juce::AffineTransform::scale (sx, sy, area.getCentreX(), area.getCentreY()));
    g.setColour (face);
    g.fillPath (path);
}

// A false flag leaves that corner square; both radii are equal, so the rounded corners are
// circular.
juce::Path roundedRectangle (juce::Rectangle<float> area, float cornerSize, bool topLeft, bool topRight,
                             bool bottomLeft, bool bottomRight)
{
    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerSize, cornerSize,
                              topLeft, topRight, bottomLeft, bottomRight);
    return path;
}
} // namespace

// The list here is empty, so with it setTheme returns false for every name.
juce::StringArray LookAndFeel::getThemeNames() const
{
    return {};
}

// Hook that setTheme calls after currentTheme has changed; it does nothing here.
void LookAndFeel::themeChanged() {}

// Text size is 60% of the button height, so a 20-pixel button gets size 12.
juce::Font LookAndFeel::getButtonFont (Button& button)
{
    return Fonts::get (Fonts::metropolisRegular, 0.6f * static_cast<float> (button.getHeight()));
}

// An unchanged or unlisted name returns false without calling themeChanged, so repeating a name
// does no work; otherwise the name is stored first so themeChanged can read it.
bool LookAndFeel::setTheme (const juce::String& name)
{
    if (name == currentTheme || ! getThemeNames().contains (name))
        return false;

    currentTheme = name;
    themeChanged();
    return true;
}

// Reads the slot from the colour scheme currently set on the LookAndFeel_V4 base.
juce::Colour LookAndFeel::getThemeColour (juce::LookAndFeel_V4::ColourScheme::UIColour slot)
{
    return getCurrentColourScheme().getUIColour (slot);
}

// Drops all saturation and quarters the brightness, so every colour becomes a dark grey.
juce::Colour LookAndFeel::getDisabledColour (juce::Colour colour)
{
    return colour.withSaturation (0.0f).withMultipliedBrightness (0.25f);
}

// Sunken look: dark rim colour at the top, light at the bottom.
void LookAndFeel::fillBezelledRoundedRectangle (juce::Graphics& g, juce::Colour colour, bool topLeft,
                                                bool topRight, bool bottomLeft, bool bottomRight,
                                                juce::Rectangle<float> area, float cornerSize, float bezelWidth)
{
    auto path = roundedRectangle (area, cornerSize, topLeft, topRight, bottomLeft, bottomRight);
    fillBezel (g, path, colour, area, bezelWidth, Palette::bezelDark, Palette::bezelLight);
}

// Raised look: the rim colours are swapped, light above and dark below.
void LookAndFeel::fillRaisedBezelledRoundedRectangle (juce::Graphics& g, juce::Colour colour, bool topLeft,
                                                      bool topRight, bool bottomLeft, bool bottomRight,
                                                      juce::Rectangle<float> area, float cornerSize,
                                                      float bezelWidth)
{
    auto path = roundedRectangle (area, cornerSize, topLeft, topRight, bottomLeft, bottomRight);
    fillBezel (g, path, colour, area, bezelWidth, Palette::bezelLight, Palette::bezelDark);
}

// Uses the path's own bounds as the area and rescales the caller's path in place.
void LookAndFeel::fillBezelledPath (juce::Graphics& g, juce::Path& path, juce::Colour colour, float bezelWidth)
{
    fillBezel (g, path, colour, path.getBounds(), bezelWidth, Palette::bezelDark, Palette::bezelLight);
}

// The gloss runs across the shorter side, top to bottom when the area is at least as wide as tall
// and left to right otherwise, with shadeLight overlaid at the midpoint so the centre line reads
// brightest.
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

// Paints only a shading gradient over the rounded rectangle shrunk by inset on each side, so the
// face must already be drawn; inverted swaps which end is dark.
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

    // The top colour is gone one corner radius down: with cornerSize 8 and an inner height of 32
    // it is transparent from 0.25, and the bottom colour starts returning only after 0.66.
    juce::ColourGradient shade (top, inner.getX(), inner.getY(), bottom, inner.getX(), inner.getBottom(), false);
    shade.addColour (fadeOut, top.withAlpha (0.0f));
    shade.addColour (0.66, bottom.withAlpha (0.0f));
    g.setGradientFill (shade);
    g.fillPath (roundedRectangle (inner, cornerSize, topLeft, topRight, bottomLeft, bottomRight));
}

// The gradient is radial, centred at the top middle with a radius of the full height, so the top
// colour is gone halfway down and the bottom colour appears only toward the far edge.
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
    // Allocated with new and returned raw; the caller owns it.
    auto* caret = new juce::CaretComponent (keyFocusOwner);

    // A caret colour the focus owner set for itself is kept; otherwise, or with no owner, the
    // caret is white.
    if (keyFocusOwner == nullptr || !keyFocusOwner->isColourSpecified (juce::CaretComponent::caretColourId))
        caret->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);

    return caret;
}

// Columns are cut from r in turn (icon or tick on the left, then the submenu arrow on the right),
// so the text gets only what those calls leave.
void LookAndFeel::drawMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        // The line is one pixel high at about mid-row: a 9-pixel row gives n = round(4.0) = 4 and
        // a height of min(1, 5) = 1; the min calls keep it inside rows too short to hold it.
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

    // Only active items highlight; inactive ones draw at half alpha whether hovered or not.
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

    // The side indent is a twentieth of the row width, capped at 5, so a 60-pixel row gets 3.
    const int indent = std::min (area.getWidth() / 20, 5);
    r = {r.getX() + indent, r.getY(), std::max (0, r.getWidth() - 2 * indent), r.getHeight()};

    auto font = getPopupMenuFont();
    // The font is shrunk, never grown, to fit 1/1.3 of the row, so a 26-pixel row allows 20.
    const float maxFontHeight = (float) r.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The icon column is three quarters of that height, but never wider than what is left.
    const int iconWidth = std::min (juce::roundToInt (maxFontHeight * 0.75f), r.getWidth());
    auto iconArea = r.removeFromLeft (iconWidth).toFloat();

    // Items without text give the icon the whole row, less a quarter of the font height at top and
    // bottom.
    if (text.isEmpty())
    {
        const auto a = area.toFloat();
        iconArea = {a.getX(), a.getY() + maxFontHeight * 0.25f, std::max (0.0f, a.getWidth()),
                    std::max (0.0f, a.getHeight() - maxFontHeight * 0.5f)};
    }

    if (icon != nullptr)
    {
        // A copy is drawn so red in the icon can take the text colour without changing the
        // caller's drawable.
        auto copy = icon->createCopy();
        copy->replaceColour (juce::Colours::red, textColour);
        copy->drawWithin (g, iconArea,
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);

        // An icon-only ticked item gets a dot one sixth of the row height across, a third of the
        // row height left of the next column.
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
        // Text items show the tick as a dot a sixth of the icon column's height, centred in that
        // column.
        const float d = iconArea.getHeight() / 6.0f;
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (iconArea.getCentre()));
    }

    // The arrow column is 60% of the menu font's ascent wide and is taken from r before the text
    // area is set, so the text is laid out beside it.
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

    // The text starts 3 pixels past the icon column; the shortcut shares this area, right-aligned.
    const juce::Rectangle<int> textArea (r.getX() + 3, r.getY(), std::max (0, r.getWidth() - 3),
                                         r.getHeight());
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut uses three quarters of the item font's height, squeezed to 95% width.
        auto small = font.withHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, textArea, juce::Justification::centredRight, true);
    }
}

// The label keeps its own font when its typeface name contains one of the two bundled family
// names; any other font becomes Metropolis Medium at half the label height.
juce::Font LookAndFeel::getEmbeddedLabelFont (juce::Label& label)
{
    const auto own = label.getFont();
    const auto name = own.getTypefaceName();

    if (name.contains ("Metropolis") || name.contains ("Manrope"))
        return own;

    return Fonts::get (Fonts::metropolisMedium, (float) label.getHeight() * 0.5f);
}

// The colour follows toggle state; a disabled button gets the grey disabled colour under the
// shadow overlay, a hovered or focused one the hover overlay. The font matches getButtonFont.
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

//==============================================================================
juce::Slider::SliderLayout LookAndFeel::getPlainSliderLayout (juce::Slider& slider)
{
    // An 8-pixel gap separates slider and box, and the box is centred on the other axis: a 200 by
    // 40 slider with a 60 by 20 box on the left gets slider bounds at x 68, width 132, and the box
    // at y 10.
    constexpr int gap = 8;
    const int w = slider.getWidth(), h = slider.getHeight();
    const int tw = slider.getTextBoxWidth(), th = slider.getTextBoxHeight();
    juce::Slider::SliderLayout layout;

    switch (slider.getTextBoxPosition())
    {
        case juce::Slider::NoTextBox:
            layout.sliderBounds = {0, 0, w, h};
            break;
        case juce::Slider::TextBoxLeft:
            layout.sliderBounds = {tw + gap, 0, w - tw - gap, h};
            layout.textBoxBounds = {0, h / 2 - th / 2, tw, th};
            break;
        case juce::Slider::TextBoxRight:
            layout.sliderBounds = {0, 0, w - tw - gap, h};
            layout.textBoxBounds = {w - tw, h / 2 - th / 2, tw, th};
            break;
        case juce::Slider::TextBoxAbove:
            layout.sliderBounds = {0, th + gap, w, h - th - gap};
            layout.textBoxBounds = {w / 2 - tw / 2, 0, tw, th};
            break;
        case juce::Slider::TextBoxBelow:
            layout.sliderBounds = {0, 0, w, h - th - gap};
            layout.textBoxBounds = {w / 2 - tw / 2, h - th, tw, th};
            break;
        // Other positions leave both bounds empty.
        default:
            break;
    }

    return layout;
}

// Markers sit above the background and below the thumb; sliders that are not framework sliders get
// no markers.
void LookAndFeel::drawLinearSliderWithMarkers (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    using namespace Drawing;

    if (slider.isOpaque())
        g.fillAll (getThemeColour (juce::LookAndFeel_V4::ColourScheme::defaultFill));

    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    if (auto* s = dynamic_cast<Slider*> (&slider))
    {
        const bool vertical = slider.isVertical();
        const int across = vertical ? width : height;
        // Marker lines cover the middle third across the track: on a 30-pixel-high horizontal
        // slider inset is 30 - 20 = 10, so lines run from y+10 to y+20.
        const int inset = across - (int) (0.6666667f * (float) across);
        const auto area = getSliderLayout (slider).sliderBounds;

        g.setColour (enabledOrDisabled (slider, slider.findColour (juce::Slider::thumbColourId)));

        for (int i = 0; i < s->getMarkerList().getNumMarkers(); ++i)
        {
            // A resolved position is a proportion from 0 to 1 of the slider bounds; vertical
            // sliders count it up from the bottom.
            const auto position = s->getMarkerList().getMarker (i)->position.resolve (nullptr);

            if (vertical)
                g.drawHorizontalLine (area.getY() + area.getHeight() - (int) (position * area.getHeight()),
                                      (float) (x + inset), (float) (x + width - inset));
            else
                g.drawVerticalLine (area.getX() + (int) (position * area.getWidth()), (float) (y + inset),
                                    (float) (y + height - inset));
        }
    }

    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

// Non-bar tracks are narrowed to the middle half across the slider, so a 40-pixel-high horizontal
// slider gets a 20-pixel track starting 10 pixels down.
void LookAndFeel::drawLinearSliderTrack (juce::Graphics& g, int x, int y, int width, int height,
                                         juce::Slider& slider)
{
    juce::Rectangle<int> track (x, y, width, height);
    const bool bar = slider.isBar();

    if (!bar)
    {
        if (slider.isVertical())
            track = {x + width / 4, y, std::max (0, width - 2 * (width / 4)), height};
        else
            track = {x, y + height / 4, width, std::max (0, height - 2 * (height / 4))};
    }

    // Non-bar tracks have fully round ends, using half the shorter side as the corner.
    const float corner = bar ? barCorner : (float) (std::min (track.getWidth(), track.getHeight()) / 2);
    fillBezelledRoundedRectangle (
        g, Drawing::enabledOrDisabled (slider, slider.findColour (juce::Slider::backgroundColourId)), true, true,
        true, true, track.toFloat(), corner, trackBezel);
}

// The radius is the smaller side of the slider bounds less 4, floored at 0, so 200 by 24 bounds
// give 20.
int LookAndFeel::getLinearSliderThumbRadius (juce::Slider& slider)
{
    const auto s = getSliderLayout (slider).sliderBounds;
    return std::min (std::max (0, s.getWidth() - 4), std::max (0, s.getHeight() - 4));
}

void LookAndFeel::drawLinearSliderFillAndThumb (juce::Graphics& g, int x, int y, int width, int height, float sp,
                                                juce::Slider& slider, LinearFillShape shape)
{
    using namespace Drawing;

    const bool bar = slider.isBar();
    const bool vertical = slider.isVertical();
    const int style = styleOf (slider);

    // The fill area is the track inset 2 pixels all round, then, for non-bar sliders, narrowed by
    // a quarter of the full size on each side, as in drawLinearSliderTrack.
    juce::Rectangle<int> t (x + 2, y + 2, std::max (0, width - 4), std::max (0, height - 4));

    if (!bar)
    {
        if (vertical)
            t = {t.getX() + width / 4, t.getY(), std::max (0, t.getWidth() - 2 * (width / 4)), t.getHeight()};
        else
            t = {t.getX(), t.getY() + height / 4, t.getWidth(),
                 std::max (0, t.getHeight() - 2 * (height / 4))};
    }

    const auto tx = (float) t.getX(), ty = (float) t.getY(), tw = (float) t.getWidth(),
               th = (float) t.getHeight();
    // A slider with no length has its thumb at the start.
    const int extent = vertical ? height : width;
    // prop is sp's offset from the slider's start over its length: sp 150 on a horizontal slider
    // at x 50 with width 200 gives 0.5.
    const float prop = extent > 0 ? (sp - (float) (vertical ? y : x)) / (float) extent : 0.0f;
    const float corner = bar ? barCorner : (float) (std::min (t.getWidth(), t.getHeight()) / 2);
    const int radius = getSliderThumbRadius (slider);
    const auto r = (float) radius;
    // Integer halving rounds an odd radius down, so 9 gives 4.
    const auto halfR = (float) (radius / 2);
    const float sp1 = vertical ? th - sp : tw - sp;
    // For vertical non-bar sliders this equals the top edge of the thumb drawn below, since th is
    // height less 4 and ty is y plus 2.
    const float thumbPos = prop * (th - thumbLength * r) + ty;

    juce::Rectangle<float> fill;

    if (!vertical)
    {
        // Style 1 fills the part past the value; for a bar it starts at tx + sp and reaches the
        // right end.
        if (style == 1)
            fill =
                bar ? juce::Rectangle<float> (tx + tw - sp1, ty, sp1 + halfR, th)
                    : juce::Rectangle<float> ((tx + std::max (0.0f, tw - halfR)) * prop, ty, halfR + sp1, th);
        else if (style == 2 && shape.exactCentre)
            fill = sp > tw * 0.5f   ? juce::Rectangle<float> (tw * 0.5f, ty, sp - 0.5f * (float) width, th)
                   : sp < tw * 0.5f ? juce::Rectangle<float> (sp, ty, tw * 0.5f - sp, th)
                                    : juce::Rectangle<float>();
        else if (style == 2)
            fill = sp > tw * 0.5f
                       ? juce::Rectangle<float> ((tw + 2.0f) * 0.5f, ty, sp - 0.5f * (float) width, th)
                   : sp < tw * 0.5f ? juce::Rectangle<float> (sp, ty, (tw + 4.0f) * 0.5f - sp, th)
                                    : juce::Rectangle<float> (tx, ty, sp, th);
        else
            fill = {tx, ty, sp, th};
    }
    else
    {
        // Vertical style 1 fills from the top down to the value, while the default style fills
        // from the value down to the bottom.
        if (style == 1)
        {
            fill = bar ? juce::Rectangle<float> (tx, ty, tw, sp)
                       : juce::Rectangle<float> (tx, ty, tw, halfR + thumbPos);
        }
        else if (style == 2)
        {
            // Style 2 fills between the track's midpoint and the value on whichever side it lies;
            // exactly at the midpoint nothing is filled.
            const auto half = (float) (t.getHeight() / 2);

            if (sp > half)
                fill = {tx, half, tw, sp - half};
            else if (sp < half)
                fill = {tx, sp, tw, th * 0.5f - sp};
        }
        else
        {
            // Bars fill from the pixel position itself; non-bar sliders fill from the thumb's top
            // edge so the fill meets the thumb.
            const float top = bar ? sp : thumbPos;
            fill = {tx, top, tw, th - top + ty};
        }
    }

    // Unless the shape asks for an exact centre, style 2 hides the fill near the middle; the test
    // uses the value's proportion, not pixels, so it holds at any size.
    if (style == 2 && !shape.exactCentre &&
        std::abs (slider.valueToProportionOfLength (slider.getValue()) - 0.5) <= styleTwoDeadZone)
        fill = {};

    const auto track = t.toFloat();
    // innerCornerInset lets the caller round the fill tighter than the track.
    const float innerCorner = corner - shape.innerCornerInset;

    // The fill is clipped to its own rectangle while the gloss is laid over the whole track, so
    // the highlight stays put as the value moves; the saved state restores the clip.
    if (fill.getWidth() > 0.0f && fill.getHeight() > 0.0f)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (roundedPath (fill, innerCorner));
        fillGlossyRoundedRectangle (
            g, track, enabledOrDisabled (slider, slider.findColour (juce::Slider::trackColourId)), innerCorner);
    }

    // Shading and overlays cover the whole track, filled or not.
    drawShadedRoundedRectangle (g, true, true, true, true, false, track, innerCorner, 0.0f);

    if (slider.isEnabled())
    {
        if (isHoveredOrFocused (slider))
        {
            g.setColour (Palette::hoverOverlay);
            g.fillRoundedRectangle (track, corner);
        }
    }
    else
    {
        g.setColour (Palette::shadowOverlay);
        g.fillRoundedRectangle (track, corner);
    }

    // Bars have no thumb and end here.
    if (bar)
        return;

    // The thumb is placed by prop within the length less the thumb and a 2-pixel margin at each
    // end: a 200-wide slider at x 0 with r 16 gives a 20-long thumb at x 90 when prop is 0.5.
    const float length = thumbLength * r;
    const auto thumb =
        vertical
            ? juce::Rectangle<float> ((float) x + ((float) width - r) * 0.5f,
                                      prop * ((float) height - length - 4.0f) + (float) y + 2.0f, r, length)
            : juce::Rectangle<float> (prop * ((float) width - length - 4.0f) + (float) x + 2.0f,
                                      (float) y + ((float) height - r) * 0.5f, length, r);
    const auto thumbPath = roundedPath (thumb, thumbCorner);

    // The one-pixel black shadow goes down first so the thumb is drawn over it.
    juce::DropShadow (juce::Colours::black, 1, {}).drawForPath (g, thumbPath);
    g.setColour (enabledOrDisabled (slider, slider.findColour (juce::Slider::thumbColourId)));
    g.fillPath (thumbPath);
    // Inverted shading inset by 2 pixels gives the thumb a raised face.
    drawShadedRoundedRectangle (g, true, true, true, true, true, thumb, thumbCorner, 2.0f);

    if (slider.isEnabled())
    {
        if (isHoveredOrFocused (slider))
        {
            g.setColour (Palette::hoverOverlay);
            g.fillPath (thumbPath);
        }
    }
    else
    {
        g.setColour (Palette::shadowOverlay);
        g.fillPath (thumbPath);
    }
}

// The caller owns the returned label. Editable boxes start editing on a single click and keep
// edits when focus leaves; others let clicks pass through to the slider.
Label* LookAndFeel::createSliderValueBox (juce::Slider& slider)
{
    auto* label = new Label();

    if (slider.isTextBoxEditable())
        label->setEditable (true, false, false);
    else
        label->setInterceptsMouseClicks (false, false);

    label->setJustificationType (juce::Justification::centred);
    return label;
}

// The box counts as in use while any child label is being edited, holds focus, or is the parent of
// the focused component, as the editor a label opens while editing is.
bool LookAndFeel::isValueBoxInUse (juce::Slider& slider)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            if (label->isBeingEdited() || focused == label ||
                (focused != nullptr && focused->getParentComponent() == label))
                return true;

    return false;
}

} // namespace Tessark
