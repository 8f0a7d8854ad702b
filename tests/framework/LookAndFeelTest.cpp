/*
 * Tests the look-and-feel base: theme switching through a stub that offers two themes and counts
 * changes, the rules for the button font and for disabled colours, and the static bezel, shading
 * and gloss painters. The painters draw into a cleared ARGB image made by render, so any pixel
 * they leave alone has alpha 0. Each painter test then reads a few pixels to check where the
 * light, dark and clear areas fall.
 */
#include "framework/lookandfeel/LookAndFeel.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/resources/Resources.h"

#include <gtest/gtest.h>

namespace
{
struct Themed : Tessark::LookAndFeel
{
    juce::String getName() const override { return "Themed"; }
    juce::StringArray getThemeNames() const override { return { "Modern", "Vintage" }; }
    void drawBackground (juce::Graphics&, juce::Rectangle<int>, bool) override {}
    // Counts themeChanged calls, which only accepted switches should cause.
    void themeChanged() override { ++changes; }
    void drawStandardButton (juce::Graphics&, Tessark::Button&) override {}
    void drawAlternateButton (juce::Graphics&, Tessark::Button&) override {}
    void drawTextButton (juce::Graphics&, Tessark::Button&) override {}
    int changes = 0;
};

juce::Image render (std::function<void (juce::Graphics&)> draw, int width = 100, int height = 100)
{
    // A cleared software image starts fully transparent, which lets the tests tell untouched
    // pixels by an alpha of 0.
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    draw (g);
    return image;
}
} // namespace

TEST (LookAndFeelBase, SwitchesOnlyToAnotherListedTheme)
{
    Themed lf;
    EXPECT_TRUE (lf.getCurrentTheme().isEmpty());

    EXPECT_TRUE (lf.setTheme ("Vintage"));
    EXPECT_EQ (lf.getCurrentTheme(), "Vintage");
    EXPECT_EQ (lf.changes, 1);

    // A refusal returns false and does not call themeChanged, so the counter stays at 1 through
    // all four refusals.
    EXPECT_FALSE (lf.setTheme ("Vintage")); // already current
    EXPECT_FALSE (lf.setTheme ("vintage")); // case matters
    EXPECT_FALSE (lf.setTheme ("Sepia"));
    EXPECT_FALSE (lf.setTheme (""));
    EXPECT_EQ (lf.changes, 1);

    EXPECT_TRUE (lf.setTheme ("Modern"));
    EXPECT_EQ (lf.changes, 2);
}

TEST (LookAndFeelBase, ALookAndFeelWithoutThemesRefusesEveryName)
{
    Tessark::MevoLookAndFeel lf;
    EXPECT_FALSE (lf.setTheme ("Modern"));
    EXPECT_FALSE (lf.setTheme ("Vintage"));
    EXPECT_TRUE (lf.getCurrentTheme().isEmpty());
    EXPECT_TRUE (lf.editorTransform.isIdentity());
}

TEST (LookAndFeelBase, ButtonFontIsMetropolisRegularAtSixTenthsOfTheHeight)
{
    Themed lf;
    Tessark::Button button;
    button.setSize (80, 30);

    // A 30 px high button times six tenths gives the 18 checked below.
    const auto font = lf.getButtonFont (button);
    EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
    EXPECT_EQ (font.getTypefaceName(), "Metropolis");
    EXPECT_EQ (font.getTypefaceStyle(), "Regular");
}

TEST (LookAndFeelBase, DisabledColoursAreGreyAtAQuarterOfTheBrightness)
{
    // Greying drops the saturation to 0 and multiplies the brightness by 0.25, while the alpha
    // stays as it was.
    const auto disabled = Tessark::LookAndFeel::getDisabledColour (juce::Colour (0xff78a518));
    EXPECT_FLOAT_EQ (disabled.getSaturation(), 0.0f);
    EXPECT_NEAR (disabled.getBrightness(), juce::Colour (0xff78a518).getBrightness() * 0.25f, 0.01f);
    EXPECT_EQ (disabled.getAlpha(), 0xff);
}

