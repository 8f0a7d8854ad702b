/*
 * Checks the look-and-feel's two themes, its background and its drawing of labels, combo boxes,
 * keys, round buttons and knobs. Each check paints into a cleared software image and then reads
 * pixels, colour ids or layout rectangles. paintWith attaches the look-and-feel for one paint
 * only, and background calls drawBackground on its own. Two tables give every colour id and scheme
 * slot the themes set, with the value each theme expects. Most tests build a fresh look-and-feel,
 * switch theme with setTheme and compare against those tables, a stock LookAndFeel_V4 or positions
 * worked out from the control's size.
 */
#include "ControlSheet.h"
#include "support/TestSupport.h"

#include "framework/widgets/Button.h"
#include "framework/widgets/ComboBox.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Slider.h"
#include "framework/resources/Resources.h"
#include "vocal/SornLookAndFeel.h"

#include "VocalData.h"

#include <map>

namespace
{
using Scheme = juce::LookAndFeel_V4::ColourScheme;
using Tessark::SornLookAndFeel;

// The true argument clears the image to transparent black, so any pixel nothing painted keeps
// alpha 0, which several tests check. The software type lets getPixelAt read the pixels directly.
juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// The component drawn by the look-and-feel on its own, onto a transparent picture.
juce::Image paintWith (SornLookAndFeel& lf, juce::Component& c)
{
    // The look-and-feel stays attached only for this paint and is detached again before returning,
    // so the component keeps no pointer to lf once the picture is taken.
    c.setLookAndFeel (&lf);
    // A component sized 0 x 0, as in the too-small test, still gets a 1 x 1 image to paint into.
    auto image = blankImage (std::max (1, c.getWidth()), std::max (1, c.getHeight()));
    {
        // The inner scope destroys the Graphics before the image is returned, so all drawing has
        // finished by then.
        juce::Graphics g (image);
        // The true argument ignores the component's alpha level, so children such as a combo box's
        // label or a slider's text box are painted at full opacity with it.
        c.paintEntireComponent (g, true);
    }
    c.setLookAndFeel (nullptr);
    return image;
}

// The image may be larger than area, as in the flipped test (120 x 80 around a 100 x 50 area at
// 10, 20), so the pixels outside area can be checked for transparency.
juce::Image background (SornLookAndFeel& lf, juce::Rectangle<int> area, bool flip, int width, int height)
{
    auto image = blankImage (width, height);
    juce::Graphics g (image);
    lf.drawBackground (g, area, flip);
    return image;
}

using TestSupport::hex;

// Every colour id that the themes set, in the order they set them, with its value in each theme.
struct ThemedColour
{
    // Printed with a failure to name the colour.
    const char* what;
    // Passed to findColour; it is also printed as a hex colour on failure.
    int id;
    // The expected ARGB values under "Modern" and under "Vintage".
    juce::uint32 modern, vintage;
};

// The tests walk the whole table, so an id added here needs both its Modern and Vintage values.
const ThemedColour themedColours[] = {
    {"framework id 0", 0xa000000, 0xff000000, 0xff000000},
    {"framework id 1", 0xa000001, 0xffffffff, 0xffffffff},
    {"framework id 2", 0xa000002, 0xffffffff, 0xffffffff},
    {"key face, off", 0xa100001, 0xff323133, 0xff000000},
    {"key face, on", 0xa100000, 0xff78a518, 0xff73b46e},
    {"key text, off", 0xa100003, 0xff888888, 0xff323133},
    {"key text, on", 0xa100002, 0xff000000, 0xff000000},
    {"framework id 0xa500000", 0xa500000, 0xff78a518, 0xff73b46e},
    {"framework id 0xa500001", 0xa500001, 0xffdedede, 0xffdedede},
    {"meter background", 0xa300000, 0xff000000, 0xff000000},
    {"meter markers at half alpha", 0xa300001, 0x7fdedede, 0x7fdedede},
    {"meter bar", 0xa300002, 0xff78a518, 0xff73b46e},
    {"meter thumb", 0xa400000, 0xffdedede, 0xffdedede},
    {"render view background", 0xa800000, 0xff000000, 0xff000000},
    {"ruler background", 0xa700000, 0xff000000, 0xff000000},
    {"ruler markers", 0xa700001, 0xffdedede, 0xff73b46e},
    {"slider background", 0x1001200, 0xff000000, 0xff000000},
    {"slider track", 0x1001310, 0xff78a518, 0xff73b46e},
    {"slider thumb", 0x1001300, 0xffdedede, 0xffdedede},
    {"rotary fill", 0x1001311, 0xff78a518, 0xff73b46e},
    {"rotary outline", 0x1001312, 0xff323133, 0xff323133},
    {"slider text box outline", 0x1001700, 0x00000000, 0x00000000},
    {"drawable button background", 0x1004011, 0x00000000, 0x00000000},
    {"drawable button background, on", 0x1004012, 0x00000000, 0x00000000},
    {"label background", 0x1000280, 0xff000000, 0xff000000},
    {"label background while editing", 0x1000283, 0xff000000, 0xff000000},
    {"label text", 0x1000281, 0xff9e9e9e, 0xffdedede},
    {"text highlight", 0x1000202, 0x3fffffff, 0x3fffffff},
    {"combo box background", 0x1000b00, 0xff000000, 0xff000000},
    {"combo box button", 0x1000d00, 0xff323133, 0xff323133},
    {"combo box arrow", 0x1000e00, 0xffdedede, 0xffdedede},
    {"combo box text", 0x1000a00, 0xffdedede, 0xffdedede},
    {"menu background", 0x1000700, 0xffffffff, 0xffffffff},
    {"menu highlight", 0x1000900, 0xff888888, 0xff888888},
    {"menu text", 0x1000600, 0xff171618, 0xff171618},
    {"menu header text", 0x1000601, 0xff888888, 0xff888888},
    {"bubble background", 0x1000af0, 0xffffffff, 0xffffffff},
    {"bubble outline", 0x1000af1, 0x00000000, 0x00000000},
    {"tooltip background", 0x1001b00, 0xffffffff, 0xffffffff},
    {"tooltip text", 0x1001c00, 0xff000000, 0xff000000},
    {"tooltip outline", 0x1001c10, 0x00000000, 0x00000000},
};

// The scheme's four entries that the themes change.
struct ThemedSlot
{
    const char* what;
    // The ColourScheme entry that getThemeColour reads back.
    Scheme::UIColour slot;
    juce::uint32 modern, vintage;
};

// Default fill is black in both themes; the other three slots differ between them.
const ThemedSlot themedSlots[] = {
    {"window background", Scheme::windowBackground, 0xff171618, 0xffccccb2},
    {"widget background", Scheme::widgetBackground, 0xff323133, 0xff9a9a78},
    {"default text", Scheme::defaultText, 0xff888888, 0xff171618},
    {"default fill", Scheme::defaultFill, 0xff000000, 0xff000000},
};

//==============================================================================
TEST (SornThemes, ANewLookAndFeelIsModernAndListsModernBeforeVintage)
{
    // A default-constructed look-and-feel, with no setTheme call, must already be on "Modern".
    SornLookAndFeel lf;
    EXPECT_EQ (lf.getName(), "Sorn");
    EXPECT_EQ (lf.getCurrentTheme(), "Modern");
    EXPECT_EQ (lf.getThemeNames(), juce::StringArray ("Modern", "Vintage"));
}

TEST (SornThemes, EachThemeHasItsOwnPalette)
{
    SornLookAndFeel lf;

    // Vintage comes first, so the Modern pass also proves that switching back reapplies every
    // Modern value, not only the constructor's.
    for (const auto* theme : {"Vintage", "Modern"})
    {
        // Comparing as String checks the text; comparing the two const char* pointers would
        // compare addresses.
        const bool vintage = juce::String (theme) == "Vintage";
        // ASSERT ends the test if the name is refused, because every palette check below would
        // then be reading the wrong theme.
        ASSERT_TRUE (lf.setTheme (theme));

        // Both sides go through hex, so a mismatch prints two readable ARGB values instead of two
        // Colour objects.
        for (const auto& c : themedColours)
            EXPECT_EQ (hex (lf.findColour (c.id)), hex (juce::Colour (vintage ? c.vintage : c.modern)))
                << c.what << " (" << hex (juce::Colour ((juce::uint32) c.id)) << ") in " << theme;

        // The scheme slots are checked too, because the themes change the scheme itself as well as
        // the listed ids.
        for (const auto& c : themedSlots)
            EXPECT_EQ (hex (lf.getThemeColour (c.slot)), hex (juce::Colour (vintage ? c.vintage : c.modern)))
                << c.what << " in " << theme;
    }
}

TEST (SornThemes, SwitchingToVintageAndBackRestoresEveryModernColour)
{
    // One instance is only constructed and the other makes the round trip. Any value left behind
    // by Vintage shows as a difference between them.
    SornLookAndFeel fresh, switched;
    ASSERT_TRUE (switched.setTheme ("Vintage"));
    ASSERT_TRUE (switched.setTheme ("Modern"));

    for (const auto& c : themedColours)
        EXPECT_EQ (hex (switched.findColour (c.id)), hex (fresh.findColour (c.id))) << c.what;

    for (const auto& c : themedSlots)
        EXPECT_EQ (hex (switched.getThemeColour (c.slot)), hex (fresh.getThemeColour (c.slot))) << c.what;
}

TEST (SornThemes, ColoursThatNoThemeSetsKeepJucesOwnValues)
{
    // The themes change the scheme in place and set their own ids; JUCE's ids that follow the
    // scheme are not rebuilt from it.
    juce::LookAndFeel_V4 juce4;
    SornLookAndFeel lf;

    for (const auto* theme : {"Modern", "Vintage"})
    {
        // The result is not checked here; the previous test covers whether the name is accepted.
        lf.setTheme (theme);

        // These ids are not in the themed table. In both themes they must equal the stock V4
        // values, unaffected by the changed scheme.
        for (const int id : {(int) juce::TextEditor::highlightedTextColourId,
                             (int) juce::ResizableWindow::backgroundColourId,
                             (int) juce::TextButton::buttonColourId, (int) juce::ListBox::backgroundColourId})
            EXPECT_EQ (hex (lf.findColour (id)), hex (juce4.findColour (id)))
                << "colour id " << hex (juce::Colour ((juce::uint32) id)) << " in " << theme;
    }
}

TEST (SornThemes, OnlyAnotherListedThemeNameIsTaken)
{
    SornLookAndFeel lf;
    // The background is recorded before any refused name is tried, so the check after the loop
    // shows that nothing changed the drawing.
    const auto modernBackground = background (lf, {0, 0, 12, 12}, false, 12, 12);

    // The names include the current theme itself, the wrong case, a trailing space, an unknown
    // name and an empty string. Each is refused and the theme stays "Modern".
    for (const auto* name : {"Modern", "vintage", "VINTAGE", "Vintage ", "Sepia", ""})
    {
        EXPECT_FALSE (lf.setTheme (name)) << "'" << name << "'";
        EXPECT_EQ (lf.getCurrentTheme(), "Modern");
    }

    // This is the Modern label text value from the table, so the palette was not touched either.
    EXPECT_EQ (hex (lf.findColour (juce::Label::textColourId)), "0xff9e9e9e");
    const auto after = background (lf, {0, 0, 12, 12}, false, 12, 12);

    // Every pixel of the 12 x 12 background must match, since a refused name must not change the
    // drawing.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ (after.getPixelAt (x, y), modernBackground.getPixelAt (x, y)) << x << ", " << y;

    EXPECT_TRUE (lf.setTheme ("Vintage"));
    // The match is case-sensitive whichever theme is current, so "modern" is refused from Vintage
    // as well.
    EXPECT_FALSE (lf.setTheme ("modern"));
    EXPECT_EQ (lf.getCurrentTheme(), "Vintage");
    EXPECT_EQ (hex (lf.findColour (juce::Label::textColourId)), "0xffdedede");
}

//==============================================================================
TEST (SornBackground, ModernIsAFiveByFiveTileOfTwoPixelChecks)
{
    // Within a tile the checks are 2, 2 and 1 px; the tiles repeat every 5 px.
    SornLookAndFeel lf;
    // A 20 x 10 area holds four tiles across and two down.
    const auto image = background (lf, {0, 0, 20, 10}, false, 20, 10);
    const juce::Colour first (0xff0f0e10), second (0xff212022);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
        {
            // Each axis maps its position in the tile to check index 0, 1 or 2 (columns 0-1, 2-3,
            // 4), and an even sum of the two indices selects the first colour. For x = 7, y = 3: 7
            // % 5 / 2 = 1 and 3 % 5 / 2 = 1, sum 2, first colour. For x = 2, y = 0: 1 + 0 = 1,
            // second colour.
            const bool isFirst = ((x % 5) / 2 + (y % 5) / 2) % 2 == 0;
            ASSERT_EQ (hex (image.getPixelAt (x, y)), hex (isFirst ? first : second)) << x << ", " << y;
        }
}

// The number of panel pixels after which a row of the background repeats.
int period (const juce::Image& image, int y)
{
    // Shifts are tried from 2 up to below half the width, so an 80 px row tries 2 to 39. The
    // smallest shift that works wins, and 0 means no repeat was found.
    for (int p = 2; p < image.getWidth() / 2; ++p)
    {
        bool repeats = true;

        // Each pixel is compared with the one p to the right until the first mismatch.
        for (int x = 0; x + p < image.getWidth() && repeats; ++x)
        {
            const auto a = image.getPixelAt (x, y), b = image.getPixelAt (x + p, y);
            // Only red and blue are compared, allowing a difference of 1 for rounding when the
            // tile is drawn at a fractional scale.
            repeats = std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getBlue() - b.getBlue()) <= 1;
        }

        if (repeats)
            return p;
    }

