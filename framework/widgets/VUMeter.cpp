/*
 * Draws an analogue VU meter. A cached face image holds the coloured scale arc, ticks and labels
 * from the marker list, an optional logo and fixed shading. Each repaint draws the needle, lamp
 * glow and glass highlight over that image. The needle's position is a 0..1 proportion of the
 * normalisable range, set by setLevel from a linear gain or by reset, and a repaint happens only
 * when it changes. renderFace runs only while the cached image is invalid, and paint stretches the
 * image to the current bounds.
 */
#include "framework/widgets/VUMeter.h"

#include "framework/lookandfeel/DrawingHelpers.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Levels.h"

namespace Tessark
{

namespace
{
using juce::Colour;
using juce::ColourGradient;

constexpr float yellowZoneStart = -12.0f; // dB
constexpr float redZoneStart = -6.0f;     // dB
constexpr float pivotDrop = 1.2f;         // the pivot lies this many heights below the top
constexpr float corner = 4.0f;
constexpr float arcRadius = 0.9f; // radii in heights
constexpr float arcThickness = 3.0f;
constexpr float tickInner = 0.85f, tickOuter = 0.95f;
constexpr float labelHeight = 10.0f;
constexpr float logoSize = 0.28f, logoDrop = 0.22f, logoOpacity = 0.85f;
constexpr float needleBase = 0.1f, needleTip = 0.95f, shadowTip = 0.93f;

const Colour warmth = Colour::fromFloatRGBA (0.9f, 0.7f, 0.5f, 1.0f);

void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, const ColourGradient& gradient)
{
    g.setGradientFill (gradient);
    g.fillPath (Drawing::roundedPath (r, corner));
}

ColourGradient linear (Colour from, juce::Point<float> a, Colour to, juce::Point<float> b)
{
    return ColourGradient (from, a, to, b, false);
}

// A needle drawn along the pivot's downward axis from radius `from` to radius `to`, starting
// `baseOffset` pixels beside the axis, turned by `angle` about the pivot.
void drawNeedle (juce::Graphics& g, juce::Point<float> pivot, float angle, float from, float to,
                 float baseOffset, float thickness)
{
    const auto turn = juce::AffineTransform::rotation (angle, pivot.x, pivot.y);
    const juce::Point<float> base (pivot.x + baseOffset, pivot.y + from), tip (pivot.x, pivot.y + to);
    g.drawLine ({base.transformedBy (turn), tip.transformedBy (turn)}, thickness);
}
} // namespace

VUMeter::VUMeter() = default;

float VUMeter::angleOf (float proportion) noexcept
{
    // The scale spans a quarter turn through twelve o'clock in JUCE's clockwise-from-top angles: 0
    // gives 1.75π (45° left of top) and 1 gives 2.25π (45° right).
    return juce::MathConstants<float>::twoPi * (0.875f + 0.25f * proportion);
}

void VUMeter::setLevel (float gain)
{
    // The gain is floored at -100 dB, snapped to the range's legal values and normalised. With a
    // stepped range, gain changes that snap to the same value cause no repaint.
    const float position = range.convertTo0to1 (range.snapToLegalValue (Levels::gainToDecibels (gain)));

    if (position != needle)
    {
        needle = position;
        repaint();
    }
}

void VUMeter::reset()
{
    // The rest position is the range's start, normalised.
    const float start = range.convertTo0to1 (range.start);

    if (needle != start)
    {
        needle = start;
        repaint();
    }
}

juce::MarkerList* VUMeter::getMarkers (bool)
{
    return &markers;
}

