/*
 * Builds the input panel. The drive meter, drive knob and IN switch sit in one framed group, and
 * the trim knob and its label in a second. resized lays the children out inside the groups, and
 * paint draws the meter's bezel well, both titles and the range captions. The IN switch's handler
 * enables or disables the drive meter and knob together.
 */
#include "InputView.h"

#include "ViewHelpers.h"

namespace
{
constexpr int defaultWidth = 130, defaultHeight = 300;
constexpr int margin = 8;
constexpr int driveGroupHeight = 176;
constexpr int knobSize = 58;
constexpr int popupDelayMs = 2000;
} // namespace

InputView::InputView (PluginProcessor& p)
    : processor (p)
{
    driveGroup.addAndMakeVisible (driveMeter);
    driveGroup.addAndMakeVisible (driveKnob);
    driveGroup.addAndMakeVisible (inButton);
    trimGroup.addAndMakeVisible (trimKnob);
    trimGroup.addAndMakeVisible (trimLabel);
    addAndMakeVisible (driveGroup);
    addAndMakeVisible (trimGroup);

    busViews::setUpKnob (driveKnob);
    driveKnob.setStyle (2);
    // Only the drive knob shows a value popup, and it appears after popupDelayMs.
    driveKnob.setPopupDisplayEnabled (true, true, nullptr, popupDelayMs);

    inButton.setButtonText ("IN");
    // Runs on a click and whenever the switch follows its parameter, so the drive controls follow
    // automation and restored states too.
    inButton.onClick = [this]
    {
        // Reads the toggle's Value; the knob is then repainted so it shows its new enabled state.
        const bool on = inButton.getToggleStateValue().getValue();
        driveMeter.setEnabled (on);
        driveKnob.setEnabled (on);
        driveKnob.repaint();
    };

    busViews::setUpKnob (trimKnob);
    trimKnob.setStyle (2);
    busViews::setUpValueLabel (trimLabel, juce::Justification::centredRight);

    setWantsKeyboardFocus (true);
    setSize (defaultWidth, defaultHeight);
}

void InputView::resized()
{
    auto area = getLocalBounds().reduced (margin);
    driveGroup.setBounds (area.removeFromTop (driveGroupHeight));

    // Children are placed in driveGroup's own coordinates, leaving 16 px at the top for the title
    // painted over the group.
    auto inner = driveGroup.getLocalBounds();
    inner.removeFromLeft (8);
    inner.removeFromRight (8);
    inner.removeFromTop (16);
    driveMeter.setBounds (inner.removeFromTop (60).reduced (4));
    inner.removeFromTop (4);
    driveKnob.setBounds (inner.removeFromTop (knobSize).withSizeKeepingCentre (knobSize, knobSize));
    inner.removeFromTop (4);
    inButton.setBounds (inner.removeFromTop (26).withSizeKeepingCentre (50, 26));

    area.removeFromTop (margin);
    trimGroup.setBounds (area);

    // The trim knob and label share a 60 x 80 block centred below the title. The knob is inset 1
    // px, so its 58 px width is centred over the 60 px label.
    const auto block = trimGroup.getLocalBounds().withTrimmedTop (8).withSizeKeepingCentre (60, 80);
    trimKnob.setBounds (block.getX() + 1, block.getY(), knobSize, knobSize);
    trimLabel.setBounds (block.getX(), block.getY() + knobSize, 60, 22);
}

void InputView::paint (juce::Graphics& g)
{
    // The meter's bounds are in driveGroup's coordinates, so they are mapped into this view before
    // the bezel is filled 4 px around them.
    const auto well = getLocalArea (&driveGroup, driveMeter.getBounds()).expanded (4).toFloat();
    Tessark::LookAndFeel::fillBezelledRoundedRectangle (g, juce::Colours::black, true, true, true, true, well,
                                                        4.0f, 4.0f);

    g.setColour (busViews::themeColour (*this, juce::LookAndFeel_V4::ColourScheme::defaultText));
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisSemiBold, busViews::titleFontHeight));
    g.drawText ("DRIVE", driveGroup.getBounds(), juce::Justification::centredTop, true);
    g.drawText ("INPUT TRIM", trimGroup.getBounds(), juce::Justification::centredTop, true);

    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, busViews::captionFontHeight));

    // Maps a knob into this view's coordinates and adjusts the box so the range captions land
    // beside that knob.
    const auto around = [this] (juce::Component& knob) {
        return busViews::adjusted (getLocalArea (knob.getParentComponent(), knob.getBounds()), -8, 2, 16, -4);
    };

    busViews::drawRangeCaptions (g, around (driveKnob), "-30", "+10");
    busViews::drawRangeCaptions (g, around (trimKnob), "-24", "+24");
}
