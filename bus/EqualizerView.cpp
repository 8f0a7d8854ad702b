/*
 * Lays out and paints the equalizer panel: the PRE COMP button, the high band's staggered gain and
 * frequency knobs, and the mid and low gain rows, each knob with a value label. The constructor
 * styles knobs and labels through the busViews helpers, and resized cuts their bounds from the
 * area in a fixed order. paint reads those bounds to place a band-shape icon beside each gain
 * knob, slanted separators above the mid and low rows, and range captions. Icon outlines are
 * parsed once and shared.
 */
#include "EqualizerView.h"

#include "ViewHelpers.h"

#include "framework/resources/BusResources.h"

namespace
{
constexpr int defaultWidth = 180, defaultHeight = 300;
constexpr int knobSize = 58;
constexpr int labelWidth = 66, labelHeight = 22;
constexpr int gap = 2;
constexpr int iconColumn = 26;
constexpr int highBandHeight = 108;
constexpr float iconSize = 20.0f;
constexpr float separatorThickness = 3.0f;
constexpr float separatorRise = 12.0f; // above the knob's and the label's tops
constexpr float separatorSlant = 8.0f;

// A knob at the left of the row with its label to its right.
void layOutRowFromLeft (juce::Rectangle<int> row, juce::Component& knob, juce::Component& label)
{
    // The knob takes the row's full height and the label is centred in it: a 58 px row at y 164
    // puts the 22 px label at y 182.
    knob.setBounds (row.removeFromLeft (knobSize));
    row.removeFromLeft (gap);
    label.setBounds (row.removeFromLeft (labelWidth).withSizeKeepingCentre (labelWidth, labelHeight));
}

juce::Path iconPath (Tessark::ResourceRecord record)
{
    // A resource that fails to parse gives an empty path, which fills nothing.
    if (auto drawable = juce::Drawable::createFromImageData (record.data, (size_t) record.size))
        return drawable->getOutlineAsPath();

    return {};
}

// The band-shape outlines, read from their SVG documents once rather than at every paint.
struct BandIcons
{
    const juce::Path bell = iconPath (Tessark::BusResources::bell());
    const juce::Path highShelf = iconPath (Tessark::BusResources::highShelf());
    const juce::Path lowShelf = iconPath (Tessark::BusResources::lowShelf());
};

const BandIcons& bandIcons()
{
    static const BandIcons icons;
    return icons;
}
} // namespace

EqualizerView::EqualizerView (PluginProcessor& p)
    : processor (p)
{
    preCompButton.setButtonText ("PRE COMP");
    addAndMakeVisible (preCompButton);

    // The knobs keep style 0: even the gain knobs light from the start of their range.
    const std::pair<Tessark::Slider*, Tessark::Label*> bands[] = {
        {&hiGainKnob, &hiGainLabel},
        {&hiFreqKnob, &hiFreqLabel},
        {&midGainKnob, &midGainLabel},
        {&lowGainKnob, &lowGainLabel},
    };

    for (auto [knob, label] : bands)
    {
        busViews::setUpKnob (*knob);
        addAndMakeVisible (*knob);
        busViews::setUpValueLabel (*label, juce::Justification::centredRight);
        addAndMakeVisible (*label);
    }

    setWantsKeyboardFocus (true);
    setSize (defaultWidth, defaultHeight);
}

