/*
 * Draws a needle meter over a cached face. renderFace paints the static parts into `face`,
 * including whether the lamp is lit. paint calls it only while that image is invalid, at the first
 * paint and after enablementChanged clears it, then stretches the image over the bounds. Over it
 * paint draws, in this order, the needle's shadow, the needle, a glow that grows with the value
 * when the meter is enabled, the glass and a highlight.
 */
#include "DriveMeter.h"

#include "framework/resources/BusResources.h"
#include "framework/resources/Resources.h"

namespace
{
// The needle stands 45 degrees left of vertical at 0 and 45 degrees right at 1, about a pivot below
// the meter; its arc runs from 315 to 405 degrees clockwise from twelve o'clock, the last 15 red.
constexpr float pivotDepth = 1.2f;       // of the height, from the top
constexpr float needleInner = 0.1f;      // of the height, from the pivot
constexpr float needleOuter = 0.95f;     // of the height, from the pivot
constexpr float shadowOuter = 0.93f;     // of the height, from the pivot
// The needle is drawn along +y, so a clockwise turn by θ puts its tip at (-r sin θ, r cos θ). That
// is up-left at 135 degrees, straight up at 180 (value 0.5) and up-right at 225 (value 1).
constexpr float restAngle = 2.35619449f; // 135 degrees: the needle drawn downwards, turned to 0
constexpr float sweep = juce::MathConstants<float>::halfPi;
// In degrees these are 315, 390 and 405; the red zone begins at a needle value of (390 - 315) /
// 90, about 0.83.
constexpr float arcStart = 5.49778748f, redZoneStart = 6.80678463f, arcEnd = 7.06858349f;
constexpr float arcRadius = 0.85f; // of the height
constexpr float cornerSize = 4.0f;
constexpr int numTicks = 10;
constexpr float markSize = 12.0f;

const juce::Colour warmLight = juce::Colour::fromFloatRGBA (0.9f, 0.7f, 0.5f, 1.0f);

// A black gradient from transparent at `from` to `alpha` at `to`, with extra stops of black.
juce::ColourGradient shade (juce::Point<float> from, juce::Point<float> to, float alpha,
                            std::initializer_list<std::pair<float, float>> stops, bool radial = false)
{
    juce::ColourGradient gradient (juce::Colours::transparentBlack, from,
                                   juce::Colours::black.withAlpha (alpha), to, radial);

    for (const auto& [position, stopAlpha] : stops)
        gradient.addColour (position, juce::Colours::black.withAlpha (stopAlpha));

    return gradient;
}

void drawNeedleLine (juce::Graphics& g, juce::Point<float> pivot, float rotation, juce::Line<float> line,
                     float thickness)
{
    // The saved state undoes the transform on return. The line is given relative to the pivot,
    // rotated about it, then moved there.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::rotation (rotation).translated (pivot));
    g.drawLine (line, thickness);
}
} // namespace

DriveMeter::DriveMeter()
{
    setOpaque (true);
}

void DriveMeter::setValue (float newValue)
{
    const float clamped = juce::jlimit (minimum, maximum, newValue);

    // Equal values return early, so resending an unchanged level costs no repaint.
    if (clamped == value)
        return;

    value = clamped;
    repaint();
}

void DriveMeter::reset()
{
    setValue (0.0f);
}

void DriveMeter::enablementChanged()
{
    // The face shows the lamp lit or dark, so it is rendered again.
    face = {};
    repaint();
}

