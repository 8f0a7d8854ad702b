#include "SornLookAndFeel.h"

#include "../framework/Resources.h"

namespace Tessark
{

SornLookAndFeel::SornLookAndFeel()
{
    setTheme (Themes::modern);
}

juce::String SornLookAndFeel::getName() const
{
    return "Sorn";
}

juce::StringArray SornLookAndFeel::getThemeNames() const
{
    return { juce::String (Themes::modern), juce::String (Themes::vintage) };
}

void SornLookAndFeel::drawBackground (juce::Graphics& g, juce::Rectangle<int> area, bool)
{
    g.setColour (getCurrentTheme() == juce::String (Themes::vintage) ? Palette::cream : Palette::nearBlack);
    g.fillRect (area);
}

void SornLookAndFeel::themeChanged() {}

void SornLookAndFeel::drawStandardButton (juce::Graphics&, Button&) {}

void SornLookAndFeel::drawAlternateButton (juce::Graphics&, Button&) {}

void SornLookAndFeel::drawTextButton (juce::Graphics&, Button&) {}

} // namespace Tessark