    return 0;
}

TEST (SornBackground, BelowEightyPercentTheChecksStayAtHalfTheirSizeOnScreen)
{
    // From 0.8 up the 5 px tile scales with the editor. Below, it is drawn at 2.5 screen px: at 0.75
    // three tiles take 10 panel px, at 0.5 one takes 5, at 0.25 one takes 10.
    const std::pair<float, int> cases[] = {{1.5f, 5},   {1.0f, 5}, {0.8f, 5},
                                           {0.75f, 10}, {0.5f, 5}, {0.25f, 10}};

    // A fresh look-and-feel per case keeps each scale independent of the last.
    for (const auto& [scale, expected] : cases)
    {
        SornLookAndFeel lf;
        // editorTransform is public, and drawBackground reads it to size the checks. Only a
        // uniform scale is used here.
        lf.editorTransform = juce::AffineTransform::scale (scale);
        // The 80 px row is long enough for several repeats, even when one repeat spans 10 px.
        const auto image = background (lf, {0, 0, 80, 12}, false, 80, 12);
        // Row 6 is the middle of the 12-row image. Worked example: at 0.75 a tile is 2.5 / 0.75 =
        // 3.33 panel px, so the first whole-pixel repeat is three tiles, 10 px. At 0.25 one tile
        // is 2.5 / 0.25 = 10 px.
        EXPECT_EQ (period (image, 6), expected) << "editor at " << scale;
    }
}