void DriveMeter::renderFace()
{
    const int width = getWidth(), height = getHeight();
    // Sizes are raised to at least one pixel so that even a zero-sized meter gets a valid image;
    // an invalid one would be rendered again at every paint.
    face = juce::Image (juce::Image::RGB, std::max (1, width), std::max (1, height), true);
    juce::Graphics g (face);

    const float w = (float) width, h = (float) height;
    const juce::Rectangle<float> bounds (0.0f, 0.0f, w, h);

    // A cream face with a soft edge.
    g.setColour (juce::Colours::white);
    // The 30% black copy is shifted 2 px right and down, so only a 2 px band along the top and
    // left edges keeps the brighter base under the tint.
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRoundedRectangle (bounds.translated (2.0f, 2.0f), cornerSize);
    g.setColour (juce::Colour::fromFloatRGBA (0.68f, 0.66f, 0.48f, 0.7f));
    g.fillRoundedRectangle (bounds, cornerSize);

    const auto mark = Tessark::BusResources::productMarkFilled();

    if (auto drawable = juce::Drawable::createFromImageData (mark.data, (size_t) mark.size))
        drawable->drawWithin (g, {(float) (width / 2) - markSize / 2.0f, h / 2.0f, markSize, markSize},
                              juce::RectanglePlacement::fillDestination, 0.85f);

    // Scale arc with its red end.
    const juce::Point<float> centre ((float) (width / 2), pivotDepth * h);
    const float radius = arcRadius * h;
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, arcStart, redZoneStart, true);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (arc, juce::PathStrokeType (1.0f));

    juce::Path redZone;
    redZone.addCentredArc (centre.x, centre.y, radius - 1.0f, radius - 1.0f, 0.0f, redZoneStart, arcEnd,
                           true);
    g.setColour (juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 0.7f));
    g.strokePath (redZone, juce::PathStrokeType (2.0f));

    // Ten ticks from 30 degrees left of vertical to 30 degrees right of it.
    g.setColour (juce::Colours::black.withAlpha (0.7f));

    for (int k = 0; k < numTicks; ++k)
    {
        // 125 + 25 is 150 degrees, and nine steps of 6.67 reach 210. Through drawNeedleLine's
        // rotation, each tick runs from the arc out to the needle's tip radius.
        const float degrees = 125.0f + 25.0f + 6.6666665f * (float) k;
        drawNeedleLine (g, centre, juce::degreesToRadians (degrees), {0.0f, radius, 0.0f, needleOuter * h},
                        1.0f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.4f));
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisMedium, 12.0f));
    g.drawText ("-", juce::Rectangle<float> (0.1f * w, 10.0f, markSize, markSize),
                juce::Justification::centred);
    g.drawText ("+", juce::Rectangle<float> (0.9f * w - markSize, 10.0f, markSize, markSize),
                juce::Justification::centred);

    // Shading: darker corners and lower edge, and a vignette.
    const juce::ColourGradient shades[] = {
        shade ({w, 0.0f}, {6.0f, h - 6.0f}, 0.4f, {{0.8f, 0.0f}, {0.9f, 0.1f}}),
        shade ({0.0f, 0.0f}, {w - 6.0f, h - 6.0f}, 0.4f, {{0.8f, 0.0f}, {0.9f, 0.1f}}),
        shade ({0.5f * w, h - 4.0f}, {0.5f * w, h}, 0.8f, {{0.4f, 0.8f}}),
        shade ({0.315f * w + 0.4f, h - 6.0f}, {0.315f * w, h}, 0.8f, {}),
        shade ({0.685f * w - 0.4f, h - 6.0f}, {0.685f * w, h}, 0.8f, {}),
        shade ({centre.x, h}, {centre.x, -40.0f}, 0.7f, {{0.6f, 0.2f}}, true),
    };

    // Each gradient covers the whole face in turn. The first two stay clear until 80% of the way
    // and darken the lower corners, the next three darken the bottom few pixels, and the last is
    // radial from the bottom centre to 40 px above the top.
    for (const auto& gradient : shades)
    {
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (bounds, cornerSize);
    }

    // The lamp is baked into the face, which is why enablementChanged drops the image. When lit, a
    // warm radial glow rises 0.35h from the bottom centre; when dark, the face is dimmed by half.
    if (isEnabled())
    {
        juce::ColourGradient glow (warmLight.withAlpha (0.8f), {0.5f * w, h}, warmLight.withAlpha (0.0f),
                                   {0.5f * w, 0.65f * h}, true);
        glow.addColour (0.4f, warmLight.withAlpha (0.5f));
        g.setGradientFill (glow);
        g.fillRoundedRectangle ({0.0f, 0.0f, w, h - 2.0f}, cornerSize);
    }
    else
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

void DriveMeter::paint (juce::Graphics& g)
{
    if (!face.isValid())
        renderFace();

    const int width = getWidth(), height = getHeight();
    const float w = (float) width, h = (float) height;
    g.drawImage (face, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    // Worked: value 0.25 gives 157.5 degrees, 22.5 left of upright.
    const float rotation = restAngle + value * sweep;
    const juce::Point<float> pivot (0.5f * w, pivotDepth * h);

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    drawNeedleLine (g, pivot.translated (0.0f, 3.0f), rotation,
                    {1.0f, needleInner * h, 0.0f, shadowOuter * h}, 3.0f);

    g.setColour (juce::Colours::black);
    drawNeedleLine (g, pivot, rotation, {0.0f, needleInner * h, 0.0f, needleOuter * h}, 1.0f);

    if (isEnabled())
    {
        // Glow alpha scales with the value: clear at 0, and at 1 opaque at the bottom centre and
        // 0.9 at 40% of its 0.55h radius.
        juce::ColourGradient glow (warmLight.withAlpha (value), {0.5f * w, h}, warmLight.withAlpha (0.0f),
                                   {0.5f * w, 0.45f * h}, true);
        glow.addColour (0.4f, warmLight.withAlpha (0.9f * value));
        g.setGradientFill (glow);
        g.fillRect (4.0f, 3.0f, w - 8.0f, h - 7.0f);
    }

    juce::ColourGradient glass (juce::Colours::white.withAlpha (0.6f), {(float) (width / 2), 0.0f},
                                juce::Colours::white.withAlpha (0.0f),
                                {(float) (width / 2), (float) (height / 2)}, false);
    glass.addColour (0.15f, juce::Colours::white.withAlpha (0.3f));
    glass.addColour (0.35f, juce::Colours::white.withAlpha (0.1f));
    g.setGradientFill (glass);
    g.fillRoundedRectangle (3.0f, 3.0f, w - 6.0f, h - 6.0f, cornerSize);

    g.setColour (juce::Colours::white.withAlpha (0.15f));
    // The highlight is drawn after the glass, 1.5 px above the needle, so it sits on top of the
    // glass.
    drawNeedleLine (g, pivot.translated (0.0f, -1.5f), rotation,
                    {0.0f, needleInner * h, 0.0f, needleOuter * h}, 1.0f);
}
