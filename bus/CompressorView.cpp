/*
 * Lays out and paints the compressor panel: an input meter carrying the threshold thumb, an
 * inverted gain-reduction meter, three knob rows for ratio, attack and release, a sidechain
 * high-pass group and a vertical makeup slider. The knobs and their labels are children of
 * knobGroup and sidechainGroup, so resized places them in those groups' coordinates and
 * paintOverChildren maps them back to draw captions. Name tabs, titles and range captions are
 * painted over the children, at positions derived from the bounds resized set. Meter colours are
 * set in lookAndFeelChanged, which enablementChanged reruns.
 */
#include "CompressorView.h"

#include "ViewHelpers.h"

namespace
{
constexpr int defaultSize = 300;
constexpr int margin = 8;
constexpr int inputMeterWidth = 20;
constexpr int markerGap = 26; // between the meters: the marker captions and the thumb
constexpr int reductionMeterWidth = 14;
constexpr int makeupColumnWidth = 60;
constexpr int knobGroupHeight = 200;
constexpr int knobSize = 58;
constexpr int labelWidth = 60, labelHeight = 22;
constexpr int thumbSize = 18;
constexpr int numKnobRows = 3;
// Used only by the name tabs in paintOverChildren; tabSlope is how far each tab's hooks run up and
// down beside its right edge.
constexpr float tabWidth = 54.0f, tabHeight = 16.0f, tabSlope = 8.0f;

// Tooltip stem; the frequency controls and the switch append their own endings.
const juce::String hpfTooltip = "Compressor Internal Sidechain High-Pass Filter";
} // namespace

CompressorView::CompressorView (PluginProcessor& p)
    : processor (p)
{
    inputLevelMeter.setDecibelMarkers (false);
    addAndMakeVisible (inputLevelMeter);

    thresholdThumb.setPlacement (Tessark::MeterThumb::right);
    busViews::setType (thresholdThumb, busViews::meterSliderType);
    thresholdThumb.setThumbSize (thumbSize);
    thresholdThumb.setMeter (inputLevelMeter);
    addAndMakeVisible (thresholdThumb);

    gainReductionMeter.setDecibelMarkers (false);
    gainReductionMeter.setInverted (1);
    addAndMakeVisible (gainReductionMeter);

    // Each knob is paired with its value label, so all three rows get one setup and are parented
    // to knobGroup rather than to this view.
    const std::pair<Tessark::Slider*, Tessark::Label*> knobs[] = {
        {&ratioKnob, &ratioLabel},
        {&attackKnob, &attackLabel},
        {&releaseKnob, &releaseLabel},
    };

    for (auto [knob, label] : knobs)
    {
        busViews::setUpKnob (*knob);
        knobGroup.addAndMakeVisible (*knob);
        busViews::setUpValueLabel (*label, juce::Justification::centredRight);
        knobGroup.addAndMakeVisible (*label);
    }

    addAndMakeVisible (knobGroup);

    busViews::setUpKnob (hpfFreqKnob);
    hpfFreqKnob.setTooltip (hpfTooltip + " Frequency");
    sidechainGroup.addAndMakeVisible (hpfFreqKnob);
    busViews::setUpValueLabel (hpfFreqLabel, juce::Justification::centredRight);
    hpfFreqLabel.setTooltip (hpfTooltip + " Frequency");
    sidechainGroup.addAndMakeVisible (hpfFreqLabel);

    hpfButton.setButtonText ("HPF IN");
    hpfButton.setTooltip (hpfTooltip + " In");
    // Runs on every change of the switch, from the mouse or from the host.
    hpfButton.onClick = [this]
    {
        // The frequency knob and its label grey out while the high-pass is off.
        const bool on = hpfButton.getToggleState();
        hpfFreqKnob.setEnabled (on);
        hpfFreqLabel.setEnabled (on);
        hpfFreqKnob.repaint();
        hpfFreqLabel.repaint();
    };
    sidechainGroup.addAndMakeVisible (hpfButton);
    addAndMakeVisible (sidechainGroup);

    makeupSlider.setSliderStyle (juce::Slider::LinearVertical);
    makeupSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (makeupSlider);
    busViews::setUpValueLabel (makeupLabel, juce::Justification::centred);
    addAndMakeVisible (makeupLabel);

    setWantsKeyboardFocus (true);
    // setSize comes after every child is added, so the layout it triggers places them all.
    setSize (defaultSize, defaultSize);
}