juce::Image vintagePicture()
{
    // This decodes the embedded PNG into an image; the bounds check in the next test fails if
    // decoding produced nothing.
    return juce::ImageFileFormat::loadFrom (Tessark::VocalData::vintageBackground_png,
                                            (size_t) Tessark::VocalData::vintageBackground_pngSize);
}

TEST (SornBackground, VintageShowsThePictureFromItsTopLeftCornerAtItsOwnSizeOrLarger)
{
    const auto picture = vintagePicture();
    // The pixel coordinates used below depend on this 1200 x 512 size.
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 1200, 512));

    SornLookAndFeel lf;
    lf.setTheme ("Vintage");

    // An area smaller than the picture shows its top-left part, unscaled.
    const auto small = background (lf, {0, 0, 600, 256}, false, 600, 256);

    // It samples a grid every 15 rows and 35 columns instead of every pixel.
    for (int y = 0; y < 256; y += 15)
        for (int x = 0; x < 600; x += 35)
            ASSERT_EQ (hex (small.getPixelAt (x, y)), hex (picture.getPixelAt (x, y))) << x << ", " << y;

    // Twice as wide: the picture doubles in both directions and loses its bottom half.
    const auto wide = background (lf, {0, 0, 2400, 512}, false, 2400, 512);

    // Width 2400 is twice the picture's 1200, so the scale is 2 and only the top 256 of the
    // picture's rows fit in 512. The loop stays 10 px inside the edges.
    for (int y = 10; y < 500; y += 40)
        for (int x = 10; x < 2400; x += 150)
        {
            // With a scale of 2, the output pixel (x, y) shows picture pixel (x / 2, y / 2).
            const auto expected = picture.getPixelAt (x / 2, y / 2);
            const auto actual = wide.getPixelAt (x, y);
            // A tolerance of 6 absorbs resampling. Blue is not compared.
            ASSERT_NEAR (actual.getRed(), expected.getRed(), 6) << x << ", " << y;
            ASSERT_NEAR (actual.getGreen(), expected.getGreen(), 6) << x << ", " << y;
        }

    // The picture's line 128 px down lands 256 px down, and nothing of its lower half shows.
    const auto lineRow = [] (const juce::Image& image, int x, int from, int to)
    {
        // The first darkest row wins, because ties do not replace it.
        int darkest = from;

        for (int y = from; y < to; ++y)
            if (image.getPixelAt (x, y).getBrightness() < image.getPixelAt (x, darkest).getBrightness())
                darkest = y;

        return darkest;
    };
    // Rows 110 to 146 of column 600 bracket the line at 128 px. The doubled search in the wide
    // image, rows 220 to 292 of column 1200, brackets 256.
    const int pictureLine = lineRow (picture, 600, 110, 146);
    // The dark line has to land at twice its row, within 1 px, which confirms the vertical scale
    // of 2 and the top anchoring.
    EXPECT_NEAR (lineRow (wide, 1200, 220, 292), 2 * pictureLine, 1);
}

TEST (SornBackground, AFlippedAreaAnchorsThePictureAtTheComponentsOrigin)
{
    const auto picture = vintagePicture();
    SornLookAndFeel lf;
    lf.setTheme ("Vintage");

    // Without the flag the picture starts at the area's corner; with it, the area's position is the
    // offset into the picture. Either way only (0, 0, area width, area height) is painted.
    const auto plain = background (lf, {10, 20, 100, 50}, false, 120, 80);
    // Unflipped, the picture starts at the area's corner (10, 20), so output (99, 49) shows
    // picture pixel (99 - 10, 49 - 20) = (89, 29).
    EXPECT_EQ (hex (plain.getPixelAt (10, 20)), hex (picture.getPixelAt (0, 0)));
    EXPECT_EQ (hex (plain.getPixelAt (99, 49)), hex (picture.getPixelAt (89, 29)));
    // Pixel (5, 5) lies before the area and (105, 30) lies past its right edge; both stay
    // transparent.
    EXPECT_EQ (plain.getPixelAt (5, 5).getAlpha(), 0);
    EXPECT_EQ (plain.getPixelAt (105, 30).getAlpha(), 0);

    // Flipped, only (0, 0, 100, 50) is painted, and output (x, y) shows picture pixel (x + 10, y +
    // 20). So (99, 49) shows (109, 69).
    const auto flipped = background (lf, {10, 20, 100, 50}, true, 120, 80);
    EXPECT_EQ (hex (flipped.getPixelAt (0, 0)), hex (picture.getPixelAt (10, 20)));
    EXPECT_EQ (hex (flipped.getPixelAt (99, 49)), hex (picture.getPixelAt (109, 69)));
    EXPECT_EQ (flipped.getPixelAt (105, 30).getAlpha(), 0);
}

