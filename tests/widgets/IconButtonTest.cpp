/*
 * Tests how IconButton picks its icon colour and how it paints its icon. A parameterised table
 * combines which colour ids are set on the button, the toggle state, enabled state, toggle mode
 * and pointer (away, hovering, or pressed through a Stage) and checks getIconColour. Cases with no
 * applicable colour set expect red, and the look-and-feel's colours are not consulted. The
 * painting tests snapshot the button and read its most opaque pixel as the icon's ink, the
 * horizontal extent of painted pixels, or the centre fill.
 */
#include "Stage.h"
#include "support/TestSupport.h"

#include "framework/resources/BusResources.h"
#include "framework/widgets/IconButton.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"

namespace
{
using Tessark::IconButton;

// Eight distinct greys, so a failure shows which rule supplied the colour.
const juce::Colour off{0xff101010u}, over{0xff202020u}, down{0xff303030u}, disabled{0xff404040u},
    on{0xff505050u}, onOver{0xff606060u}, onDown{0xff707070u}, onDisabled{0xff808080u};

enum class Pointer
{
    away,
    over,
    pressed
};

// colours lists the ids set on the button, and toggleMode is the Button toggle mode.
struct ColourCase
{
    const char* what;
    std::vector<std::pair<int, juce::Colour>> colours;
    bool toggled, enabled;
    Pointer pointer;
    int toggleMode;
    juce::Colour expected;
};

class IconColours : public testing::TestWithParam<ColourCase>
{
};

TEST_P (IconColours, TheFirstRuleWhoseColoursAreSetOnTheButtonWins)
{
    REQUIRE_DISPLAY();
    const auto& c = GetParam();
    Tessark::MevoLookAndFeel lf;
    IconButton button;
    button.setSize (24, 24);
    // Mode before state, as in the button tests: setting mode 1 resets the state.
    button.setToggleMode (c.toggleMode);
    button.setToggleState (c.toggled, juce::dontSendNotification);
    button.setEnabled (c.enabled);

    for (const auto& [id, colour] : c.colours)
        button.setColour (id, colour);

    TarvoGallery::Stage stage (button, lf);

    // A press flips a latching (mode 2) button: set the state to expect while it is held.
    if (c.pointer == Pointer::over)
        stage.move (stage.centre());
    else if (c.pointer == Pointer::pressed)
        stage.press (stage.centre());

    if (c.pointer == Pointer::pressed && c.toggleMode == 2)
        button.setToggleState (c.toggled, juce::dontSendNotification);

    // "a latching button skips the down colours" expects onOver while held on in mode 2, not
    // onDown.
    EXPECT_EQ (button.getIconColour(), c.expected) << c.what;

    if (c.pointer == Pointer::pressed)
        stage.release ({-100.0f, -100.0f});
}

// Every one of the eight colour ids, each set to its own grey.
const std::vector<std::pair<int, juce::Colour>> all{
    {IconButton::iconColourId, off},          {IconButton::iconOverColourId, over},
    {IconButton::iconDownColourId, down},     {IconButton::iconDisabledColourId, disabled},
    {IconButton::iconOnColourId, on},         {IconButton::iconOnOverColourId, onOver},
    {IconButton::iconOnDownColourId, onDown}, {IconButton::iconOnDisabledColourId, onDisabled},
};
// Only the off colour, which must then serve every state.
const std::vector<std::pair<int, juce::Colour>> offOnly{{IconButton::iconColourId, off}};
// Off and on only, so hover and press while on have to fall back.
const std::vector<std::pair<int, juce::Colour>> offAndOn{{IconButton::iconColourId, off},
                                                         {IconButton::iconOnColourId, on}};

// The last case is on and hovering with onOver unset, so it falls back to on. With no colours at
// all, red comes back even when toggled, disabled and pressed.
INSTANTIATE_TEST_SUITE_P (
    Table, IconColours,
    testing::Values (
        ColourCase{"nothing set is red", {}, false, true, Pointer::away, 0, juce::Colours::red},
        ColourCase{
            "nothing set is red when toggled", {}, true, false, Pointer::pressed, 0, juce::Colours::red},
        ColourCase{"normal", all, false, true, Pointer::away, 0, off},
        ColourCase{"over", all, false, true, Pointer::over, 0, over},
        ColourCase{"down", all, false, true, Pointer::pressed, 0, down},
        ColourCase{"disabled", all, false, false, Pointer::away, 0, disabled},
        ColourCase{"on", all, true, true, Pointer::away, 0, on},
        ColourCase{"on and over", all, true, true, Pointer::over, 0, onOver},
        ColourCase{"on and down", all, true, true, Pointer::pressed, 0, onDown},
        ColourCase{"on and disabled", all, true, false, Pointer::away, 0, onDisabled},
        ColourCase{"a latching button skips the down colours", all, true, true, Pointer::pressed, 2, onOver},
        ColourCase{"only the off colour serves when on", offOnly, true, true, Pointer::away, 0, off},
        ColourCase{"only the off colour serves when over", offOnly, false, true, Pointer::over, 0, off},
        ColourCase{"only the off colour serves when down", offOnly, true, true, Pointer::pressed, 0, off},
        ColourCase{"only the off colour serves when disabled", offOnly, true, false, Pointer::away, 0, off},
        ColourCase{"toggled falls back past unset rules", offAndOn, true, true, Pointer::over, 0, on}));

TEST (IconColoursSource, TheLookAndFeelIsNeverAsked)
{
    Tessark::MevoLookAndFeel lf;
    lf.setColour (IconButton::iconColourId, juce::Colours::blue);
    IconButton button;
    button.setLookAndFeel (&lf);
    // Blue is set on the look-and-feel, yet the button still reports red.
    EXPECT_EQ (button.getIconColour(), juce::Colours::red);
    button.setLookAndFeel (nullptr);
}

//==============================================================================
// The colour of the most opaque pixel: the inside of the icon's outline.
juce::Colour iconInk (const juce::Image& image)
{
    // A default juce::Colour is fully transparent, so an image with no painted pixel returns alpha
    // 0.
    juce::Colour best;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);

