/*
 * Draws the vocal plug-in's needle meter. setLevel and reset turn a level into a needle position
 * from 0 to 1 on the -24 .. 0 dB range, and they repaint only when that position changes. paint
 * draws the face once through drawFace, caches it in faceImage, stretches it over the bounds and
 * lets the shared needle painter draw over it. drawFace builds the face in layers: tinted fills,
 * the logo, coloured scale arcs with ticks, captions, then shadows and glow.
 */
#include "VUMeter.h"

#include "framework/lookandfeel/DrawingHelpers.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Levels.h"
#include "framework/widgets/VUMeter.h"

#include <cmath>

namespace
{
// Read once at static initialisation; drawFace parses it on each call and leaves the logo out if
// parsing yields nothing.
const Tessark::ResourceRecord logo = Tessark::EmbeddedResources::vuMeterLogo();

constexpr float corner = 4.0f;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr int logoSize = 34;
constexpr int logoDrop = 24; // below the centre
constexpr float logoOpacity = 0.85f;
constexpr float arcWidth = 3.0f;
constexpr float labelHeight = 10.0f;

// The scale's angles, clockwise from 12 o'clock: its start at 315 degrees, its end at 405.
constexpr float scaleStart = 1.75f * juce::MathConstants<float>::pi;
constexpr float scaleEnd = 2.25f * juce::MathConstants<float>::pi;

juce::Colour rgba (float r, float g, float b, float a)
{
    return juce::Colour::fromFloatRGBA (r, g, b, a);
}

} // namespace

VUMeter::VUMeter() = default;

VUMeter::~VUMeter() = default;

void VUMeter::setLevel (float gain)
{
    // The gain goes to decibels, is clamped into -24 .. 0 and is mapped linearly, so -12 dB gives
    // 0.5 and anything above 0 dB pins the needle at 1.
    const float position =
        range.convertTo0to1 (range.snapToLegalValue (Tessark::Levels::gainToDecibels (gain)));

    if (position != needlePosition)
    {
        needlePosition = position;
        repaint();
    }
}

void VUMeter::reset()
{
    const float start = range.convertTo0to1 (range.start);

    if (start != needlePosition)
    {
        needlePosition = start;
        repaint();
    }
}