//==============================================================================
TEST (SornGroup, ModernHasARimAndVintageIsAFlatPanel)
{
    // The text gives the group a caption, which lies outside the sampled pixels.
    juce::GroupComponent group ({}, "FILTERS");
    group.setSize (100, 60);
    SornLookAndFeel lf;

    // The same group is painted twice with a theme switch in between, so the only thing that
    // changes is the theme.
    const auto modern = paintWith (lf, group);
    lf.setTheme ("Vintage");
    const auto vintage = paintWith (lf, group);

    // The dark rim along the top edge in "Modern", the panel's own colour right to the edge in "Vintage".
    EXPECT_LT (modern.getPixelAt (50, 0).getBrightness(), 0.1f);
    // 0xff323133 is the Modern widget background from the slot table, and 0xff9a9a78 below is the
    // Vintage one.
    EXPECT_EQ (hex (modern.getPixelAt (50, 30)), "0xff323133");
    EXPECT_EQ (hex (vintage.getPixelAt (50, 0)), "0xff9a9a78");
    EXPECT_EQ (hex (vintage.getPixelAt (50, 59)), "0xff9a9a78");
    EXPECT_EQ (hex (vintage.getPixelAt (0, 30)), "0xff9a9a78");
}

//==============================================================================
// The bounds of the pure red ink in a picture. Premultiplied red over green counts the ink alike
// over transparency and over black, and ignores the grey shading.
juce::Rectangle<int> redInk (const juce::Image& image)
{
    // The bounds start empty, so a picture without red ink returns an empty rectangle, which
    // callers test with isEmpty.
    juce::Rectangle<int> ink;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // A premultiplied pixel scales each channel by alpha. Faint anti-aliased edges
            // therefore fall below the threshold, while opaque red counts the same over a
            // transparent or a black background.
            const auto p = image.getPixelAt (x, y).getPixelARGB(); // premultiplied

            // Grey has red close to green, so shading never passes the 60-step margin; only the
            // red text or arrow does.
            if (p.getRed() > p.getGreen() + 60)
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({x, y, 1, 1});
        }

    return ink;
}

TEST (SornLabels, TextInAWellKeepsClearOfTheRimAndSitsOnePixelLow)
{
    // 24 px high, so r = 12: in a well the text area is (5, 3, w - 10, 20), or (2, 3, w - 4, 20) when
    // centred; without a well, or as a slider's own text box, it is the whole label.
    struct Case
    {
        const char* what;
        juce::Justification justification;
        bool well, inSlider;
        juce::Point<int> offset; // of the text against the same label without a well
    };

    // Worked example with height 24 (r = 12): the well's text area (5, 3, 90, 20) centres
    // vertically at 13, against 12 for the whole label. So centred-left text moves by (5, 1),
    // right-aligned by (-5, 1) and top-left by (5, 3). Centred text has area (2, 3, 96, 20), whose
    // horizontal centre is still 50, giving (0, 1).
    const Case cases[] = {
        {"left", juce::Justification::centredLeft, true, false, {5, 1}},
        {"right", juce::Justification::centredRight, true, false, {-5, 1}},
        {"top left", juce::Justification::topLeft, true, false, {5, 3}},
        {"centred", juce::Justification::centred, true, false, {0, 1}},
        {"slider's text box", juce::Justification::centredLeft, true, true, {0, 0}},
        {"slider's text box, no well", juce::Justification::centredLeft, false, true, {0, 0}},
    };

    SornLookAndFeel lf;

    for (const auto& c : cases)
    {
        // Each call builds a new slider and label, so the two paintings share no state. The slider
        // only becomes the label's parent in the text-box cases.
        const auto inkOf = [&] (bool well)
        {
            juce::Slider slider;
            Tessark::Label label;
            label.setText ("Hq 1", juce::dontSendNotification);
            label.setJustificationType (c.justification);
            // The same font in both paintings keeps the ink's width comparable.
            label.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisMedium, 12.0f));
            label.setColour (juce::Label::textColourId, juce::Colours::red);
            label.setColour (juce::Label::backgroundColourId,
                             well ? juce::Colours::black : juce::Colours::transparentBlack);
            label.setSize (100, 24);

            // With a slider as parent the label is laid out as a slider's own text box, which the
            // cases expect to cover the whole label.
            if (c.inSlider)
                slider.addAndMakeVisible (label);

            return redInk (paintWith (lf, label));
        };

        // This is the reference painting without a well, where the text area is the whole label.
        const auto without = inkOf (false);
        // In the no-well case both paintings are without a well, so the expected offset is (0, 0).
        const auto with = inkOf (c.well);
        ASSERT_FALSE (without.isEmpty()) << c.what;
        EXPECT_EQ (with.getPosition() - without.getPosition(), c.offset) << c.what;
        // The same ink width shows that the well moves the text without squeezing it at this label
        // width.
        EXPECT_EQ (with.getWidth(), without.getWidth()) << c.what;
    }
}

TEST (SornLabels, WhileEditingTheEditorIsInsetAndSeeThroughAndTheLabelDrawsNoText)
{
    SornLookAndFeel lf;
    Tessark::Label label;
    label.setLookAndFeel (&lf);
    label.setText ("-12.5 dB", juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    label.setSize (100, 24);
    // showEditor creates the TextEditor child that the checks below measure.
    label.showEditor();

    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    auto image = blankImage (100, 24);
    {
        juce::Graphics g (image);
        label.paintEntireComponent (g, true);
    }

    // With r = 12 for a 24 px label, r / 4 = 3 and 100 - r / 2 = 94.
    EXPECT_EQ (editor->getX(), 3);      // r / 4
    EXPECT_EQ (editor->getWidth(), 94); // w - r / 2
    EXPECT_TRUE (editor->findColour (juce::TextEditor::backgroundColourId).isTransparent());
    // No red ink means the label painted none of its own red text while the editor was open.
    EXPECT_TRUE (redInk (image).isEmpty());

    // Hiding the editor with true discards its text, and the look-and-feel is detached before lf
    // leaves scope.
    label.hideEditor (true);
    label.setLookAndFeel (nullptr);
}

TEST (SornLabels, WithoutABackgroundColourALabelIsOnlyItsText)
{
    // No well, no shading, and no veil when disabled; with a well the disabled label is darkened.
    struct Case
    {
        const char* what;
        juce::Colour background;
        bool enabled;
    };

    // The transparent cases must leave every pixel untouched, enabled or not. The white cases show
    // the difference disabling makes when there is a well.
    const Case cases[] = {
        {"transparent", juce::Colours::transparentBlack, true},
        {"transparent, disabled", juce::Colours::transparentBlack, false},
        {"white well", juce::Colours::white, true},
        {"white well, disabled", juce::Colours::white, false},
    };

    SornLookAndFeel lf;
    // The centre pixel is kept per case name so that enabled and disabled can be compared after
    // the loop.
    std::map<std::string, juce::Colour> centre;

    for (const auto& c : cases)
    {
        Tessark::Label label;
        label.setColour (juce::Label::backgroundColourId, c.background);
        label.setEnabled (c.enabled);
        label.setSize (80, 24);
        const auto image = paintWith (lf, label);

        // Without a background colour, every pixel of the 80 x 24 image must keep alpha 0.
        if (c.background.isTransparent())
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << c.what << " at " << x << ", " << y;
        }

        // Pixel (40, 14) lies inside the white well; the disabled case is compared against it
        // below.
        centre[c.what] = image.getPixelAt (40, 14);
    }

    EXPECT_GT (centre["white well"].getBrightness(), 0.9f);
    // Disabling must lower the brightness by more than 0.1, not just change it slightly.
    EXPECT_LT (centre["white well, disabled"].getBrightness(), centre["white well"].getBrightness() - 0.1f);
}

