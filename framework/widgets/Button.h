#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

// A push or toggle button drawn entirely by the look-and-feel.
class Button : public juce::Button
{
public:
    enum ColourIds
    {
        buttonOnColourId = 0xa100000,
        buttonColourId = 0xa100001,
        textColourOnId = 0xa100002,
        textColourOffId = 0xa100003
    };

    // The drawing interface that Tessark::LookAndFeel implements; the button's style picks one.
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;
        virtual void drawStandardButton (juce::Graphics&, Button&) = 0;
        virtual void drawAlternateButton (juce::Graphics&, Button&) = 0;
        virtual void drawTextButton (juce::Graphics&, Button&) = 0;
        virtual juce::Font getButtonFont (Button&) = 0;
    };

    // How a press works: 0 JUCE's click, 1 on only while held, 2 latching, but a press of
    // springBackMs or longer springs back on release.
    enum ToggleMode
    {
        clickMode = 0,
        momentaryMode = 1,
        latchingMode = 2
    };

    static constexpr int springBackMs = 250;

    Button();

    // 0 standard, 1 alternate, 2 text.
    void setStyle (int newStyle);
    int getStyle() const noexcept { return style; }

    void setToggleMode (int mode);
    int getToggleMode() const noexcept { return toggleMode; }

    void enablementChanged() override;
    void colourChanged() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    int style = 0;
    int toggleMode = clickMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Button)
};

} // namespace Tessark