TEST (LookAndFeelBase, BezelFaceIsScaledAboutTheCentreOfTheArea)
{
    // Width 100, bezel 2: the face spans 0.98 of the width, centred, so 1 px of rim shows each side.
    const auto image = render ([] (juce::Graphics& g)
                               {
                                   Tessark::LookAndFeel::fillBezelledRoundedRectangle (
                                       g, juce::Colours::white, false, false, false, false, { 0.0f, 0.0f, 100.0f, 50.0f },
                                       0.0f, 2.0f);
                               });

    // Columns 1 and 98 lie inside the 98 px face that starts at x = 1, while rows 0 and 49 fall on
    // the rims.
    EXPECT_EQ (image.getPixelAt (50, 25), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (1, 25), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (98, 25), juce::Colours::white);
    EXPECT_NE (image.getPixelAt (50, 0), juce::Colours::white); // dark rim on top
    EXPECT_GT (image.getPixelAt (50, 0).getAlpha(), 0x60);
    EXPECT_NE (image.getPixelAt (50, 49), juce::Colours::white); // light rim at the bottom
}

TEST (LookAndFeelBase, RaisedBezelHasTheLightRimOnTop)
{
    const auto image = render ([] (juce::Graphics& g)
                               {
                                   // A transparent face leaves only the rims, so the top and
                                   // bottom pixels show the rim colours alone.
                                   Tessark::LookAndFeel::fillRaisedBezelledRoundedRectangle (
                                       g, juce::Colours::transparentBlack, true, true, true, true,
                                       { 0.0f, 0.0f, 100.0f, 50.0f }, 0.0f, 4.0f);
                               });

    const auto top = image.getPixelAt (50, 0), bottom = image.getPixelAt (50, 49);
    EXPECT_GT (top.getBrightness(), bottom.getBrightness());
    EXPECT_LT (top.getAlpha(), bottom.getAlpha()); // 0x25 white over 0x75 black
}

TEST (LookAndFeelBase, ShadingWhoseInsetEatsTheAreaDrawsNothing)
{
    const auto image = render ([] (juce::Graphics& g)
                               {
                                   // An inset of 10 on a 20 px high rectangle, or on a 20 px
                                   // ellipse, leaves no area, so not a single pixel may be drawn.
                                   Tessark::LookAndFeel::drawShadedRoundedRectangle (
                                       g, true, true, true, true, false, { 10.0f, 10.0f, 80.0f, 20.0f }, 4.0f, 10.0f);
                                   Tessark::LookAndFeel::drawShadedEllipse (g, true, { 10.0f, 60.0f, 20.0f, 20.0f }, 10.0f);
                               });

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (LookAndFeelBase, ShadingIsLightOnTopDarkBelowAndClearBetween)
{
    const auto image = render ([] (juce::Graphics& g)
                               {
                                   // Shading 10 px deep with no inset over the whole image: light
                                   // at the top edge, dark at the bottom edge, and nothing at y =
                                   // 40.
                                   Tessark::LookAndFeel::drawShadedRoundedRectangle (
                                       g, false, false, false, false, false, { 0.0f, 0.0f, 100.0f, 100.0f }, 10.0f, 0.0f);
                               });

    EXPECT_GT (image.getPixelAt (50, 0).getBrightness(), 0.5f);
    EXPECT_EQ (image.getPixelAt (50, 40).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (50, 99).getAlpha(), 0x30);
    EXPECT_LT (image.getPixelAt (50, 99).getBrightness(), 0.1f);
}

TEST (LookAndFeelBase, GlossHasItsLightBandAcrossTheShorterSide)
{
    const auto colour = juce::Colour (0xff404040);
    const auto image = render ([colour] (juce::Graphics& g)
                               { Tessark::LookAndFeel::fillGlossyRoundedRectangle (g, { 0.0f, 0.0f, 100.0f, 20.0f }, colour, 0.0f); });

    // In a 100 by 20 rectangle the middle row is brighter than the top edge, and equal colours at
    // x = 5 and x = 95 show that the shading changes only across the 20 px height.
    EXPECT_GT (image.getPixelAt (50, 10).getBrightness(), image.getPixelAt (50, 0).getBrightness());
    EXPECT_EQ (image.getPixelAt (5, 10), image.getPixelAt (95, 10)); // no change along the long side
}