void VUMeter::drawFace()
{
    const int w = getWidth(), h = getHeight();
    // Each side is kept to at least one pixel, so the image has pixels even before the component
    // has a size.
    faceImage = juce::Image (juce::Image::ARGB, std::max (1, w), std::max (1, h), true);
    juce::Graphics g (faceImage);

    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), wf = bounds.getWidth(), hf = bounds.getHeight();
    const int cx = w / 2;
    const auto face = Tessark::Drawing::roundedPath (bounds, corner);

    // The white, then the 30% black, then the 70% khaki layer are stacked over one rounded path to
    // give the face its tint.
    for (const auto colour :
         {juce::Colours::white, juce::Colours::black.withAlpha (0.3f), rgba (0.68f, 0.66f, 0.48f, 0.7f)})
    {
        g.setColour (colour);
        g.fillPath (face);
    }

    // A 34 px square, centred and lowered 24 px; on a 198 by 124 face it sits at (82, 69).
    if (auto drawable = juce::Drawable::createFromImageData (logo.data, static_cast<size_t> (logo.size)))
        drawable->drawWithin (
            g,
            juce::Rectangle<int> ((w - logoSize) / 2, (h - logoSize) / 2 + logoDrop, logoSize, logoSize)
                .toFloat(),
            juce::RectanglePlacement::fillDestination, logoOpacity);

    // Scale arcs and ticks about a pivot below the meter.
    const juce::Point<float> pivot (static_cast<float> (cx), 1.2f * hf);
    // -24 dB maps to 0.875 turns, which is scaleStart, and 0 dB maps to 1.125 turns, which is
    // scaleEnd. yellowFrom at -12 dB lands at exactly one turn, straight up, and redFrom at -8 dB
    // lands just right of it.
    auto angleOf = [this] (float db)
    { return ((db - range.start) * 0.25f / (range.end - range.start) + 0.875f) * twoPi; };

    const std::tuple<float, float, juce::Colour> zones[] = {
        {scaleStart, angleOf (yellowFrom), rgba (0.0f, 1.0f, 0.0f, 0.5f)},
        {angleOf (yellowFrom), angleOf (redFrom), rgba (1.0f, 1.0f, 0.0f, 0.7f)},
        {angleOf (redFrom), scaleEnd, rgba (1.0f, 0.0f, 0.0f, 0.7f)},
    };

    for (const auto& [from, to, colour] : zones)
    {
        juce::Path arc;
        // The pivot lies at 1.2 times the height and the radius is 0.95 times the height, so the
        // arc's top sits a quarter of the way down the face.
        arc.addCentredArc (pivot.x, pivot.y, 0.95f * hf, 0.95f * hf, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (arcWidth));
    }

    g.setColour (juce::Colours::black.withAlpha (0.6f));

    for (const auto angle : {scaleStart, angleOf (yellowFrom), angleOf (redFrom), scaleEnd})
    {
        g.drawLine ({Tessark::Drawing::pointOnCircle (pivot, 0.85f * hf, angle),
                     Tessark::Drawing::pointOnCircle (pivot, hf, angle)},
                    1.0f);
    }

    const auto font = Tessark::Fonts::get (Tessark::Fonts::metropolisMedium, labelHeight);
    g.setFont (font);

    const std::tuple<const char*, int, int> labels[] = {
        {"0", -1, 12},
        {"+4", cx + 24, 16},
        {"+12", w - 22, h / 2 - 16},
    };

    for (const auto& [text, left, top] : labels)
    {
        const int width = font.getStringWidth (text);
        // A negative left centres the label; the others sit at fixed pixel offsets from the centre
        // or the right edge.
        g.drawText (text, left < 0 ? cx - width / 2 : left, top, width, static_cast<int> (labelHeight),
                    juce::Justification::centred, true);
    }

    // Shadows in the lower corners and along the bottom edge, a vignette, and the lamp's warmth.
    auto shade = [&] (juce::ColourGradient gradient, const juce::Path& area)
    {
        g.setGradientFill (gradient);
        g.fillPath (area);
    };

    for (const bool right : {false, true})
    {
        juce::ColourGradient corner (juce::Colours::transparentBlack, right ? x : x + wf, y,
                                     juce::Colours::black.withAlpha (0.5f), right ? x + wf - 6.0f : x + 6.0f,
                                     y + hf - 6.0f, false);
        corner.addColour (0.8, juce::Colours::transparentBlack);
        corner.addColour (0.9, juce::Colours::black.withAlpha (0.1f));
        shade (corner, face);
    }

    // The two ends differ by a tenth of a pixel in x, so this gradient is in effect vertical and
    // darkens the last 6 px.
    shade (juce::ColourGradient (juce::Colours::transparentBlack, 2.0f, hf - 6.0f,
                                 juce::Colours::black.withAlpha (0.8f), 2.1f, hf, false),
           face);
    shade (juce::ColourGradient (juce::Colours::transparentBlack, wf - 2.0f, hf - 6.0f,
                                 juce::Colours::black.withAlpha (0.8f), wf - 2.1f, hf, false),
           face);

    juce::ColourGradient vignette (juce::Colours::transparentBlack, static_cast<float> (cx), y + hf,
                                   juce::Colours::black.withAlpha (0.7f), static_cast<float> (cx), y - 30.0f,
                                   true);
    vignette.addColour (0.6000000238418579, juce::Colours::black.withAlpha (0.2f));
    shade (vignette, face);

    const auto warm = rgba (0.9f, 0.7f, 0.5f, 0.8f);
    juce::ColourGradient glow (warm, wf * 0.5f, hf, warm.withAlpha (0.0f), wf * 0.5f, 0.65f * hf, true);
    glow.addColour (0.4, warm.withAlpha (0.5f));
    // The glow fades upward from the bottom centre and is clipped to the face less its bottom 4
    // px; std::max stops a tiny meter from getting a negative height.
    shade (glow, Tessark::Drawing::roundedPath ({x, y, wf, std::max (hf - 4.0f, 0.0f)}, corner));
}

void VUMeter::paint (juce::Graphics& g)
{
    // The face is drawn only on the first paint, or through an explicit drawFace; after that, size
    // changes only stretch it.
    if (faceImage.isNull())
        drawFace();

    const auto bounds = getLocalBounds().toFloat();
    g.drawImage (faceImage, bounds, juce::RectanglePlacement::stretchToFit);
    Tessark::VUMeter::paintNeedle (g, bounds, needlePosition);
}
