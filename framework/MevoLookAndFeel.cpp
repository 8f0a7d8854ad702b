/*
 * A look-and-feel that fills backgrounds with one near-black palette colour and draws nothing for
 * any of the three button styles, so the buttons it draws paint nothing.
 */
#include "MevoLookAndFeel.h"

#include "Resources.h"

namespace Tessark
{

MevoLookAndFeel::MevoLookAndFeel() = default;

juce::String MevoLookAndFeel::getName() const
{
    return "Mevo";
}

void MevoLookAndFeel::drawBackground (juce::Graphics& g, juce::Rectangle<int> area, bool)
{
    g.setColour (Palette::nearBlack);
    g.fillRect (area);
}

void MevoLookAndFeel::drawStandardButton (juce::Graphics&, Button&) {}

void MevoLookAndFeel::drawAlternateButton (juce::Graphics&, Button&) {}

void MevoLookAndFeel::drawTextButton (juce::Graphics&, Button&) {}

} // namespace Tessark
