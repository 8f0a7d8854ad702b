/*
 * Builds the output panel: a VU meter with dB markers and a logo, the LIMIT switch, a row of eight
 * lamps for -1 to -8 dB, and the trim knob with its label in a framed group. resized stacks these
 * from top to bottom. paint draws the VU bezel, the caption under each lamp, the trim title and
 * the trim range captions. lookAndFeelChanged recolours the lamps to match the view's enabled
 * state.
 */
#include "OutputView.h"

#include "ViewHelpers.h"

namespace
{
constexpr int defaultWidth = 120, defaultHeight = 300;
constexpr int margin = 8;
constexpr int numLamps = 8; // at -1 to -8 dB
constexpr int knobSize = 58;
constexpr float bezel = 4.0f;
constexpr int vuMarkers[] = {-48, -24, -12, -6, 0};
} // namespace

OutputView::OutputView (PluginProcessor& p)
    : processor (p)
{
    // The dial is rendered once, at its first paint, so its markers and logo come first.
    auto* markers = vuMeter.getMarkers (true);

    // Each marker is named by its dB number and placed at that dB value.
    for (int db : vuMarkers)
        markers->setMarker (juce::String (db), juce::RelativeCoordinate ((double) db));

    vuMeter.setShowLogo (true);
    vuMeter.setOpaque (true);
    addAndMakeVisible (vuMeter);

    limitButton.setButtonText ("LIMIT");
    addAndMakeVisible (limitButton);

    // The range runs from -8 to 0, and lamp i sits at -(i+1) dB, so lamp 0 is -1 dB and lamp 7 is
    // -8 dB.
    segmentedMeter.setRange ({-(float) numLamps, 0.0f});

    for (int i = 0; i < numLamps; ++i)
        segmentedMeter.addSegment (i, juce::String (-(i + 1)), -(float) (i + 1));

    // A row filled from the right: "-1" is the rightmost lamp.
    segmentedMeter.setOrientation (1);
    segmentedMeter.setInverted (1);
    addAndMakeVisible (segmentedMeter);

    busViews::setUpKnob (trimKnob);
    trimKnob.setStyle (2);
    trimGroup.addAndMakeVisible (trimKnob);
    busViews::setUpValueLabel (trimLabel, juce::Justification::centredRight);
    trimGroup.addAndMakeVisible (trimLabel);
    addAndMakeVisible (trimGroup);

    setWantsKeyboardFocus (true);
    setSize (defaultWidth, defaultHeight);
}

void OutputView::lookAndFeelChanged()
{
    // Called before the children hear of the change, so the lamps pick this colour up.
    const auto red = Tessark::Palette::red;
    // Bar colour 0 is set to red, or to its disabled variant while this view is disabled.
    segmentedMeter.setBarColour (0, isEnabled() ? red : Tessark::LookAndFeel::getDisabledColour (red));
}

void OutputView::resized()
{
    auto area = getLocalBounds().reduced (margin);
    // Fixed heights from the top: 104 px for the VU, then the lamp row and the switch. The trim
    // group takes what is left, narrowed by 24 px on each side.
    vuMeter.setBounds (area.removeFromTop (104).reduced (4));
    area.removeFromTop (8);
    segmentedMeter.setBounds (area.removeFromTop (14).reduced (4, 0));
    area.removeFromTop (18);
    limitButton.setBounds (area.removeFromTop (28).withSizeKeepingCentre (54, 28));
    area.removeFromTop (12);
    trimGroup.setBounds (area.reduced (24, 0));

    auto block = trimGroup.getLocalBounds().withTrimmedTop (8).withSizeKeepingCentre (60, 80);
    // The knob takes the top 58 px of the 60 x 80 block, inset 1 px on each side, and the label
    // takes the remaining 22 px.
    trimKnob.setBounds (block.removeFromTop (knobSize).reduced (1, 0));
    trimLabel.setBounds (block);
}

void OutputView::paint (juce::Graphics& g)
{
    // The bezel is filled 4 px around the VU meter; the meter is opaque and paints over the
    // interior.
    Tessark::LookAndFeel::fillBezelledRoundedRectangle (g, juce::Colours::black, true, true, true, true,
                                                        vuMeter.getBounds().expanded (4).toFloat(), 4.0f,
                                                        bezel);

    const auto textColour = busViews::themeColour (*this, juce::LookAndFeel_V4::ColourScheme::defaultText);
    g.setColour (textColour);

    // Each lamp's caption just below it, lit or not.
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, busViews::captionFontHeight));

    for (int i = 0; i < segmentedMeter.getNumSegments(); ++i)
        if (auto* lamp = segmentedMeter.getSegment (i))
            g.drawText (lamp->getLabel(), getLocalArea (lamp, lamp->getLocalBounds()).translated (-2, 16),
                        juce::Justification::centred, true);

    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisSemiBold, busViews::titleFontHeight));
    g.drawText ("OUTPUT TRIM", trimGroup.getBounds(), juce::Justification::centredTop, true);

    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, busViews::captionFontHeight));
    busViews::drawRangeCaptions (
        g, busViews::adjusted (getLocalArea (&trimGroup, trimKnob.getBounds()), -8, 2, 16, -4), "-24", "+24");
}
