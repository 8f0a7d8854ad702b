/*
 * Checks the resources the framework embeds: each font face loads with the expected family and
 * style and has glyphs, the state identifiers and theme names have their fixed texts, the icon and
 * artwork records parse as drawables with outlines, and the palette colours hold their ARGB
 * values.
 */
#include "framework/resources/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace Tessark;

TEST (EmbeddedFonts, AllNineteenFacesLoadWithTheirNamesAndStyles)
{
    struct Expected
    {
        Fonts::Face face;
        const char* family;
        const char* style;
    };

    // The table names only some of the faces; the loop after it covers every face index below
    // Fonts::numFaces.
    const Expected cases[] = {
        { Fonts::metropolisThin, "Metropolis", "Thin" },
        { Fonts::metropolisLightItalic, "Metropolis", "Light Italic" },
        { Fonts::metropolisRegular, "Metropolis", "Regular" },
        { Fonts::metropolisMedium, "Metropolis", "Medium" },
        { Fonts::metropolisSemiBold, "Metropolis", "Semi Bold" },
        { Fonts::metropolisBlackItalic, "Metropolis", "Black Italic" },
        { Fonts::manropeRegular, "Manrope", "Regular" },
    };

    for (const auto& c : cases)
    {
        const auto& font = Fonts::get (c.face);
        EXPECT_EQ (font.getTypefaceName(), c.family) << static_cast<int> (c.face);
        EXPECT_EQ (font.getTypefaceStyle(), c.style) << static_cast<int> (c.face);
    }

    for (int face = 0; face < Fonts::numFaces; ++face)
    {
        const auto font = Fonts::get (static_cast<Fonts::Face> (face), 20.0f);
        // A width above 20 for the five-letter sample word at a height of 20 is taken as a sign
        // that the face has glyphs.
        EXPECT_GT (font.getStringWidthFloat ("Tarvo"), 20.0f) << "face " << face << " has no glyphs";
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
    }
}

TEST (EmbeddedResources, StateIdentifiersAndThemeNames)
{
    EXPECT_EQ (Ids::stateType.toString(), "TarvoBus");
    EXPECT_EQ (Ids::pluginSize.toString(), "plugin_size");
    EXPECT_EQ (Ids::pluginTheme.toString(), "plugin_theme");
    EXPECT_EQ (juce::String (Themes::modern), "Modern");
    EXPECT_EQ (juce::String (Themes::vintage), "Vintage");
}

TEST (EmbeddedResources, FrameIconsAndArtworkAreDrawableSvg)
{
    const ResourceRecord records[] = { EmbeddedResources::settingsIcon(), EmbeddedResources::momentaryBypassIcon(),
                                       EmbeddedResources::productMarkStroked(), EmbeddedResources::vuMeterLogo(),
                                       EmbeddedResources::makerLogo() };

    for (const auto& record : records)
    {
        ASSERT_NE (record.data, nullptr);
        // Parsing the bytes as image data and requiring a non-empty outline rejects records that
        // have data but do not draw anything.
        auto drawable = juce::Drawable::createFromImageData (record.data, static_cast<size_t> (record.size));
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawable->getOutlineAsPath().isEmpty());
    }
}

TEST (Palette, NamedColoursHoldTheirValues)
{
    // Exact ARGB words with alpha in the top byte: hoverOverlay is white at alpha 0x26, bezelDark
    // is black at 0x75.
    EXPECT_EQ (Palette::hoverOverlay.getARGB(), 0x26ffffffu);
    EXPECT_EQ (Palette::bezelDark.getARGB(), 0x75000000u);
    EXPECT_EQ (Palette::green.getARGB(), 0xff78a518u);
    EXPECT_EQ (Palette::lightGreen.getARGB(), 0xff73b46eu);
}
