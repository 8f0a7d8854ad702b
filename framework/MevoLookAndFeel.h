#pragma once

#include "LookAndFeel.h"

namespace Tessark
{

// The bus plug-in's look-and-feel. It offers no themes.
class MevoLookAndFeel : public LookAndFeel
{
public:
    MevoLookAndFeel();

    juce::String getName() const override;
    void drawBackground (juce::Graphics&, juce::Rectangle<int> area, bool) override;

    void drawStandardButton (juce::Graphics&, Button&) override;
    void drawAlternateButton (juce::Graphics&, Button&) override;
    void drawTextButton (juce::Graphics&, Button&) override;
};

} // namespace Tessark