void CompressorView::lookAndFeelChanged()
{
    const auto dimmed = [this] (juce::Colour c)
    { return isEnabled() ? c : Tessark::LookAndFeel::getDisabledColour (c); };

    inputLevelMeter.setBarColour (0, dimmed (Tessark::Palette::green));
    gainReductionMeter.setBarColour (0, dimmed (Tessark::Palette::red));
    makeupSlider.setColour (juce::Slider::backgroundColourId, juce::Colours::black);
}

void CompressorView::enablementChanged()
{
    // The meters dim with the section.
    lookAndFeelChanged();
}

void CompressorView::resized()
{
    // At the default 300 x 300 the area is 284 square; the meters and gap take 60 and the makeup
    // column 60, leaving 164, then 148 after the 10 and 6 trimmed below, with the knob group 200
    // tall and the sidechain group 76.
    auto area = getLocalBounds().reduced (margin);
    inputLevelMeter.setBounds (area.removeFromLeft (inputMeterWidth));
    area.removeFromLeft (markerGap);
    gainReductionMeter.setBounds (area.removeFromLeft (reductionMeterWidth));

    auto makeup = area.removeFromRight (makeupColumnWidth);
    makeupLabel.setBounds (makeup.removeFromBottom (labelHeight));
    // The 20 px kept clear above the slider hold the MAKEUP title painted over the children.
    makeup.removeFromTop (20);
    makeup.removeFromBottom (4);
    makeupSlider.setBounds (makeup.withSizeKeepingCentre (20, makeup.getHeight()));

    area.removeFromLeft (10);
    area.removeFromRight (6);
    knobGroup.setBounds (area.removeFromTop (knobGroupHeight));
    area.removeFromTop (margin);
    sidechainGroup.setBounds (area);

    auto rows = knobGroup.getLocalBounds().withTrimmedLeft (14);
    // 200 / 3 gives rows of 66 px, leaving 2 px unused at the bottom of the group.
    const int rowHeight = rows.getHeight() / numKnobRows;

    for (auto [knob, label] : {std::pair<juce::Component*, juce::Component*>{&ratioKnob, &ratioLabel},
                               {&attackKnob, &attackLabel},
                               {&releaseKnob, &releaseLabel}})
    {
        auto row = rows.removeFromTop (rowHeight);
        const auto column = row.removeFromLeft (knobSize);
        // Each knob is centred vertically in its row: (66 - 58) / 2 puts it 4 px down.
        knob->setBounds (column.getX(), row.getY() + (row.getHeight() - knobSize) / 2, column.getWidth(),
                         knobSize);
        row.removeFromLeft (2);
        // The value label takes the 60 px to the right of the knob after a 2 px gap, 20 px below
        // the knob's top.
        label->setBounds (row.removeFromLeft (labelWidth)
                              .withSizeKeepingCentre (labelWidth, labelHeight)
                              .withY (knob->getY() + 20));
    }

    // The top 16 px leave room for the SIDECHAIN HPF title; at the default size 52 px remain, less
    // than knobSize, so removeFromBottom takes all 52.
    auto sidechain =
        sidechainGroup.getLocalBounds().withTrimmedTop (16).withTrimmedBottom (8).withTrimmedLeft (14);
    hpfFreqKnob.setBounds (sidechain.removeFromLeft (knobSize).removeFromBottom (knobSize));
    sidechain.removeFromLeft (2);
    auto column = sidechain.removeFromLeft (66);
    hpfButton.setBounds (column.removeFromTop (26).reduced (4, 0));
    column.removeFromTop (4);
    hpfFreqLabel.setBounds (column.removeFromTop (labelHeight));
}

void CompressorView::paint (juce::Graphics& g)
{
    // The input meter's scale, in the gap between the meters (without its top marker).
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, busViews::captionFontHeight));
    g.setColour (busViews::themeColour (*this, juce::LookAndFeel_V4::ColourScheme::defaultText));

    // The caption column spans the gap between the two meters; min and max keep its width from
    // going negative if the meters overlap.
    const int x = std::min (inputLevelMeter.getRight(), gainReductionMeter.getX());
    const int width = std::max (0, gainReductionMeter.getX() - inputLevelMeter.getRight());
    auto* markers = inputLevelMeter.getMarkers (true);

    for (int i = 1; i < markers->getNumMarkers(); ++i)
    {
        const int y = inputLevelMeter.getMarkerPosition (i, false) - 5;
        g.drawText (markers->getMarker (i)->name, x, y, width, 10, juce::Justification::centred, true);
    }
}