    return best;
}

TEST (IconPainting, TheIconIsFilledInItsColourDimmedToGreyWhenDisabled)
{
    Tessark::MevoLookAndFeel lf;
    IconButton button;
    button.setLookAndFeel (&lf);
    button.setIcon (Tessark::BusResources::inIcon());
    button.setSize (36, 36);
    // ASSERT stops before the colour checks if the icon resource did not load.
    ASSERT_FALSE (button.getIcon().isEmpty());

    EXPECT_EQ (iconInk (button.createComponentSnapshot (button.getLocalBounds())), juce::Colours::red);

    button.setColour (IconButton::iconColourId, Tessark::Palette::green);
    EXPECT_EQ (iconInk (button.createComponentSnapshot (button.getLocalBounds())), Tessark::Palette::green);

    button.setEnabled (false);
    const auto grey = iconInk (button.createComponentSnapshot (button.getLocalBounds()));
    // Disabled drawing uses the look-and-feel's disabled colour for green, and the three equal
    // channels below show that it is grey.
    EXPECT_EQ (grey, Tessark::LookAndFeel::getDisabledColour (Tessark::Palette::green));
    EXPECT_EQ (grey.getRed(), grey.getGreen());
    EXPECT_EQ (grey.getGreen(), grey.getBlue());
    button.setLookAndFeel (nullptr);
}

TEST (IconPainting, TheIconIsScaledIntoTheButtonKeepingItsProportions)
{
    Tessark::MevoLookAndFeel lf;
    IconButton button;
    button.setLookAndFeel (&lf);
    button.setIcon (Tessark::BusResources::inIcon());
    button.setColour (IconButton::iconColourId, juce::Colours::white);
    // The icon is square, so in a 60 x 20 button its height of 20 limits it to about 20 columns,
    // centred near column 30.
    button.setSize (60, 20);

    const auto image = button.createComponentSnapshot (button.getLocalBounds());
    // Starting left at the width and right at -1 means that if no pixel is painted, right stays
    // below left and the ASSERT fails.
    int left = image.getWidth(), right = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                left = std::min (left, x), right = std::max (right, x);

    ASSERT_GE (right, left);
    // 21 allows one extra column of antialiasing at an edge.
    EXPECT_LE (right - left + 1, 21) << "a square icon in a 60 x 20 button is at most 20 wide";
    EXPECT_NEAR ((left + right) * 0.5, 30.0, 2.0) << "and centred";
    button.setLookAndFeel (nullptr);
}

TEST (IconPainting, WithoutAnIconOnlyTheOpaqueFillIsPainted)
{
    Tessark::MevoLookAndFeel lf;
    IconButton button;
    button.setLookAndFeel (&lf);
    button.setSize (20, 20);
    // Twelve bytes of text that do not form an image, given as data and size.
    button.setIcon ({"not an image", 12}); // bytes that make no drawable leave the icon empty
    EXPECT_TRUE (button.getIcon().isEmpty());

    const auto clear = button.createComponentSnapshot (button.getLocalBounds());
    // Alpha 0 at the most opaque pixel means nothing was painted.
    EXPECT_EQ (iconInk (clear).getAlpha(), 0);

    button.setOpaque (true);
    const auto filled = button.createComponentSnapshot (button.getLocalBounds());
    // Once opaque, the centre pixel is the theme's defaultFill colour.
    EXPECT_EQ (filled.getPixelAt (10, 10),
               lf.getThemeColour (juce::LookAndFeel_V4::ColourScheme::defaultFill));
    button.setLookAndFeel (nullptr);
}
} // namespace