void VUMeter::renderFace()
{
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The pivot lies below the face, so only the top of the scale's circle shows. At h = 100 the
    // pivot is at row 120, and the arc, of radius 90, peaks at row 30.
    const juce::Point<float> pivot (x + w * 0.5f, pivotDrop * h);

    // The image is RGB, cleared to black and sized to the component at render time; paint scales
    // it if the size later differs.
    face = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
    juce::Graphics g (face);

    // A cream face with a soft edge.
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRoundedRectangle (bounds.translated (2.0f, 2.0f), corner);
    g.setColour (Colour::fromFloatRGBA (0.68f, 0.66f, 0.48f, 0.7f));
    g.fillRoundedRectangle (bounds, corner);

    if (showLogo)
    {
        const auto logo = EmbeddedResources::vuMeterLogo();

        // If the embedded data cannot be read as a drawable, the face is drawn without the logo.
        if (auto drawable = juce::Drawable::createFromImageData (logo.data, (size_t) logo.size))
        {
            const float side = logoSize * h;
            drawable->drawWithin (g,
                                  {x + (w - side) * 0.5f, y + (h - side) * 0.5f + logoDrop * h, side, side},
                                  juce::RectanglePlacement::fillDestination, logoOpacity);
        }
    }

    // The scale arc in its three zones.
    const float yellow = angleOf (range.convertTo0to1 (yellowZoneStart));
    const float red = angleOf (range.convertTo0to1 (redZoneStart));
    const std::tuple<float, float, Colour> zones[] = {
        {angleOf (0.0f), yellow, Colour::fromFloatRGBA (0.0f, 1.0f, 0.0f, 0.5f)},
        {yellow, red, Colour::fromFloatRGBA (1.0f, 1.0f, 0.0f, 0.7f)},
        {red, angleOf (1.0f), Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 0.7f)},
    };

    for (const auto& [from, to, colour] : zones)
    {
        juce::Path arc;
        arc.addCentredArc (pivot.x, pivot.y, arcRadius * h, arcRadius * h, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (arcThickness));
    }

    // Ticks, and their labels upright as seen from the pivot, their outer edge just past the ticks.
    const auto font = Fonts::get (Fonts::metropolisMedium, labelHeight);
    // At h = 100 this is 105, so each label spans rows 15 to 25 in its rotated frame and ends at
    // row 25, where the tick's outer end lies.
    const float labelOuter = 2.0f * h - (float) (int) (tickOuter * h);
    g.setFont (font);

    for (int i = 0; i < markers.getNumMarkers(); ++i)
    {
        const auto* marker = markers.getMarker (i);
        // Marker positions are absolute decibel values, resolved without any context.
        const float decibels = (float) marker->position.resolve (nullptr);
        const float angle = angleOf (range.convertTo0to1 (decibels));

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawLine ({Drawing::pointOnCircle (pivot, tickInner * h, angle),
                    Drawing::pointOnCircle (pivot, tickOuter * h, angle)},
                   1.0f);

        const float textWidth = font.getStringWidthFloat (marker->name);
        // Each label's rotation is undone when the saved state goes out of scope at the end of the
        // iteration.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::rotation (angle, pivot.x, pivot.y));
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawText (
            marker->name,
            juce::Rectangle<float> (pivot.x - textWidth * 0.5f, pivot.y - labelOuter, textWidth, labelHeight),
            juce::Justification::centred, false);
    }

    // Shading: darkened lower corners and edge, a vignette, and the lamp's resting warmth.
    const auto clear = juce::Colours::transparentBlack;
    const auto black = [] (float alpha) { return juce::Colours::black.withAlpha (alpha); };

    // The two diagonal gradients darken the lower-left and lower-right corners and stay clear over
    // most of their length.
    auto corners = linear (clear, {x + w, y}, black (0.4f), {x + 6.0f, y + h - 6.0f});
    corners.addColour (0.8, clear);
    corners.addColour (0.9, black (0.1f));
    fillRounded (g, bounds, corners);

    auto mirrored = linear (clear, {x, y}, black (0.4f), {x + w - 6.0f, y + h - 6.0f});
    mirrored.addColour (0.8, clear);
    mirrored.addColour (0.9, black (0.1f));
    fillRounded (g, bounds, mirrored);

    auto lowerEdge = linear (clear, {w * 0.5f, h - 4.0f}, black (0.8f), {w * 0.5f, h});
    lowerEdge.addColour (0.4, black (0.8f));
    fillRounded (g, bounds, lowerEdge);

    fillRounded (g, bounds, linear (clear, {0.315f * w + 0.4f, h - 6.0f}, black (0.8f), {0.315f * w, h}));
    fillRounded (g, bounds, linear (clear, {0.685f * w - 0.4f, h - 6.0f}, black (0.8f), {0.685f * w, h}));

    // The vignette is radial, centred on the midpoint of the bottom edge.
    ColourGradient vignette (clear, x + w * 0.5f, y + h, black (0.7f), x + w * 0.5f, y + h + h + 40.0f, true);
    vignette.addColour (0.6, black (0.2f));
    fillRounded (g, bounds, vignette);

    ColourGradient rest (warmth.withAlpha (0.8f), w * 0.5f, h, warmth.withAlpha (0.0f), w * 0.5f,
                         h + 0.35f * h, true);
    rest.addColour (0.4, warmth.withAlpha (0.5f));
    // The resting warmth stops two pixels short of the bottom edge.
    fillRounded (g, {x, y, w, std::max (h - 2.0f, 0.0f)}, rest);
}

