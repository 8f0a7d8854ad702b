/*
 * Checks MevoLookAndFeel against fixed expectations: where it places a slider's body and value
 * box, how large a linear thumb is, which knob lamps light, how often the background tile repeats
 * at each editor scale, which font a label gets, each colour id's value and a text caret's colour.
 * Most tests build a Tessark::Slider or Label and ask the look-and-feel for a result directly. The
 * lamp and background tests instead paint into an image and read pixels back, through litLamps and
 * tilePeriod. Each table row carries a text that goes into the failure message, so a failing row
 * names itself.
 */
#include "support/TestSupport.h"

#include "framework/widgets/Label.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Slider.h"

namespace
{
using juce::Slider;

// One row of the layout table: the slider style, the requested box position and size, the
// component size, and the two areas the look-and-feel is expected to return.
struct LayoutCase
{
    const char* what;
    Slider::SliderStyle style;
    Slider::TextEntryBoxPosition box;
    // boxWidth and boxHeight are what setTextBoxStyle receives; in the knob rows the expected
    // areas do not follow them.
    int width, height, boxWidth, boxHeight;
    juce::Rectangle<int> sliderArea, boxArea;
};

TEST (MevoSliderLayout, KnobsSitAboveAValueBoxAndLinearSlidersKeepAGap)
{
    // In the knob rows the box takes a quarter of the height at the bottom, and the knob is the
    // square left above it less a 4 px gap, centred across. So 60 x 80 gives a 20 px box at y 60
    // and a 56 px knob at x (60 − 56) / 2 = 2, and a height of 3 gives a 0 px box and a knob
    // clamped to 0. Linear rows keep the requested box, 8 px from the slider and centred on the
    // cross axis: 200 − 40 − 8 = 152, and the left box sits at y (30 − 20) / 2 = 5.
    const LayoutCase cases[] = {
        {"no box", Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox, 58, 58, 0, 0, {0, 0, 58, 58}, {}},
        {"knob, box below",
         Slider::RotaryHorizontalVerticalDrag,
         Slider::TextBoxBelow,
         60,
         80,
         40,
         12,
         {2, 0, 56, 56},
         {2, 60, 56, 20}},
        {"knob, any side: the request is ignored",
         Slider::Rotary,
         Slider::TextBoxLeft,
         100,
         40,
         70,
         30,
         {37, 0, 26, 26},
         {37, 30, 26, 10}},
        {"knob too small for anything",
         Slider::Rotary,
         Slider::TextBoxBelow,
         10,
         3,
         40,
         20,
         {5, 0, 0, 0},
         {5, 3, 0, 0}},
        {"box right",
         Slider::LinearHorizontal,
         Slider::TextBoxRight,
         200,
         20,
         40,
         20,
         {0, 0, 152, 20},
         {160, 0, 40, 20}},
        {"box left",
         Slider::LinearHorizontal,
         Slider::TextBoxLeft,
         200,
         30,
         40,
         20,
         {48, 0, 152, 30},
         {0, 5, 40, 20}},
        {"box above",
         Slider::LinearVertical,
         Slider::TextBoxAbove,
         60,
         200,
         50,
         20,
         {0, 28, 60, 172},
         {5, 0, 50, 20}},
        {"box below",
         Slider::LinearVertical,
         Slider::TextBoxBelow,
         60,
         200,
         50,
         20,
         {0, 0, 60, 172},
         {5, 180, 50, 20}},
    };

    Tessark::MevoLookAndFeel lf;

    for (const auto& c : cases)
    {
        Tessark::Slider slider;
        slider.setSliderStyle (c.style);
        slider.setTextBoxStyle (c.box, false, c.boxWidth, c.boxHeight);
        slider.setSize (c.width, c.height);

        const auto layout = lf.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, c.sliderArea) << c.what;
        EXPECT_EQ (layout.textBoxBounds, c.boxArea) << c.what;
    }
}

