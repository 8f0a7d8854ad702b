/*
 * Declares a look-and-feel that restyles JUCE's standard widgets on top of the framework's
 * LookAndFeel base. JUCE calls each override when a component of that kind paints itself or lays
 * itself out. The create… overrides build the child caret and text boxes that combo boxes and
 * sliders then show. fillCheckeredPath is a public helper rather than an override, and the class's
 * only field of its own is an image.
 */
#pragma once

#include "framework/lookandfeel/LookAndFeel.h"

namespace Tessark
{

// The bus plug-in's look-and-feel: near-black panels in grey and green, recessed wells, pill-shaped
// value labels with checkered, glowing text, square hardware keys, and knobs ringed by seven lamps.
// It offers no themes.
class MevoLookAndFeel : public LookAndFeel
{
public:
    MevoLookAndFeel();
    ~MevoLookAndFeel() override;

    juce::String getName() const override;
    void drawBackground (juce::Graphics&, juce::Rectangle<int> area, bool flip) override;

    // Fills the path as a one-device-pixel checkerboard over a faint wash; with the vignette (only
    // in JUCE's software renderer) the fill fades out towards the path's edges.
    void fillCheckeredPath (juce::Graphics&, const juce::Path&, juce::Colour, bool vignette);

    //==============================================================================
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // Returns a newly created caret for the text editor that has focus; JUCE owns and deletes it.
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // The label returned here becomes the combo box's text display, and the combo box takes
    // ownership of it.
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    // Called when the combo box lays out, to set where its label sits inside it.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    // JUCE's default linear slider drawing splits into this background and the thumb below; both
    // are overridden so each part can be restyled on its own.
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    // JUCE's Slider uses this radius to inset a linear slider's track, so the thumb fits at both
    // ends.
    int getSliderThumbRadius (juce::Slider&) override;
    // The slider takes ownership of the returned label and uses it as its value box.
    juce::Label* createSliderTextBox (juce::Slider&) override;
    // Decides the bounds of the slider body and of its text box within the component.
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;

    //==============================================================================
    void drawStandardButton (juce::Graphics&, Button&) override;
    void drawAlternateButton (juce::Graphics&, Button&) override;
    void drawTextButton (juce::Graphics&, Button&) override;

private:
    // An image owned by the look-and-feel and kept for its whole lifetime.
    juce::Image textureImage;

    // Copying is ruled out, and JUCE's leak detector counts live instances.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MevoLookAndFeel)
};

} // namespace Tessark