//==============================================================================
TEST (SornComboBoxes, TextStartsTwoPixelsInPlusTheIndentAndLeavesRoomForTheArrow)
{
    struct Case
    {
        const char* what;
        bool tessark;
        int width, height, indent;
        juce::Rectangle<int> label;
    };

    // Worked example for a 100 x 26 box: the text starts at x = 2 plus the indent and ends at 84,
    // leaving 16 px for the arrow. Indent 10 gives (12, 3, 72, 22). Indents of 82 or more give
    // width 0, and -5 gives x = -3 with width 87. At 17 px wide, x stays 2 with width 0. At 2 px
    // high, the height is 0 while y stays 3.
    const Case cases[] = {
        {"no indent", true, 100, 26, 0, {2, 3, 82, 22}},
        {"indent 10", true, 100, 26, 10, {12, 3, 72, 22}},
        {"indent as wide as the text", true, 100, 26, 82, {84, 3, 0, 22}},
        {"indent beyond the text is capped", true, 100, 26, 200, {84, 3, 0, 22}},
        {"a negative indent widens the text", true, 100, 26, -5, {-3, 3, 87, 22}},
        {"JUCE's own box has no indent", false, 100, 26, 0, {2, 3, 82, 22}},
        {"too narrow for any text", true, 17, 26, 10, {2, 3, 0, 22}},
        {"two pixels high", true, 100, 2, 0, {2, 3, 82, 0}},
    };

    SornLookAndFeel lf;

    for (const auto& c : cases)
    {
        // Holding the box through its JUCE base type lets one loop cover the subclass with
        // textIndent as well as the stock box.
        std::unique_ptr<juce::ComboBox> box;

        if (c.tessark)
        {
            auto tessarkBox = std::make_unique<Tessark::ComboBox>();
            tessarkBox->textIndent = c.indent;
            box = std::move (tessarkBox);
        }
        else
        {
            box = std::make_unique<juce::ComboBox>();
        }

        box->setLookAndFeel (&lf);
        box->setSize (c.width, c.height);

        juce::Label* label = nullptr;

        // The box creates its label child itself; the loop keeps the first child that is a Label.
        for (auto* child : box->getChildren())
            if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
                break;

        ASSERT_NE (label, nullptr) << c.what;
        // Called explicitly, so the label's bounds are this call's result whenever the box last
        // laid itself out.
        lf.positionComboBoxText (*box, *label);
        EXPECT_EQ (label->getBounds(), c.label) << c.what;
        // The font height is half the box height, so 13 for a 26 px box and 1 for a 2 px one.
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), (float) c.height * 0.5f) << c.what;
        EXPECT_EQ (label->getFont().getTypefaceStyle(), "Regular") << c.what;
        box->setLookAndFeel (nullptr);
    }
}

TEST (SornComboBoxes, TheTextIsAFrameworkLabelThatLeavesTheClicksToTheBox)
{
    SornLookAndFeel lf;
    juce::ComboBox box;
    box.setLookAndFeel (&lf);

    juce::Label* label = nullptr;

    for (auto* child : box.getChildren())
        if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
            break;

    // Even a stock juce::ComboBox gets the project's Label class once this look-and-feel is
    // attached.
    ASSERT_NE (dynamic_cast<Tessark::Label*> (label), nullptr);
    // Both flags start true, so the false results below can only come from the label.
    bool clicks = true, childClicks = true;
    label->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    box.setLookAndFeel (nullptr);
}

TEST (SornComboBoxes, TheArrowPointsDownInTheFreeSpaceAtTheRight)
{
    // A 100 x 26 box: the arrow spans x 85..93 and y 10.6..16.4, in the arrow colour.
    SornLookAndFeel lf;
    juce::ComboBox box;
    // A red arrow colour lets redInk find the arrow alone.
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);
    box.setSize (100, 26);
    const auto ink = redInk (paintWith (lf, box));

    // The arrow spans 85..93 by 10.6..16.4. Its faint anti-aliased edges fall under redInk's
    // threshold, hence the expected 86..92 and 11..15, each within 1 px.
    EXPECT_NEAR (ink.getX(), 86, 1);
    EXPECT_NEAR (ink.getRight(), 92, 1);
    EXPECT_NEAR (ink.getY(), 11, 1);
    EXPECT_NEAR (ink.getBottom(), 15, 1);
}