TEST (MevoSliderLayout, ThumbRadiusIsTheSliderAreaLessFourOnItsShortSide)
{
    Tessark::MevoLookAndFeel lf;
    // Each row is width, height and expected radius: the short side less 4, so 20 gives 16, 24
    // gives 20, and 3 gives 0 rather than −1.
    const std::tuple<int, int, int> cases[] = {{20, 250, 16}, {200, 24, 20}, {3, 100, 0}};

    for (const auto& [w, h, radius] : cases)
    {
        Tessark::Slider slider;
        // The style follows the longer side, and with no text box the whole component is the
        // slider area.
        slider.setSliderStyle (w < h ? Slider::LinearVertical : Slider::LinearHorizontal);
        slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
        slider.setSize (w, h);
        EXPECT_EQ (lf.getSliderThumbRadius (slider), radius) << w << " x " << h;
    }
}

//==============================================================================
// Knob lamps: which of the seven light, read back from the picture. The lamps sit on the knob's rim
// at angles that divide the range 30 degrees short of each end of JUCE's default rotary range.
std::string litLamps (int style, double value, bool enabled)
{
    Tessark::MevoLookAndFeel lf;
    Tessark::Slider knob;
    // The snapshot paints through the look-and-feel, so it is set before the snapshot and removed
    // only once the image exists.
    knob.setLookAndFeel (&lf);
    knob.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    knob.setStyle (style);
    knob.setRange (0.0, 1.0);
    knob.setValue (value, juce::dontSendNotification);
    knob.setEnabled (enabled);
    // At 58 x 58 with no box the whole component is the knob, which puts its centre at 29, 29 as
    // used below.
    knob.setSize (58, 58);
    const auto image = knob.createComponentSnapshot (knob.getLocalBounds());
    knob.setLookAndFeel (nullptr);

    const auto params = knob.getRotaryParameters();
    // Thirty degrees come off each end of the rotary range, and the seven lamps split what is left
    // into six equal steps.
    const float start = params.startAngleRadians + juce::MathConstants<float>::pi / 6.0f;
    const float end = params.endAngleRadians - juce::MathConstants<float>::pi / 6.0f;
    std::string lit;

    for (int i = 0; i < 7; ++i)
    {
        const float angle = start + (float) i / 6.0f * (end - start);
        const float radius = 26.5f; // the middle of the lamp, 1 px in from the outer edge
        // Angles run clockwise from twelve o'clock, so x adds the sine and y subtracts the cosine,
        // because image y grows downwards.
        const auto pixel = image.getPixelAt (juce::roundToInt (29.0f + std::sin (angle) * radius),
                                             juce::roundToInt (29.0f - std::cos (angle) * radius));
        // A lamp counts as lit when its pixel's brightness is above one half.
        lit += pixel.getBrightness() > 0.5f ? '1' : '0';
    }

    return lit;
}

