#pragma once

#include "framework/widgets/Button.h"
#include "framework/widgets/Label.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

// Base of both plug-ins' look-and-feels: a name, switchable themes, background drawing, the
// framework button's drawing interface, the editor's scale, and shared bezel and shading fills.
class LookAndFeel : public juce::LookAndFeel_V4, public Button::LookAndFeelMethods
{
public:
    LookAndFeel() = default;

    virtual juce::String getName() const = 0;
    virtual juce::StringArray getThemeNames() const;
    virtual void drawBackground (juce::Graphics&, juce::Rectangle<int> area, bool) = 0;
    virtual void themeChanged();

    juce::Font getButtonFont (Button&) override;

    // False, changing nothing, for the current theme or a name that getThemeNames does not list.
    bool setTheme (const juce::String& name);
    const juce::String& getCurrentTheme() const noexcept { return currentTheme; }

    juce::Colour getThemeColour (juce::LookAndFeel_V4::ColourScheme::UIColour slot);

    // The scale that the frame applies to the panel, so textures can be drawn at screen resolution.
    juce::AffineTransform editorTransform;

    //==============================================================================
    static juce::Colour getDisabledColour (juce::Colour colour);

    static void fillBezelledRoundedRectangle (juce::Graphics&, juce::Colour, bool topLeft, bool topRight,
                                              bool bottomLeft, bool bottomRight, juce::Rectangle<float> area,
                                              float cornerSize, float bezelWidth);
    static void fillRaisedBezelledRoundedRectangle (juce::Graphics&, juce::Colour, bool topLeft, bool topRight,
                                                    bool bottomLeft, bool bottomRight,
                                                    juce::Rectangle<float> area, float cornerSize,
                                                    float bezelWidth);
    static void fillBezelledPath (juce::Graphics&, juce::Path& path, juce::Colour, float bezelWidth);
    static void fillGlossyRoundedRectangle (juce::Graphics&, juce::Rectangle<float> area, juce::Colour,
                                            float cornerSize);
    static void drawShadedRoundedRectangle (juce::Graphics&, bool topLeft, bool topRight, bool bottomLeft,
                                            bool bottomRight, bool inverted, juce::Rectangle<float> area,
                                            float cornerSize, float inset);
    static void drawShadedEllipse (juce::Graphics&, bool inverted, juce::Rectangle<float> area, float inset);

protected:
    // Drawn alike by both plug-ins' look-and-feels, each with its own colours and menu font: menu
    // items with a dot for a tick, a white caret unless the owner chose one, labels kept in an
    // embedded face, and buttons that are only their text.
    void drawMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                       bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                       const juce::String& shortcutKeyText, const juce::Drawable* icon,
                       const juce::Colour* textColour);
    static juce::CaretComponent* createWhiteCaret (juce::Component* keyFocusOwner);
    static juce::Font getEmbeddedLabelFont (juce::Label&);
    static void drawTextOnlyButton (juce::Graphics&, Button&);

    // The layout of a slider without a text box, and of a linear one: an 8-pixel gap between the
    // slider and its box on the box's side.
    static juce::Slider::SliderLayout getPlainSliderLayout (juce::Slider&);

    // Linear sliders, drawn alike by both look-and-feels: a recessed track with marker lines across
    // it, a glossy fill clipped to the part the style lights, and a rounded thumb.
    void drawLinearSliderWithMarkers (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                      float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                      juce::Slider&);
    static void drawLinearSliderTrack (juce::Graphics&, int x, int y, int width, int height, juce::Slider&);
    int getLinearSliderThumbRadius (juce::Slider&);

    // Where the two look-and-feels' fills differ: the vocal one clips its fill and shades its track
    // with corners this much tighter, and fills style 2 from the exact middle of the track with no
    // dead zone around the middle of the range.
    struct LinearFillShape
    {
        float innerCornerInset = 0.0f;
        bool exactCentre = false;
    };

    void drawLinearSliderFillAndThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                       juce::Slider&, LinearFillShape);

    // A slider's value box: a framework label, editable on a single click when the slider's box is.
    static Label* createSliderValueBox (juce::Slider&);

    // True while the slider's value box is typed into or holds the keyboard focus; knobs then show no
    // hover veil.
    static bool isValueBoxInUse (juce::Slider&);

private:
    juce::String currentTheme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};

} // namespace Tessark