//==============================================================================
TEST (SornKeys, CornersWhereTheKeyJoinsANeighbourAreSquare)
{
    // A corner is round only when neither of its edges is joined. Round corners leave the picture's
    // corner pixel empty; square ones reach it with the well and, 2 px in, with the green face.
    struct Case
    {
        const char* what;
        int edges;
        const char* square; // top-left, top-right, bottom-left, bottom-right
    };

    using B = juce::Button;
    // The square string reads top-left, top-right, bottom-left, bottom-right. Joining left squares
    // the two left corners ("1010"). Joining top and left squares every corner except bottom-right
    // ("1110").
    const Case cases[] = {
        {"alone", 0, "0000"},
        {"joined left", B::ConnectedOnLeft, "1010"},
        {"joined right", B::ConnectedOnRight, "0101"},
        {"joined top", B::ConnectedOnTop, "1100"},
        {"joined bottom", B::ConnectedOnBottom, "0011"},
        {"joined left and right", B::ConnectedOnLeft | B::ConnectedOnRight, "1111"},
        {"joined top and left", B::ConnectedOnTop | B::ConnectedOnLeft, "1110"},
    };

    SornLookAndFeel lf;

    for (const auto& c : cases)
    {
        Tessark::Button key;
        // The key is switched on so its face uses the green "on" colour that the face check looks
        // for.
        key.setToggleState (true, juce::dontSendNotification);
        key.setConnectedEdges (c.edges);
        key.setSize (60, 26);
        const auto image = paintWith (lf, key);

        // These are the four corner pixels of the 60 x 26 key, in the same order as the square
        // string.
        const juce::Point<int> corners[] = {{0, 0}, {59, 0}, {0, 25}, {59, 25}};
        // Each entry points from its corner towards the middle of the key.
        const juce::Point<int> inward[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        std::string well, face;

        for (int i = 0; i < 4; ++i)
        {
            // A square corner's well reaches the corner pixel. A round corner leaves it at alpha
            // 16 or less.
            well += image.getPixelAt (corners[i].x, corners[i].y).getAlpha() > 16 ? '1' : '0';
            // This checks 2 px in along both axes from the corner.
            const auto f = image.getPixelAt (corners[i].x + 2 * inward[i].x, corners[i].y + 2 * inward[i].y);
            // Green must exceed red by 30 here, which separates the green face from the dark well
            // and from empty pixels.
            face += f.getGreen() > f.getRed() + 30 ? '1' : '0';
        }

        EXPECT_EQ (well, c.square) << c.what << ": well";
        EXPECT_EQ (face, c.square) << c.what << ": face";
    }
}

TEST (SornRoundButtons, ALitRingTwoPixelsWideFivePixelsInsideTheEdge)
{
    struct Case
    {
        const char* what;
        bool toggled, enabled, ring;
    };

    // The ring only shows when the button is on and enabled.
    const Case cases[] = {
        {"off", false, true, false},
        {"on", true, true, true},
        {"on but disabled", true, false, false},
    };

    SornLookAndFeel lf;

    for (const auto& c : cases)
    {
        Tessark::Button button;
        // setStyle (1) selects the round button; the test names it so.
        button.setStyle (1);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        button.setSize (40, 40);
        const auto image = paintWith (lf, button);

        // The ring's top runs through rows 4 and 5 at the middle column; row 8 is inside it.
        for (const int y : {4, 5})
        {
            // On a 40 x 40 button, column 20 is the middle, and rows 4 and 5 are where the ring's
            // top crosses it.
            const auto p = image.getPixelAt (20, y);
            // Lit means green exceeds blue by more than 60.
            EXPECT_EQ (p.getGreen() > p.getBlue() + 60, c.ring) << c.what << ", row " << y << ": " << hex (p);
        }

        // Row 8 lies inside the ring, so it must not be green there, whether the ring is lit or
        // not.
        const auto inside = image.getPixelAt (20, 8);
        EXPECT_LT (inside.getGreen(), inside.getBlue() + 20) << c.what << ": " << hex (inside);
    }
}

//==============================================================================
TEST (SornBezelledEllipse, ADarkRimAboveALightRimBelowAndAFaceInsetByTheWholeBezel)
{
    auto image = blankImage (40, 40);
    {
        juce::Graphics g (image);
        // This is called as a static function, with no look-and-feel instance, on a 40 x 40 area
        // with a 4 px bezel.
        SornLookAndFeel::fillBezelledEllipse (g, juce::Colours::red, {0.0f, 0.0f, 40.0f, 40.0f}, 4.0f);
    }

    // Row 1 lies in the top rim and row 38 in the bottom rim, both in the middle column.
    const auto top = image.getPixelAt (20, 1), bottom = image.getPixelAt (20, 38);
    EXPECT_GT (top.getAlpha(), 80);
    EXPECT_LT (top.getBrightness(), 0.05f);
    EXPECT_GT (bottom.getAlpha(), 20);
    EXPECT_GT (bottom.getBrightness(), 0.9f);

    // The face starts 4 px in: at 3 px the rim still shows, at 5 px the face does.
    EXPECT_NE (hex (image.getPixelAt (20, 3)), "0xffff0000");
    // Pure opaque red here shows that the face is drawn unshaded, 4 px in from the top edge.
    EXPECT_EQ (hex (image.getPixelAt (20, 5)), "0xffff0000");
    EXPECT_EQ (hex (image.getPixelAt (20, 20)), "0xffff0000");
    // The corner lies outside the ellipse and stays empty.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (SornBezelledEllipse, AreasTooSmallForTheBezelDrawNothingOutsideThem)
{
    // The areas are an empty one, one 3 x 3, smaller than twice the 4 px bezel, and one with zero
    // height.
    for (const auto& area :
         {juce::Rectangle<float> (5.0f, 5.0f, 0.0f, 0.0f), juce::Rectangle<float> (5.0f, 5.0f, 3.0f, 3.0f),
          juce::Rectangle<float> (5.0f, 5.0f, 10.0f, 0.0f)})
    {
        auto image = blankImage (20, 20);
        {
            juce::Graphics g (image);
            SornLookAndFeel::fillBezelledEllipse (g, juce::Colours::red, area, 4.0f);
        }

        // Only pixels more than 1 px outside the area are checked, which leaves room for
        // anti-aliasing at its edge.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (!area.expanded (1.0f).contains ((float) x, (float) y))
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0)
                        << area.toString() << " at " << x << ", " << y;
    }
}
} // namespace

//==============================================================================
namespace
{
// What a 66-pixel knob shows on the middle of its ring (radius 24.75 about its centre) at an angle
// from the top, clockwise.
juce::Colour ringAt (juce::Image& image, float angle)
{
    // The middle of the 66 x 66 knob.
    const juce::Point<float> centre (33.0f, 33.0f);
    // Using sin for x and -cos for y measures angles clockwise from the top, since screen y grows
    // downward. Angle 0 gives (33, 8.25), read as pixel (33, 8).
    const auto p = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * 24.75f;
    return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
}

bool isGreen (juce::Colour c)
{
    // Both theme greens pass. 0xff78a518 has green 0x2d above red and far above blue. 0xff73b46e
    // has green 0x41 above red and 0x46 above blue.
    return c.getGreen() > c.getRed() + 0x18 && c.getGreen() > c.getBlue() + 0x28;
}

bool isGrey (juce::Colour c)
{
    // Each pair of neighbouring channels is within 8 of each other, so tinted pixels fail.
    return std::abs (c.getRed() - c.getGreen()) < 8 && std::abs (c.getGreen() - c.getBlue()) < 8;
}
} // namespace

