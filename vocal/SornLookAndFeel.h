#pragma once

#include "framework/lookandfeel/LookAndFeel.h"

namespace Tessark
{

// The vocal plug-in's look-and-feel, with its "Modern" theme (near-black panels on a fine dark
// checkerboard, dark grey controls, green accent) and its "Vintage" theme (cream and khaki with a
// light-green accent over a full background picture). Bezel wells with rounded faces, push keys with
// coloured faces and plain text, pill-shaped labels, combo boxes with a drawn arrow.
class SornLookAndFeel : public LookAndFeel
{
public:
    SornLookAndFeel();
    ~SornLookAndFeel() override;

    juce::String getName() const override;
    juce::StringArray getThemeNames() const override;
    void drawBackground (juce::Graphics&, juce::Rectangle<int> area, bool flip) override;
    void themeChanged() override;

    void applyModernColours();
    void applyVintageColours();

    // The round counterpart of fillBezelledRoundedRectangle; the face is inset by the whole bezel.
    static void fillBezelledEllipse (juce::Graphics&, juce::Colour, juce::Rectangle<float> area,
                                     float bezelWidth);

    //==============================================================================
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Knobs: a recessed well carrying a ring track with the lit value arc and tick marks, around a
    // light cap with a pointer dot; a knob's value box lies over the gap at the bottom of its ring.
    // Linear sliders are drawn as the bus plug-in's, with a tighter fill.
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;

    //==============================================================================
    void drawStandardButton (juce::Graphics&, Button&) override;
    void drawAlternateButton (juce::Graphics&, Button&) override;
    void drawTextButton (juce::Graphics&, Button&) override;

private:
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SornLookAndFeel)
};

} // namespace Tessark