TEST (MevoKnob, LampsLightFromTheStartToTheEndOrTheCentreByStyle)
{
    struct Case
    {
        const char* what;
        int style;
        double value;
        bool enabled;
        const char* lit; // lamps from the start of the range to its end
    };

    // Style 0 lights lamps up to the value, style 1 from the value to the end, and style 2 between
    // the value and the centre lamp. With lamps at 0, 1/6, 2/6 and 3/6, a value of 0.2 lights only
    // those at 2/6 and 3/6, and 0.8 only those at 3/6 and 4/6. A lamp exactly at the value, as at
    // 0.5, is lit.
    const Case cases[] = {
        {"style 0 at the start", 0, 0.0, true, "1000000"},
        {"style 0 at the centre", 0, 0.5, true, "1111000"},
        {"style 0 at the end", 0, 1.0, true, "1111111"},
        {"style 1 at the start", 1, 0.0, true, "1111111"},
        {"style 1 at the centre", 1, 0.5, true, "0001111"},
        {"style 1 at the end", 1, 1.0, true, "0000001"},
        {"style 2 at the centre", 2, 0.5, true, "0001000"},
        {"style 2 at 0.2", 2, 0.2, true, "0011000"},
        {"style 2 at the start", 2, 0.0, true, "1111000"},
        {"style 2 at 0.8", 2, 0.8, true, "0001100"},
        {"style 2 at the end", 2, 1.0, true, "0001111"},
        {"a disabled knob lights nothing", 0, 1.0, false, "0000000"},
        {"nor in style 2", 2, 0.5, false, "0000000"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (litLamps (c.style, c.value, c.enabled), c.lit) << c.what;
}

TEST (MevoKnob, TinyKnobsDrawTheirLampsWithoutABody)
{
    // 12 px leaves no body; the drawing must cope.
    for (const int size : {0, 1, 4, 12, 13})
    {
        Tessark::MevoLookAndFeel lf;
        Tessark::Slider knob;
        knob.setLookAndFeel (&lf);
        knob.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
        knob.setSize (size, size);
        juce::Image image (juce::Image::ARGB, 20, 20, true);
        juce::Graphics g (image);
        // The image is 20 x 20 whatever the knob's size. Nothing is checked, so the test passes as
        // long as painting runs through at every size, zero included.
        knob.paintEntireComponent (g, true);
        knob.setLookAndFeel (nullptr);
    }
}

//==============================================================================
// The number of pixels after which a row of the picture repeats.
int tilePeriod (const juce::Image& image, int y)
{
    // Tries periods from 8 up to just under half the width and returns the first one for which
    // every pixel matches the pixel a period further on. The smallest repeat therefore wins, so a
    // 48 px tile is not reported as 96. It returns 0 when none is found; a 200 px row allows
    // periods up to 99.
    for (int period = 8; period < image.getWidth() / 2; ++period)
    {
        bool repeats = true;

        for (int x = 0; x + period < image.getWidth() && repeats; ++x)
        {
            const auto a = image.getPixelAt (x, y), b = image.getPixelAt (x + period, y);
            // Only red and green are compared, and each may differ by up to 2 levels.
            repeats = std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2;
        }

        if (repeats)
            return period;
    }

    return 0;
}

TEST (MevoBackground, BelowEightyPercentTheTilesStopShrinkingWithTheEditor)
{
    // The 48 px tile, drawn into the panel's own coordinates, which the frame then scales: at 0.75
    // the tile takes 32 panel px (24 on screen, half its size), at 0.5 it takes 48 (again 24).
    const std::pair<float, int> cases[] = {{1.5f, 48}, {1.0f, 48}, {0.8f, 48}, {0.75f, 32}, {0.5f, 48}};

    for (const auto& [scale, period] : cases)
    {
        Tessark::MevoLookAndFeel lf;
        // The editor's scale reaches the background only through editorTransform; each row expects
        // the tile period in the image's own pixels.
        lf.editorTransform = juce::AffineTransform::scale (scale);
        juce::Image image (juce::Image::ARGB, 200, 8, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        lf.drawBackground (g, image.getBounds(), false);
        EXPECT_EQ (tilePeriod (image, 4), period) << "editor at " << scale;
    }
}

//==============================================================================
TEST (MevoLabels, EmbeddedFacesAreKeptAndOthersBecomeMetropolisMediumAtHalfTheHeight)
{
    Tessark::MevoLookAndFeel lf;
    Tessark::Label label;
    label.setSize (60, 24);

    // No font is chosen on the label, so the fallback applies, at half of its 24 px height: 12.
    const auto fallback = lf.getLabelFont (label);
    EXPECT_EQ (fallback.getTypefaceName(), "Metropolis");
    EXPECT_EQ (fallback.getTypefaceStyle(), "Medium");
    EXPECT_FLOAT_EQ (fallback.getHeight(), 12.0f);

    // A font from the embedded set keeps its face and its size instead of being sized to the
    // label.
    label.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisSemiBold, 15.0f));
    const auto kept = lf.getLabelFont (label);
    EXPECT_EQ (kept.getTypefaceStyle(), "Semi Bold");
    EXPECT_FLOAT_EQ (kept.getHeight(), 15.0f);
}

TEST (MevoColours, EveryColourHasItsGivenValue)
{
    using Scheme = juce::LookAndFeel_V4::ColourScheme;
    using TestSupport::hex;

    // Theme slots are read with getThemeColour and plain ids with findColour; both tables hold
    // 0xAARRGGBB values.
    struct Slot
    {
        const char* what;
        Scheme::UIColour slot;
        juce::uint32 argb;
    };

    // Fractional alphas are scaled to 255: 0.55 × 255 = 140.25 gives 0x8c, one half gives 0x7f,
    // and 0.6 gives 0x99.
    const Slot slots[] = {
        {"window background", Scheme::windowBackground, 0xff171618},
        {"widget background", Scheme::widgetBackground, 0xff888888},
        {"default text at alpha 0.55", Scheme::defaultText, 0x8cdedede},
        {"default fill", Scheme::defaultFill, 0xff000000},
    };

    struct Entry
    {
        const char* what;
        int id;
        juce::uint32 argb;
    };

    // In the rows marked darker by 0.25, brightness is divided by 1.25, so white's 255 becomes
    // 204, 0xcc.
    const Entry entries[] = {
        {"framework id 0", 0xa000000, 0xff000000},
        {"framework id 1: white darker by 0.25", 0xa000001, 0xffcccccc},
        {"framework id 2", 0xa000002, 0xffcccccc},
        {"key face, on", 0xa100000, 0xff78a518},
        {"key face, off", 0xa100001, 0xff888888},
        {"key text, on", 0xa100002, 0xff000000},
        {"key text, off", 0xa100003, 0xff000000},
        {"meter background", 0xa300000, 0xff000000},
        {"meter markers at half alpha", 0xa300001, 0x7fdedede},
        {"meter bar", 0xa300002, 0xff78a518},
        {"meter thumb: light grey darker by 0.25", 0xa400000, 0xffa8a8a8},
        {"framework id 0xa500000", 0xa500000, 0xff78a518},
        {"framework id 0xa500001", 0xa500001, 0xffdedede},
        {"ruler background", 0xa700000, 0xff000000},
        {"ruler markers at alpha 0.6", 0xa700001, 0x99dedede},
        {"render view background", 0xa800000, 0xff000000},
        {"slider background", 0x1001200, 0xffa8a8a8},
        {"slider thumb", 0x1001300, 0xffa8a8a8},
        {"slider track", 0x1001310, 0xff78a518},
        {"rotary fill", 0x1001311, 0xffffffff},
        {"rotary outline", 0x1001312, 0xff000000},
        {"drawable button background", 0x1004011, 0x00000000},
        {"drawable button background, on", 0x1004012, 0x00000000},
        {"label background", 0x1000280, 0xff000000},
        {"label background while editing", 0x1000283, 0xff000000},
        {"label text", 0x1000281, 0xff78a518},
        {"text highlight at half alpha", 0x1000202, 0x7fffffff},
        {"highlighted text", 0x1000203, 0xff000000},
        {"combo box background", 0x1000b00, 0xff000000},
        {"combo box text", 0x1000a00, 0xff78a518},
        {"menu background", 0x1000700, 0xffffffff},
        {"menu highlight", 0x1000900, 0xff888888},
        {"menu text", 0x1000600, 0xff171618},
        {"menu header text", 0x1000601, 0xff888888},
        {"bubble background", 0x1000af0, 0xffffffff},
        {"bubble outline", 0x1000af1, 0x00000000},
        {"tooltip background", 0x1001b00, 0xffffffff},
        {"tooltip text", 0x1001c00, 0xff000000},
        {"tooltip outline", 0x1001c10, 0x00000000},
    };

    Tessark::MevoLookAndFeel lf;

    for (const auto& c : slots)
        EXPECT_EQ (hex (lf.getThemeColour (c.slot)), hex (juce::Colour (c.argb))) << c.what;

    for (const auto& c : entries)
        EXPECT_EQ (hex (lf.findColour (c.id)), hex (juce::Colour (c.argb)))
            << c.what << " (" << hex (juce::Colour ((juce::uint32) c.id)) << ")";
}

TEST (MevoCaret, IsWhiteUnlessItsOwnerChoseAColour)
{
    Tessark::MevoLookAndFeel lf;
    juce::TextEditor plain, coloured;
    coloured.setColour (juce::CaretComponent::caretColourId, juce::Colours::orange);

    // createCaretComponent returns a new caret that the caller owns, so each is held in a
    // unique_ptr.
    std::unique_ptr<juce::CaretComponent> a (lf.createCaretComponent (&plain));
    std::unique_ptr<juce::CaretComponent> b (lf.createCaretComponent (&coloured));
    EXPECT_EQ (a->findColour (juce::CaretComponent::caretColourId), juce::Colours::white);
    // When the owner chose a colour, the caret sets none of its own instead of white.
    EXPECT_FALSE (b->isColourSpecified (juce::CaretComponent::caretColourId));
}
} // namespace