//==============================================================================
TEST (SornDrawing, ControlsTooSmallForTheirRimsStillDraw)
{
    // Insets larger than the control leave empty shapes; nothing may divide by zero or overflow
    // (the sanitiser build checks).
    SornLookAndFeel lf;
    // These checks have no expectations of their own. The test passes if painting every control at
    // every size in both themes finishes.
    Tessark::Label label;
    label.setText ("-12.5 dB", juce::dontSendNotification);
    Tessark::ComboBox box;
    box.addItem ("Peak", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.textIndent = 5;
    Tessark::Button key, round;
    key.setButtonText ("RTA IN");
    key.setToggleState (true, juce::dontSendNotification);
    round.setButtonText ("A");
    round.setStyle (1);
    round.setToggleState (true, juce::dontSendNotification);
    juce::GroupComponent group;
    // The knob is 66 px here; it gets resized with the other controls below.
    auto knob = TarvoGallery::makeKnob (2, 0.7, 66);
    // An 80 x 20 text box is larger than every size tried, which forces the layout to cope with a
    // box bigger than the slider.
    knob->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
    Tessark::Slider fader;
    fader.setStyle (2);
    // With no text box, the fader has only its own drawing to fit into the tiny sizes.
    fader.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    for (const auto* theme : {"Modern", "Vintage"})
    {
        lf.setTheme (theme);

        // The sizes are empty, one pixel, tiny, and very wide or tall while only 3 px across.
        for (const auto& [w, h] :
             {std::pair (0, 0), std::pair (1, 1), std::pair (3, 3), std::pair (40, 3), std::pair (3, 40)})
            for (juce::Component* c :
                 std::initializer_list<juce::Component*>{&label, &box, &key, &round, &group, knob.get(), &fader})
            {
                // The same components are resized and repainted each time, so state left by one
                // size carries into the next.
                c->setSize (w, h);
                paintWith (lf, *c);
                // The background area matches the control, while the image is at least 1 x 1.
                background (lf, {0, 0, w, h}, false, std::max (1, w), std::max (1, h));
            }
    }
}


TEST (SornSliderLayout, AKnobKeepsNearlyItsWholeAreaWithItsValueBoxOverTheRingsGap)
{
    using juce::Slider;

    struct Case
    {
        const char* what;
        Slider::SliderStyle style;
        Slider::TextEntryBoxPosition box;
        int width, height;
        juce::Rectangle<int> slider, textBox;
    };

    // Worked example: the 66 px knob with a box keeps (1, 1, 64, 64), and its 48 x 16 box is
    // centred at x = 9 + 24 = 33 along the bottom. The 200 x 20 linear slider puts the requested
    // 40 px box at the right, x = 160, and ends the track at 152.
    const Case cases[] = {
        {"the editor's knob with JUCE's default box", Slider::RotaryHorizontalVerticalDrag, Slider::TextBoxLeft, 66,
         66, {1, 1, 64, 64}, {9, 50, 48, 16}},
        {"any side gives the same box", Slider::Rotary, Slider::TextBoxAbove, 70, 40, {1, 1, 68, 38},
         {10, 30, 50, 10}},
        {"no box", Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox, 66, 66, {0, 0, 66, 66}, {}},
        {"a knob too small for anything", Slider::Rotary, Slider::TextBoxBelow, 1, 1, {1, 1, 0, 0}, {0, 1, 1, 0}},
        {"linear, box right, as the bus plug-in's", Slider::LinearHorizontal, Slider::TextBoxRight, 200, 20,
         {0, 0, 152, 20}, {160, 0, 40, 20}},
    };

    SornLookAndFeel lf;

    for (const auto& c : cases)
    {
        Tessark::Slider slider;
        slider.setSliderStyle (c.style);
        // Every case asks for a 40 x 20 box. The rotary layouts choose their own size instead.
        slider.setTextBoxStyle (c.box, false, 40, 20);
        slider.setSize (c.width, c.height);
        // The layout is read directly, without painting the slider.
        const auto layout = lf.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, c.slider) << c.what;
        EXPECT_EQ (layout.textBoxBounds, c.textBox) << c.what;
    }
}

TEST (SornSliderLayout, TheValueBoxIsAClippedCentredFrameworkLabel)
{
    SornLookAndFeel lf;

    for (const bool editable : {true, false})
    {
        Tessark::Slider slider;
        // The second argument is read-only, so editable means not read-only.
        slider.setTextBoxStyle (juce::Slider::TextBoxLeft, !editable, 40, 20);
        // The caller owns the returned label, so the unique_ptr deletes it.
        std::unique_ptr<juce::Label> box (lf.createSliderTextBox (slider));

        ASSERT_NE (dynamic_cast<Tessark::Label*> (box.get()), nullptr);
        if (editable)
        {
            // An editable box opens its editor on a single click, and a double click is not used.
            EXPECT_TRUE (box->isEditableOnSingleClick());
            EXPECT_FALSE (box->isEditableOnDoubleClick());
        }

        bool clicks = false, childClicks = false;
        box->getInterceptsMouseClicks (clicks, childClicks);
        // A read-only box lets clicks through to the slider; an editable one takes them.
        EXPECT_EQ (clicks, editable);
        EXPECT_FALSE (box->isPaintingUnclipped());
        EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
    }

    Tessark::Slider slider;
    // The popup font is Metropolis at 12 px whatever slider it is asked for.
    EXPECT_EQ (lf.getSliderPopupFont (slider).getTypefaceName(), "Metropolis");
    EXPECT_EQ (lf.getSliderPopupFont (slider).getHeight(), 12.0f);
}

TEST (SornKnob, TheValueArcLightsFromTheStartTheEndOrTheMiddleByStyle)
{
    // JUCE's default rotary range with stop-at-end: the top of the ring is the middle of the range.
    constexpr float left = -0.35f, right = 0.35f; // 20 degrees each side of the top

    struct Case
    {
        const char* what;
        int style;
        double value;
        bool leftLit, rightLit;
    };

    // Style 0 lights from the start, style 1 from the end, and style 2 from the middle, which is
    // the top of the ring. For example, style 2 at 0.25 lights from the top back to a quarter,
    // which covers the left sample only.
    const Case cases[] = {
        {"style 0 half way lights up to the top", 0, 0.5, true, false},
        {"style 0 at the end lights all", 0, 1.0, true, true},
        {"style 0 at the start lights nothing", 0, 0.0, false, false},
        {"style 1 half way lights from the top to the end", 1, 0.5, false, true},
        {"style 1 at the start lights all", 1, 0.0, true, true},
        {"style 2 at a quarter lights the quarter left of the top", 2, 0.25, true, false},
        {"style 2 at three quarters lights the quarter right of it", 2, 0.75, false, true},
    };

    for (const char* theme : {"Modern", "Vintage"})
    {
        // A new look-and-feel per theme keeps the two passes apart.
        SornLookAndFeel lf;
        lf.setTheme (theme);

        for (const auto& c : cases)
        {
            auto knob = TarvoGallery::makeKnob (c.style, c.value, 66);
            auto image = paintWith (lf, *knob);
            // Each sample is taken 0.35 rad (about 20 degrees) either side of the top, on the
            // ring's middle radius of 24.75.
            EXPECT_EQ (isGreen (ringAt (image, left)), c.leftLit) << theme << ": " << c.what;
            EXPECT_EQ (isGreen (ringAt (image, right)), c.rightLit) << theme << ": " << c.what;

            // The unlit track is the dark outline grey, lightened a little by the well's shading.
            for (const auto angle : {left, right})
                if (!isGreen (ringAt (image, angle)))
                    EXPECT_TRUE (isGrey (ringAt (image, angle)) && ringAt (image, angle).getBrightness() < 0.3f)
                        << theme << ": " << c.what << " " << hex (ringAt (image, angle));
        }
    }
}