void CompressorView::paintOverChildren (juce::Graphics& g)
{
    // Name tabs at the right edge of the knob rows, each hooked onto the one above.
    const auto group = knobGroup.getBounds().toFloat();
    // The tabs keep 3 px in from each side of the knob group and are at most 54 px wide: at a
    // width of 148, inner is 142 and each tab starts 3 + 142 - 54 = 91 px in.
    const float inner = std::max (group.getWidth() - 6.0f, 0.0f);
    const float right = group.getX() + 3.0f + inner;
    const float width = std::min (inner, tabWidth);
    const float left = right - width;
    // Same row height as resized; a zero-height group gives 0, so no tab advances.
    const int rowHeight = group.getHeight() <= 0.0f ? 0 : (int) (group.getHeight() / numKnobRows);

    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisMedium, busViews::titleFontHeight));
    const auto tabColour =
        busViews::themeColour (*this, juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    const char* names[] = {"Ratio", "Attack", "Release"};
    float rowTop = group.getY();
    float heightLeft = group.getHeight();

    for (int i = 0; i < numKnobRows; ++i)
    {
        const float top = rowTop + 1.0f;
        juce::Path tab;

        // The first tab starts square; each later tab starts with a hook rising tabSlope above its
        // top, 1 px past the right edge, and every tab ends with a hook falling tabSlope below its
        // bottom.
        if (i == 0)
        {
            tab.startNewSubPath (right, top);
        }
        else
        {
            tab.startNewSubPath (right + 1.0f, top - tabSlope);
            tab.lineTo (right, top);
        }

        tab.lineTo (left, top);
        tab.lineTo (left, top + tabHeight);
        tab.lineTo (right, top + tabHeight);
        tab.lineTo (right + 1.0f, top + tabHeight + tabSlope);
        tab.closeSubPath();

        g.setColour (tabColour);
        g.fillPath (tab.createPathWithRoundedCorners (4.0f));

        // The odd pixel keeps each name centred on its tab as drawn.
        const int nudge = i == 1 ? 0 : 1;
        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.drawText (names[i], juce::roundToInt (left) + nudge, juce::roundToInt (top) + 1,
                    juce::roundToInt (width), (int) tabHeight, juce::Justification::centred, true);

        // Advances by one row, never past the group's remaining height, matching how the rows were
        // cut in resized.
        const float rowSize = std::min ((float) rowHeight, std::max (0.0f, heightLeft));
        rowTop += rowSize;
        heightLeft -= rowSize;
    }

    g.setColour (busViews::themeColour (*this, juce::LookAndFeel_V4::ColourScheme::defaultText));
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisSemiBold, busViews::titleFontHeight));
    g.drawText ("SIDECHAIN HPF", sidechainGroup.getBounds(), juce::Justification::centredTop, true);
    // The expanded box reaches 18 px above the slider, into the space kept clear in resized.
    g.drawText ("MAKEUP", makeupSlider.getBounds().expanded (16, 18), juce::Justification::centredTop, true);

    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, busViews::captionFontHeight));

    // Knobs sit inside group components, so their bounds are mapped from the parent into this
    // view's coordinates before busViews::adjusted applies dx and dw.
    const auto around = [this] (juce::Component& knob, int dx, int dw)
    { return busViews::adjusted (getLocalArea (knob.getParentComponent(), knob.getBounds()), dx, 0, dw, 0); };

    // The captions are literal strings, not read from the parameter ranges, so they must be
    // changed by hand whenever Compressor::addParameters changes.
    busViews::drawRangeCaptions (g, around (ratioKnob, -4, 12), "1:1", "10:1");
    busViews::drawRangeCaptions (g, around (attackKnob, -4, 12), "0", "100");
    busViews::drawRangeCaptions (g, around (releaseKnob, -2, 12), "5", "500");
    g.drawText ("20", around (hpfFreqKnob, -4, 8), juce::Justification::bottomLeft, true);
    g.drawText ("16k", around (hpfFreqKnob, -2, 8), juce::Justification::bottomRight, true);
}
