#pragma once

#include "../framework/LookAndFeel.h"

namespace Tessark
{

// The vocal plug-in's look-and-feel, with its "Modern" and "Vintage" themes.
class SornLookAndFeel : public LookAndFeel
{
public:
    SornLookAndFeel();

    juce::String getName() const override;
    juce::StringArray getThemeNames() const override;
    void drawBackground (juce::Graphics&, juce::Rectangle<int> area, bool) override;
    void themeChanged() override;

    void drawStandardButton (juce::Graphics&, Button&) override;
    void drawAlternateButton (juce::Graphics&, Button&) override;
    void drawTextButton (juce::Graphics&, Button&) override;
};

} // namespace Tessark