void VUMeter::paint (juce::Graphics& g)
{
    // A zero-sized meter draws nothing, so no empty face image is ever made.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    if (!face.isValid())
        renderFace();

    const auto bounds = getLocalBounds().toFloat();
    g.drawImage (face, bounds, juce::RectanglePlacement::stretchToFit);
    paintNeedle (g, bounds, needle);
}

void VUMeter::paintNeedle (juce::Graphics& g, juce::Rectangle<float> bounds, float proportion)
{
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const float v = proportion;
    // This matches angleOf for a needle drawn along the downward axis. Rotating straight down by
    // 0.75π points up and left, and by 1.25π up and right, so v from 0 to 1 sweeps the same
    // quarter turn as the arc.
    const float angle = 0.75f * juce::MathConstants<float>::pi + v * juce::MathConstants<float>::halfPi;
    // The pivot ignores the bounds' origin, which is 0 for the local bounds that paint passes.
    const juce::Point<float> pivot (w * 0.5f, pivotDrop * h);

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    // The shadow is a three-pixel line in 20% black, moved three pixels down, with a slightly
    // shorter tip and a base one pixel to the side.
    drawNeedle (g, pivot.translated (0.0f, 3.0f), angle, needleBase * h, shadowTip * h, 1.0f, 3.0f);

    g.setColour (juce::Colours::black);
    drawNeedle (g, pivot, angle, needleBase * h, needleTip * h, 0.0f, 1.0f);

    // The lamp glows brighter as the needle rises.
    const float k = v / 3.0f + 0.1f;
    ColourGradient glow (warmth.withAlpha (k), w * 0.5f, h, warmth.withAlpha (0.0f), w * 0.5f, h + 0.55f * h,
                         true);
    glow.addColour (0.4, warmth.withAlpha (0.9f * k));
    g.setGradientFill (glow);
    g.fillRect (4.0f, 3.0f, std::max (w - 8.0f, 0.0f), std::max (h - 7.0f, 0.0f));

    const auto glassColour = juce::Colours::white;
    auto glass = linear (glassColour.withAlpha (0.6f), {x + w * 0.5f, y}, glassColour.withAlpha (0.0f),
                         {x + w * 0.5f, y + h * 0.5f});
    glass.addColour (0.15, glassColour.withAlpha (0.3f));
    glass.addColour (0.35, glassColour.withAlpha (0.1f));
    // The glass highlight fades from 60% white at the top to nothing at half the height, inset
    // three pixels.
    fillRounded (g, {x + 3.0f, y + 3.0f, std::max (w - 6.0f, 0.0f), std::max (h - 6.0f, 0.0f)}, glass);

    g.setColour (juce::Colours::white.withAlpha (0.15f));
    // A faint white copy 1.5 pixels above the needle is drawn last, over the glass.
    drawNeedle (g, pivot.translated (0.0f, -1.5f), angle, needleBase * h, needleTip * h, 0.0f, 1.0f);
}

} // namespace Tessark
