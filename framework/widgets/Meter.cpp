/*
 * Draws a level meter as a recessed rounded well holding one or more bars that share its width,
 * each stored as a proportion of the height worked out from decibels against the current range.
 * setLevel and setGain convert, store and repaint only the strip that changed, while setRange and
 * setInverted clear every stored level because proportions from the old mapping no longer apply.
 * Markers hold decibel values and become pixel rows only at paint time, so they follow later range
 * and size changes.
 */
#include "framework/widgets/Meter.h"

#include "framework/lookandfeel/DrawingHelpers.h"
#include "framework/widgets/Levels.h"

namespace Tessark
{

namespace
{
// Level changes this small (a 50000th of the height) are not worth a repaint.
constexpr float smallestChange = 2.0e-5f;
constexpr float wellCorner = 4.0f;
constexpr float wellBezel = 2.0f;
constexpr float innerInset = 2.0f; // the bars and markers stay inside the well's rim
constexpr float innerCorner = 2.0f;
constexpr int standardMarkers[] = {-3, -6, -12, -24, -48};
} // namespace

Meter::Meter()
{
    setWantsKeyboardFocus (false);
    // Neither the meter nor its children take mouse clicks, so the mouse passes through to
    // components behind it or to its parent.
    setInterceptsMouseClicks (false, false);
}

float Meter::proportionOf (float decibels) const noexcept
{
    if (range.isEmpty())
        return 0.0f;

    // The level is clamped, so out-of-range levels pin to an end. With -60..0 dB, -12 dB gives
    // (-12 + 60) / 60 = 0.8 and +3 dB gives 1. An empty range gives 0 instead of dividing by zero.
    return (range.clipValue (decibels) - range.getStart()) / range.getLength();
}

int Meter::rowOf (float decibels) const noexcept
{
    // Unclamped: a marker outside the range lies outside the meter.
    const float t = range.isEmpty() ? 0.0f : (decibels - range.getStart()) / range.getLength();
    const float h = (float) getHeight();
    // Row 0 is the top. At height 200 with -60..0 dB, -6 dB gives t = 0.9 and row 200 - 180 = 20.
    return (int) (h - t * h);
}

void Meter::setLevel (int bar, float decibels)
{
    if (!isShowing() || bar < 0)
        return;

    float proportion = proportionOf (decibels);

    if (inverted == 1)
        proportion = 1.0f - proportion;

    // Array's operator[] gives 0 for an index past the end, so a new bar is compared against an
    // empty level.
    const float old = levels[bar];

    if (std::abs (proportion - old) <= smallestChange)
        return;

    if (bar < levels.size())
        levels.set (bar, proportion);
    else
        levels.add (proportion);

    // Only the strip between the bars' base and the farther of the old and new ends changes.
    const int stripHeight = (int) std::ceil (std::max (old, proportion) * (float) getHeight());
    // For example, old 0.3, new 0.8 and height 200 give a strip of 160 rows: from row 40 to the
    // bottom for an upright meter, or from row 0 for a hanging one.
    repaint (0, inverted != 0 ? 0 : getHeight() - stripHeight, getWidth(), stripHeight);
}

void Meter::setGain (int bar, float gain)
{
    if (!isShowing())
        return;

    // With the gain floored at -100 dB, silence lands on the range's start whenever that start
    // lies above the floor.
    setLevel (bar, range.clipValue (Levels::gainToDecibels (gain)));
}

void Meter::reset()
{
    clearLevels();
}

void Meter::clearLevels()
{
    levels.fill (0.0f);
    repaint();
}

float Meter::getLevel (int bar) const noexcept
{
    return levels[bar];
}

void Meter::setRange (juce::Range<float> decibels)
{
    range = decibels;
    clearLevels();
}

void Meter::setInverted (int shouldBeInverted)
{
    inverted = shouldBeInverted;
    clearLevels();
}

void Meter::setBarColour (int bar, juce::Colour colour)
{
    if (bar < 0)
        return;

    if (bar < barColours.size())
        barColours.set (bar, colour);
    else
        barColours.add (colour);

    repaint();
}

juce::Colour Meter::getBarColour (int bar) const noexcept
{
    return barColours[bar];
}

void Meter::setDecibelMarkers (bool withUnit)
{
    while (markers.getNumMarkers() > 0)
        markers.removeMarker (0);

    juce::Array<int> values;

    // A range ending exactly at 0 dB gets no 0 mark.
    if (range.getEnd() > 0.0f)
        values.add (0);

    for (const int value : standardMarkers)
        values.add (value);

    for (const int value : values)
        markers.setMarker (juce::String (value) + (withUnit ? "dB" : ""),
                           juce::RelativeCoordinate ((double) value));

    repaint();
}

int Meter::getMarkerPosition (int marker, bool local) const
{
    const auto* m = markers.getMarker (marker);

    if (m == nullptr)
        return 0;

    return rowOf ((float) m->position.resolve (nullptr)) + (local ? 0 : getY());
}

juce::MarkerList* Meter::getMarkers (bool)
{
    return &markers;
}

void Meter::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    if (auto* lf = dynamic_cast<LookAndFeel*> (&getLookAndFeel()); lf != nullptr && isOpaque())
        g.fillAll (lf->getThemeColour (juce::LookAndFeel_V4::ColourScheme::defaultFill));

    LookAndFeel::fillBezelledRoundedRectangle (g, findColour (backgroundColourId), true, true, true, true,
                                               bounds, wellCorner, wellBezel);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (Drawing::roundedPath (Drawing::reducedBy (bounds, innerInset), innerCorner),
                            juce::AffineTransform());
        g.setColour (Drawing::enabledOrDisabled (*this, findColour (markerColourId)));

        // The ticks span the middle third of the width.
        const int twoThirds = (int) (w * 2.0f / 3.0f);
        // For w = 30 at x = 0, twoThirds is 20, so each tick runs from 10 to 20.
        const float left = w - (float) twoThirds, right = (x + w) - (w - (float) twoThirds);

        for (int i = 0; i < markers.getNumMarkers(); ++i)
            g.drawHorizontalLine (getMarkerPosition (i, true), left, right);
    }

    for (int i = 0; i < levels.size(); ++i)
    {
        const float v = levels[i];
        // Each bar ends innerInset above the bottom edge. At h = 200 and v = 0.5 it starts at row
        // 102 and is 96 rows tall. A bar shorter than the two rims draws with zero height.
        const float barHeight = std::max (v * h - 2.0f * innerInset, 0.0f);
        const juce::Rectangle<float> bar (x + innerInset,
                                          inverted != 0 ? y + innerInset : innerInset + h - v * h,
                                          std::max (w - 2.0f * innerInset, 0.0f), barHeight);

        // A bar with no colour set reads Colour's transparent default and so falls back to
        // barColourId.
        auto colour = barColours[i];

        if (colour.isTransparent())
            colour = findColour (barColourId);

        g.setColour (colour);
        g.fillRoundedRectangle (bar, innerCorner);
    }

    LookAndFeel::drawShadedRoundedRectangle (g, true, true, true, true, false, bounds, innerCorner,
                                             innerInset);
}

} // namespace Tessark