TEST (SornKnob, TicksStandInsideTheRingAndStyleOneMirrorsThem)
{
    SornLookAndFeel lf;
    // From the top, a quarter of the ring back: 72 degrees less the 15 that the shortened ends take.
    const float quarter = 0.4f * juce::MathConstants<float>::pi - juce::MathConstants<float>::pi / 12.0f;
    // A tick is a light grey above brightness 0.75, which the dark track and the green arc both
    // fail.
    auto isTick = [] (juce::Colour c) { return isGrey (c) && c.getBrightness() > 0.75f; };
    // The tick is 2 px wide: look at the pixel and its neighbours across it.
    auto tickAt = [&] (juce::Image& image, float angle)
    {
        // It samples radius 24, inside the 22 to 26 span of the ticks. Truncating to int rather
        // than rounding is covered by checking the neighbouring columns as well.
        const auto p = juce::Point<float> (33.0f, 33.0f)
                       + juce::Point<float> (std::sin (angle), -std::cos (angle)) * 24.0f;
        bool found = false;
        // It checks columns x - 1 to x + 1 in the same row, so a 2 px tick is found wherever the
        // point lands in it.
        for (int dx = -1; dx <= 1; ++dx)
            found = found || isTick (image.getPixelAt ((int) p.x + dx, (int) p.y));
        return found;
    };

    // At the value where nothing is lit over them (the value arc covers ticks).
    for (const auto& [style, value] : {std::pair (0, 0.0), std::pair (1, 1.0)})
    {
        // A marker at the middle stands at the top for both styles; one at a quarter mirrors.
        auto knob = TarvoGallery::makeKnob (style, value, 66);
        // The marker positions are proportions of the range, 0.5 and 0.25.
        knob->getMarkerList().setMarker ("middle", juce::RelativeCoordinate (0.5));
        knob->getMarkerList().setMarker ("quarter", juce::RelativeCoordinate (0.25));
        auto image = paintWith (lf, *knob);

        // At the top, radius 24 from centre 33 is row 9. Rows 3 (radius 30) and 15 (radius 18)
        // fall outside the ticks' span.
        EXPECT_TRUE (isTick (image.getPixelAt (33, 33 - 24))) << "style " << style;
        // Ticks run from radius 22 to 26 for a 66-pixel slider area, clipped to the ring.
        EXPECT_FALSE (isTick (image.getPixelAt (33, 33 - 30))) << "style " << style;
        EXPECT_FALSE (isTick (image.getPixelAt (33, 33 - 18))) << "style " << style;

        // Style 0 puts the quarter marker left of the top, at a negative angle. Style 1 mirrors it
        // to the right.
        const float quarterAngle = style == 0 ? -quarter : quarter;
        EXPECT_TRUE (tickAt (image, quarterAngle)) << "style " << style;
        // The mirrored position must be empty, so the tick is not drawn on both sides.
        EXPECT_FALSE (tickAt (image, -quarterAngle)) << "style " << style;
    }
}

TEST (SornKnob, WithoutStopAtEndThereIsNoRingAndThePointerUsesTheFullRange)
{
    SornLookAndFeel lf;
    auto knob = TarvoGallery::makeKnob (0, 1.0, 66);
    const auto rotary = knob->getRotaryParameters();
    // The start and end angles stay the same; only stop-at-end is turned off.
    knob->setRotaryParameters (rotary.startAngleRadians, rotary.endAngleRadians, false);
    // A marker is set so the test also shows that no tick is drawn without stop-at-end.
    knob->getMarkerList().setMarker ("middle", juce::RelativeCoordinate (0.5));
    auto image = paintWith (lf, *knob);

    // Neither track, value arc nor ticks: the black well shows through where the ring would be.
    for (const auto angle : {-1.0f, 0.0f, 1.0f})
        EXPECT_TRUE (isGrey (ringAt (image, angle)) && ringAt (image, angle).getBrightness() < 0.15f)
            << angle << " " << hex (ringAt (image, angle));

    // The dot stands at the very end of the rotary range, 144 degrees clockwise of the top.
    auto withStop = TarvoGallery::makeKnob (0, 1.0, 66);
    auto stopped = paintWith (lf, *withStop);
    // The dot colour is the palette green darkened by 0.8. Each channel must come within 12 of it.
    const auto dotColour = Tessark::Palette::green.darker (0.8f);
    // The cap face has a radius of 15.2. Minus the 6.1 px dot diameter, that gives the 9.1 px
    // radius sampled here.
    auto dotAt = [&] (juce::Image& im, float angle)
    {
        // The cap's face has radius 15.2 about the centre; the dot's centre lies its 6.1 px diameter inside.
        const auto p =
            juce::Point<float> (33.0f, 33.0f) + juce::Point<float> (std::sin (angle), -std::cos (angle)) * 9.1f;
        const auto c = im.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
        return std::abs (c.getRed() - dotColour.getRed()) < 12 && std::abs (c.getGreen() - dotColour.getGreen()) < 12
               && std::abs (c.getBlue() - dotColour.getBlue()) < 12;
    };
    // 0.8π is 144 degrees, the end of the full rotary range.
    const float fullEnd = 0.8f * juce::MathConstants<float>::pi;
    // Subtracting π/6 (30 degrees) gives 114 degrees, where the dot stands when stop-at-end
    // shortens the range.
    const float shortenedEnd = fullEnd - juce::MathConstants<float>::pi / 6.0f;
    // Without stop-at-end, the dot at value 1 reaches 144 degrees and not 114.
    EXPECT_TRUE (dotAt (image, fullEnd));
    EXPECT_FALSE (dotAt (image, shortenedEnd));
    // With stop-at-end, the same value puts the dot at 114 degrees and not 144.
    EXPECT_TRUE (dotAt (stopped, shortenedEnd));
    EXPECT_FALSE (dotAt (stopped, fullEnd));
}

TEST (SornKnob, ADisabledKnobIsGreyUnderAVeil)
{
    SornLookAndFeel lf;
    // At value 1 the whole arc would be lit if the knob were enabled, so the top of the ring would
    // be green.
    auto knob = TarvoGallery::makeKnob (0, 1.0, 66);
    knob->setEnabled (false);
    auto image = paintWith (lf, *knob);

    const auto ring = ringAt (image, 0.0f);
    // Equal red, green and blue at the top of the ring mean no green is left under the veil.
    EXPECT_EQ (ring.getRed(), ring.getGreen()) << hex (ring);
    EXPECT_EQ (ring.getGreen(), ring.getBlue()) << hex (ring);
    // The ring must also stay dark, below 0.3 brightness.
    EXPECT_LT (ring.getBrightness(), 0.3f) << hex (ring);
}
