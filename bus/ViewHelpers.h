#pragma once

#include "framework/lookandfeel/LookAndFeel.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Slider.h"

// What the bus plug-in's section views share: the kinds of control that the editor shapes its host
// highlights by, the set-up of knobs and value labels, and their captions.
namespace busViews
{
// The component property that names a control's kind, and its values.
inline const juce::Identifier typeProperty{"Type"};
inline const juce::String knobType{"Knob"};
inline const juce::String labelType{"Label"};
inline const juce::String meterSliderType{"MeterSlider"};
inline const juce::String bypassButtonType{"BypassButton"};

constexpr float valueLabelFontHeight = 11.0f;
constexpr float captionFontHeight = 10.0f;
constexpr float titleFontHeight = 12.0f;

inline void setType (juce::Component& c, const juce::String& type)
{
    c.getProperties().set (typeProperty, type);
}

inline juce::String getType (const juce::Component& c)
{
    return c.getProperties()[typeProperty].toString();
}

// A rotary knob without a text box; its value shows in a label of its own.
inline void setUpKnob (Tessark::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setType (knob, knobType);
}

inline void setUpValueLabel (Tessark::Label& label, juce::Justification justification)
{
    label.setJustificationType (justification);
    label.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisMedium, valueLabelFontHeight));
    setType (label, labelType);
}

// A theme colour of the component's look-and-feel; the scheme's own when that is not one of ours.
inline juce::Colour themeColour (juce::Component& c, juce::LookAndFeel_V4::ColourScheme::UIColour slot)
{
    if (auto* lf = dynamic_cast<Tessark::LookAndFeel*> (&c.getLookAndFeel()))
        return lf->getThemeColour (slot);

    return juce::LookAndFeel_V4::getDarkColourScheme().getUIColour (slot);
}

// The texts for the two ends of a knob's range, at the bottom corners of the area around it.
inline void drawRangeCaptions (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& low,
                               const juce::String& high)
{
    g.drawText (low, area, juce::Justification::bottomLeft, true);
    g.drawText (high, area, juce::Justification::bottomRight, true);
}

// A rectangle moved and resized by the given amounts; negative sizes count as 0.
inline juce::Rectangle<int> adjusted (juce::Rectangle<int> r, int dx, int dy, int dw, int dh)
{
    return {r.getX() + dx, r.getY() + dy, std::max (0, r.getWidth() + dw), std::max (0, r.getHeight() + dh)};
}
} // namespace busViews