void EqualizerView::resized()
{
    // Worked at the default 180 x 300: the area is x 12..168, y 8..288, and the button is 84 x 28
    // at x 48. After the gap and the icon column, the bands start at x 38, y 46.
    auto area = getLocalBounds().reduced (12, 8).withTrimmedBottom (4);
    preCompButton.setBounds (area.removeFromTop (28).withSizeKeepingCentre (84, 28));

    area.removeFromTop (10);
    area.removeFromLeft (iconColumn);

    // The high band's two knobs are staggered: gain at the top left, frequency at the bottom right.
    // At full height the two rows overlap by 8 pixels.
    const auto highBand = area.removeFromTop (highBandHeight);
    // Both rows are cut from copies of the whole band, not from each other: at the default size
    // gain takes y 46..104 and frequency y 96..154.
    auto topRow = highBand;
    layOutRowFromLeft (topRow.removeFromTop (knobSize), hiGainKnob, hiGainLabel);

    auto bottomRow = highBand;
    bottomRow = bottomRow.removeFromBottom (knobSize);
    // At the default size the knob lands at x 110..168 and the label at x 42..108.
    hiFreqKnob.setBounds (bottomRow.removeFromRight (knobSize));
    bottomRow.removeFromRight (gap);
    hiFreqLabel.setBounds (
        bottomRow.removeFromRight (labelWidth).withSizeKeepingCentre (labelWidth, labelHeight));

    area.removeFromTop (10);
    // At the default size the mid row takes y 164..222 and the low row y 230..288, so any added
    // height opens between them.
    layOutRowFromLeft (area.removeFromTop (knobSize), midGainKnob, midGainLabel);
    // The low row follows the bottom edge.
    layOutRowFromLeft (area.removeFromBottom (knobSize), lowGainKnob, lowGainLabel);
}

void EqualizerView::paint (juce::Graphics& g)
{
    const auto widgetColour =
        busViews::themeColour (*this, juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    const int k = hiGainKnob.getX();
    // Icons go in the strip from x 2 (or the knob's x if smaller) to the knob's x minus 2. At the
    // default size the strip is 36 px wide, so each 20 px icon starts at x 10, centred vertically
    // on its knob.
    const int stripLeft = std::min (2, k);
    const int stripWidth = std::max (0, k - 2);

    const auto iconSquare = [&] (const juce::Component& knob)
    {
        return juce::Rectangle<float> ((float) (stripLeft + (stripWidth - (int) iconSize) / 2),
                                       (float) (knob.getY() + (knob.getHeight() - (int) iconSize) / 2),
                                       iconSize, iconSize);
    };

    const auto& shapes = bandIcons();
    const std::pair<const juce::Path*, const juce::Component*> icons[] = {
        {&shapes.bell, &midGainKnob},
        {&shapes.highShelf, &hiGainKnob},
        {&shapes.lowShelf, &lowGainKnob},
    };

    g.setColour (widgetColour);

    for (const auto& [icon, knob] : icons)
    {
        // A copy is scaled so the shared outline keeps its original size for later paints.
        auto path = *icon;
        const auto square = iconSquare (*knob);
        path.scaleToFit (square.getX(), square.getY(), iconSize, iconSize, true);
        g.fillPath (path);
    }

    // Separators above the mid and low rows: from the knob's top, a step down to the label's.
    juce::Path separators;

    for (const auto& [n, l] :
         {std::pair<const juce::Component*, const juce::Component*>{&midGainKnob, &midGainLabel},
          {&lowGainKnob, &lowGainLabel}})
    {
        const auto knob = n->getBounds().toFloat();
        const auto label = l->getBounds().toFloat();
        // Worked for the mid row at the default size: the line runs at y 152 from x 38 to 88,
        // slants to (106, 170), then runs on to x 164.
        separators.startNewSubPath (knob.getX(), knob.getY() - separatorRise);
        separators.lineTo (knob.getX() + std::max (0.0f, knob.getWidth() - separatorSlant),
                           knob.getY() - separatorRise);
        separators.lineTo (label.getX() + separatorSlant, label.getY() - separatorRise);
        separators.lineTo (label.getX() + label.getWidth(), label.getY() - separatorRise);
    }

    g.strokePath (separators, juce::PathStrokeType (separatorThickness));

    g.setColour (busViews::themeColour (*this, juce::LookAndFeel_V4::ColourScheme::defaultText));
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, busViews::captionFontHeight));

    const auto gainArea = [] (const juce::Component& n)
    { return busViews::adjusted (n.getBounds(), -5, -2, 8, 0); };

    // These captions are literal and match the ranges Equalizer::addParameters registers, so they
    // must change with them.
    busViews::drawRangeCaptions (g, gainArea (hiGainKnob), "-9", "+9");
    busViews::drawRangeCaptions (g, busViews::adjusted (hiFreqKnob.getBounds(), -8, 0, 12, 0), "900", "13k");
    busViews::drawRangeCaptions (g, gainArea (midGainKnob), "-9", "+9");
    busViews::drawRangeCaptions (g, gainArea (lowGainKnob), "-9", "+9");
}
