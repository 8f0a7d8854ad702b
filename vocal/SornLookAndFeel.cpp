/*
 * Draws the widgets of a look-and-feel with two named themes and keeps its colours in two tables.
 * themeChanged copies one column of each table into the JUCE colour scheme and the colour ids, and
 * builds the background image: a small checkerboard tile for the modern theme, an embedded picture
 * for the vintage one. drawBackground paints that image, calling themeChanged first while the
 * image is still null. The widget painters share a layer order: a bezelled well, the face or
 * value, text or icon, a shading pass, then a hover or disabled veil. Several overrides only
 * forward to other drawing functions.
 */
#include "SornLookAndFeel.h"

#include "framework/widgets/ComboBox.h"
#include "framework/lookandfeel/DrawingHelpers.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Slider.h"
#include "framework/editor/RenderView.h"
#include "framework/resources/Resources.h"

#include "VocalData.h"

namespace Tessark
{

namespace
{
using Scheme = juce::LookAndFeel_V4::ColourScheme;

// Rim width and corner radius of the rounded wells behind combo boxes, keys and group panels.
constexpr float wellBezel = 2.0f;
constexpr float wellCorner = 8.0f;
constexpr float faceCorner = 6.0f; // keys, and the shading and hover of combo boxes
constexpr float keyFaceInset = 2.0f;
constexpr float ringInset = 5.0f; // the lit ring of a round button, inside its edge
constexpr float ringWidth = 2.0f;
// Passed to darker for the lit ring of a toggled round button while the mouse is held on it.
constexpr float pressedRingDarkening = 0.4f;
constexpr float comboShadeInset = 2.0f;
constexpr int checkTileSize = 5; // px; tiled, the checks come out 2, 2 and 1 px wide
constexpr float checkSize = 2.0f;
constexpr float minimumCheckScale = 0.8f; // below this editor scale the checks stop shrinking
// Rim width of the round well behind a rotary knob, handed to fillBezelledEllipse.
constexpr float knobWellBezel = 1.8f;
constexpr float knobEndMargin = juce::MathConstants<float>::pi / 6.0f; // the ring stops 30 degrees short
constexpr float capGap = 0.8f;        // between the ring and the cap
constexpr float capFaceInset = 0.05f; // of the cap's size, on each side
constexpr float tickWidth = 2.0f;
constexpr float sliderPopupFontHeight = 12.0f;

// One colour id in both themes.
struct ThemeColour
{
    int id;
    juce::Colour modern, vintage;
};

// A slot of the base class's colour scheme with its value in each theme, written through
// setUIColour rather than setColour.
struct SchemeEntry
{
    Scheme::UIColour slot;
    juce::Colour modern, vintage;
};

// Applied before themeColours in both apply methods. The defaultFill slot is what opaque combo
// boxes, labels and knobs paint behind themselves through getThemeColour.
const SchemeEntry schemeEntries[] = {
    {Scheme::windowBackground, Palette::nearBlack, Palette::cream},
    {Scheme::widgetBackground, Palette::darkGrey, Palette::khaki},
    {Scheme::defaultText, Palette::grey, Palette::nearBlack},
    {Scheme::defaultFill, juce::Colours::black, juce::Colours::black},
};

// Every entry is passed to setColour on each theme change, after the scheme slots, so findColour
// on a widget returns the theme's value unless the widget sets its own colour for that id.
const ThemeColour themeColours[] = {
    {0xa000000, juce::Colours::black, juce::Colours::black},
    {0xa000001, juce::Colours::white, juce::Colours::white},
    {0xa000002, juce::Colours::white, juce::Colours::white},
    {Button::buttonColourId, Palette::darkGrey, juce::Colours::black},
    {Button::buttonOnColourId, Palette::green, Palette::lightGreen},
    {Button::textColourOffId, Palette::grey, Palette::darkGrey},
    {Button::textColourOnId, juce::Colours::black, juce::Colours::black},
    {0xa500000, Palette::green, Palette::lightGreen},
    {0xa500001, Palette::lightGrey, Palette::lightGrey},
    {0xa300000, juce::Colours::black, juce::Colours::black},             // meter background
    {0xa300001, juce::Colour (0x7fdededeu), juce::Colour (0x7fdededeu)}, // meter markers
    {0xa300002, Palette::green, Palette::lightGreen},                    // meter bar
    {0xa400000, Palette::lightGrey, Palette::lightGrey},                 // meter thumb
    {RenderView::backgroundColourId, juce::Colours::black, juce::Colours::black},
    {0xa700000, juce::Colours::black, juce::Colours::black}, // ruler background
    {0xa700001, Palette::lightGrey, Palette::lightGreen},    // ruler markers
    {juce::Slider::backgroundColourId, juce::Colours::black, juce::Colours::black},
    {juce::Slider::trackColourId, Palette::green, Palette::lightGreen},
    {juce::Slider::thumbColourId, Palette::lightGrey, Palette::lightGrey},
    {juce::Slider::rotarySliderFillColourId, Palette::green, Palette::lightGreen},
    {juce::Slider::rotarySliderOutlineColourId, Palette::darkGrey, Palette::darkGrey},
    {juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack, juce::Colours::transparentBlack},
    {juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack,
     juce::Colours::transparentBlack},
    {juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack,
     juce::Colours::transparentBlack},
    {juce::Label::backgroundColourId, juce::Colours::black, juce::Colours::black},
    {juce::Label::backgroundWhenEditingColourId, juce::Colours::black, juce::Colours::black},
    {juce::Label::textColourId, Palette::lightGrey.darker (0.4f), Palette::lightGrey},
    {juce::TextEditor::highlightColourId, juce::Colour (0x3fffffffu), juce::Colour (0x3fffffffu)},
    {juce::ComboBox::backgroundColourId, juce::Colours::black, juce::Colours::black},
    {juce::ComboBox::buttonColourId, Palette::darkGrey, Palette::darkGrey},
    {juce::ComboBox::arrowColourId, Palette::lightGrey, Palette::lightGrey},
    {juce::ComboBox::textColourId, Palette::lightGrey, Palette::lightGrey},
    {juce::PopupMenu::backgroundColourId, juce::Colours::white, juce::Colours::white},
    {juce::PopupMenu::highlightedBackgroundColourId, Palette::grey, Palette::grey},
    {juce::PopupMenu::textColourId, Palette::nearBlack, Palette::nearBlack},
    {juce::PopupMenu::headerTextColourId, Palette::grey, Palette::grey},
    {juce::BubbleComponent::backgroundColourId, juce::Colours::white, juce::Colours::white},
    {juce::BubbleComponent::outlineColourId, juce::Colours::transparentBlack,
     juce::Colours::transparentBlack},
    {juce::TooltipWindow::backgroundColourId, juce::Colours::white, juce::Colours::white},
    {juce::TooltipWindow::textColourId, juce::Colours::black, juce::Colours::black},
    {juce::TooltipWindow::outlineColourId, juce::Colours::transparentBlack, juce::Colours::transparentBlack},
};

using namespace Drawing;

// Which corners of a key are rounded: only those where neither adjoining edge joins a neighbour.
struct Corners
{
    bool topLeft, topRight, bottomLeft, bottomRight;
};

// A key joined on its left squares both left corners; one joined on left and right, as in the
// middle of a row, keeps no rounded corner at all.
Corners cornersOf (const juce::Button& button)
{
    const int edges = button.getConnectedEdgeFlags();
    const bool left = (edges & juce::Button::ConnectedOnLeft) != 0;
    const bool right = (edges & juce::Button::ConnectedOnRight) != 0;
    const bool top = (edges & juce::Button::ConnectedOnTop) != 0;
    const bool bottom = (edges & juce::Button::ConnectedOnBottom) != 0;
    return {!left && !top, !right && !top, !left && !bottom, !right && !bottom};
}

// Picks the on or off text colour from the toggle state and passes it through enabledOrDisabled;
// standard and round buttons both use it.
juce::Colour buttonTextColour (Button& button)
{
    return enabledOrDisabled (button, button.findColour (button.getToggleState() ? Button::textColourOnId
                                                                                 : Button::textColourOffId));
}
} // namespace

SornLookAndFeel::SornLookAndFeel()
{
    setTheme (Themes::modern);
}

SornLookAndFeel::~SornLookAndFeel() = default;

juce::String SornLookAndFeel::getName() const
{
    return "Sorn";
}

juce::StringArray SornLookAndFeel::getThemeNames() const
{
    // Exactly two names, modern first; themeChanged acts on no others.
    return {juce::String (Themes::modern), juce::String (Themes::vintage)};
}

//==============================================================================
void SornLookAndFeel::applyModernColours()
{
    auto& scheme = getCurrentColourScheme();

    // Scheme slots first, then the colour ids; each loop reads only the modern column.
    for (const auto& entry : schemeEntries)
        scheme.setUIColour (entry.slot, entry.modern);

    for (const auto& colour : themeColours)
        setColour (colour.id, colour.modern);
}

// Same two loops as applyModernColours, reading the vintage column.
void SornLookAndFeel::applyVintageColours()
{
    auto& scheme = getCurrentColourScheme();

    for (const auto& entry : schemeEntries)
        scheme.setUIColour (entry.slot, entry.vintage);

    for (const auto& colour : themeColours)
        setColour (colour.id, colour.vintage);
}

// A theme name other than the two leaves the colours and the background image as they were.
void SornLookAndFeel::themeChanged()
{
    const auto& theme = getCurrentTheme();

    if (theme == Themes::modern)
    {
        applyModernColours();

        // A fresh 5 px transparent tile each time the modern theme is chosen; the Graphics below
        // draws into it until the branch ends, and both check colours are the palette colours
        // darkened by half.
        backgroundImage = juce::Image (juce::Image::ARGB, checkTileSize, checkTileSize, true);
        juce::Graphics g (backgroundImage);
        g.fillCheckerBoard ({(float) checkTileSize, (float) checkTileSize}, checkSize, checkSize,
                            Palette::nearBlack.darker (0.5f), Palette::darkGrey.darker (0.5f));
    }
    else if (theme == Themes::vintage)
    {
        applyVintageColours();
        // The vintage picture comes from the embedded PNG data through Images::get.
        backgroundImage =
            Images::get ({VocalData::vintageBackground_png, VocalData::vintageBackground_pngSize});
    }
}

void SornLookAndFeel::drawBackground (juce::Graphics& g, juce::Rectangle<int> area, bool flip)
{
    // While the image is null, asks themeChanged to build it before drawing.
    if (backgroundImage.isNull())
        themeChanged();

    auto r = area;

    // Shifts the image left and up by the area's position and widens it by the same amount: an
    // area at (10, 20), 100 by 50, gives r from (-10, -20) to (100, 50), which still covers the
    // whole clip from (0, 0) to (100, 50).
    if (flip)
        r = {-area.getX(), -area.getY(), area.getWidth() + area.getX(), area.getHeight() + area.getY()};

    juce::Graphics::ScopedSaveState state (g);
    // The clip is the area's size at the origin, whatever the area's position, and the saved state
    // restores it on return.
    g.reduceClipRegion (0, 0, area.getWidth(), area.getHeight());

    if (getCurrentTheme() == Themes::modern)
    {
        // Below 80 % editor size the checks stop shrinking with the editor and show at half size.
        auto fill = r.toFloat();

        // The editor transform is a uniform scale.
        if (std::sqrt (std::abs (editorTransform.getDeterminant())) < minimumCheckScale)
        {
            // For editor scale s, t scales by 0.5 / s (0.6 gives about 0.83), so what is drawn
            // under both the editor transform and t comes out at 0.5; fill is mapped through t's
            // inverse so it covers the same area once t is added.
            const auto t = editorTransform.inverted().scaled (0.5f);
            fill = fill.transformedBy (t.inverted());
            g.addTransform (t);
        }

        // The tile is anchored at the origin of the current coordinates, so the checks do not move
        // with r.
        g.setTiledImageFill (backgroundImage, 0, 0, 1.0f);
        g.fillRect (fill);
        return;
    }

    // The picture keeps its top-left corner and at least its own size, growing just enough to cover.
    g.drawImageWithin (backgroundImage, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                       juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop |
                           juce::RectanglePlacement::fillDestination |
                           juce::RectanglePlacement::onlyIncreaseInSize,
                       false);
}

// The rim gradient runs from bezelDark at the top to bezelLight at the bottom and is fully
// transparent between a quarter and three quarters of the height, so only the top and bottom of
// the rim are shaded; the inner ellipse, shrunk through reducedBy by bezelWidth, then covers the
// middle in the given colour.
void SornLookAndFeel::fillBezelledEllipse (juce::Graphics& g, juce::Colour colour,
                                           juce::Rectangle<float> area, float bezelWidth)
{
    juce::ColourGradient rim (Palette::bezelDark, area.getX(), area.getY(), Palette::bezelLight, area.getX(),
                              area.getBottom(), false);
    rim.addColour (0.25, Palette::bezelDark.withAlpha (0.0f));
    rim.addColour (0.75, Palette::bezelLight.withAlpha (0.0f));
    g.setGradientFill (rim);
    g.fillEllipse (area);

    g.setColour (colour);
    g.fillEllipse (reducedBy (area, bezelWidth));
}

//==============================================================================
void SornLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

juce::CaretComponent* SornLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    return createWhiteCaret (keyFocusOwner);
}

void SornLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenu, const juce::String& text,
                                         const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                         const juce::Colour* textColour)
{
    drawMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText,
                  icon, textColour);
}

// Unlike getComboBoxFont, no height is passed to Fonts::get here.
juce::Font SornLookAndFeel::getPopupMenuFont()
{
    return Fonts::get (Fonts::metropolisRegular);
}

//==============================================================================
void SornLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int buttonX, int buttonY, int buttonW,
                                    int buttonH, juce::ComboBox& box)
{
    const auto bounds = box.getLocalBounds().toFloat();
    const bool pressed = box.isMouseButtonDown (false);
    // A pressed box moves its arrow and icon down by 1 px.
    const float drop = pressed ? 1.0f : 0.0f;

    // Opaque boxes first cover their corners with the theme's defaultFill, since the well is
    // rounded.
    if (box.isOpaque())
        g.fillAll (getThemeColour (Scheme::defaultFill));

    fillBezelledRoundedRectangle (g, box.findColour (juce::ComboBox::backgroundColourId), true, true, true,
                                  true, bounds, wellCorner, wellBezel);

    // A downward arrow half the button wide and a quarter of its height tall.
    const auto bw = (float) buttonW;
    // With buttonX 80, buttonY 0, buttonW 24 and buttonH 20: arrowX 76, arrowH 18, arrowTop 1, x0
    // 82 and y0 7.75, giving a triangle from (82, 7.75) through (88, 12.25) to (94, 7.75), 12 px
    // wide and 4.5 px tall.
    const int arrowX = (int) ((float) buttonX - bw / 6.0f);
    const auto arrowH = (float) (int) (0.9f * (float) buttonH);
    const auto arrowTop = (float) (int) ((float) buttonY + 0.1f * arrowH);
    const float x0 = (float) arrowX + bw / 4.0f;
    const float y0 = arrowTop + arrowH / 2.0f - arrowH / 8.0f + drop;

    juce::Path arrow;
    arrow.addTriangle (x0, y0, x0 + bw / 4.0f, y0 + arrowH / 4.0f, x0 + bw / 2.0f, y0);
    g.setColour (enabledOrDisabled (box, box.findColour (juce::ComboBox::arrowColourId)));
    g.fillPath (arrow);

    // Only for the framework's ComboBox with an icon: the icon goes over the first Label child, in
    // the text colour.
    if (auto* tessarkBox = dynamic_cast<ComboBox*> (&box);
        tessarkBox != nullptr && tessarkBox->getComboIcon() != nullptr)
    {
        juce::Label* label = nullptr;

        for (auto* child : box.getChildren())
            if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
                break;

        if (label == nullptr)
            return;

        const auto l = label->getBounds().toFloat();
        // A square 4 px shorter than the label, centred across it and 1 px below its top; a 20 px
        // label gives a 16 px square.
        const float s = std::max (0.0f, l.getHeight() - 4.0f);
        const juce::Rectangle<float> square (l.getX() + l.getWidth() * 0.5f - s * 0.5f,
                                             l.getY() + 1.0f + drop, s, s);

        auto path = tessarkBox->getComboIcon()->getOutlineAsPath();
        // Scaled to fit the square with its proportions kept.
        path.applyTransform (path.getTransformToScaleToFit (square, true));
        g.setColour (enabledOrDisabled (box, box.findColour (juce::ComboBox::textColourId)));
        g.fillPath (path);
    }

    // Shading comes after the arrow and icon so they lie under it.
    drawShadedRoundedRectangle (g, true, true, true, true, pressed, bounds, faceCorner, comboShadeInset);

    if (box.isEnabled())
    {
        // The veil shows while the mouse is over the box or a child, while it has focus, or while
        // its popup is open; this branch also sets the pointing-hand cursor.
        if (box.isMouseOverOrDragging (true) || box.hasKeyboardFocus (false) || box.isPopupActive())
        {
            box.setMouseCursor (juce::MouseCursor::PointingHandCursor);
            g.setColour (Palette::hoverOverlay);
            g.fillRoundedRectangle (reducedBy (bounds, comboShadeInset), faceCorner);
        }
    }
    else
    {
        // Disabled boxes get the darker veil instead, whatever the mouse does.
        g.setColour (Palette::shadowOverlay);
        g.fillRoundedRectangle (reducedBy (bounds, comboShadeInset), faceCorner);
    }
}

juce::Font SornLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Half the box height: a 24 px box uses 12 px text.
    return Fonts::get (Fonts::metropolisRegular, (float) box.getHeight() * 0.5f);
}

juce::Label* SornLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new Label();
    // The label takes no clicks, so presses reach the combo box itself.
    label->setInterceptsMouseClicks (false, false);
    return label;
}

void SornLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 2 px in from the left, 3 from the top and 1 from the bottom, 16 px kept free for the arrow.
    constexpr int arrowSpace = 14;
    const auto b = box.getLocalBounds();
    // A 100 px box with textIndent 10: w4 96, available 82, so the label starts at x 12 and is 72
    // px wide; under 18 px wide, available is 0.
    const int w4 = std::max (0, b.getWidth() - 4);
    const int available = w4 >= arrowSpace ? w4 - arrowSpace : 0;
    int indent = 0;

    // The indent is capped at the available width, so the label's width never goes below 0; other
    // combo boxes get no indent.
    if (auto* tessarkBox = dynamic_cast<ComboBox*> (&box))
        indent = std::min (tessarkBox->textIndent, available);

    label.setBounds (b.getX() + 2 + indent, b.getY() + 3, available - indent,
                     std::max (0, b.getHeight() - 4));
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void SornLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto b = label.getLocalBounds().toFloat();
    // Half the height as corner radius makes the well a pill: a 24 px label gets r 12.
    const float r = 0.5f * (float) label.getHeight();
    const bool editing = label.isBeingEdited();
    const bool enabled = label.isEnabled();

    if (label.isOpaque())
        g.fillAll (getThemeColour (Scheme::defaultFill));

    const auto background = label.findColour (juce::Label::backgroundColourId);
    const bool hasWell = !background.isTransparent();

    if (hasWell)
    {
        fillBezelledRoundedRectangle (g, background, true, true, true, true, b, r, wellBezel);
        // State is saved only with a well and restored at the end under the same condition; the
        // clip keeps text and veils inside the rounded well.
        g.saveState();
        g.reduceClipRegion (roundedPath (b, r));
    }

    if (editing)
    {
        if (auto* editor = label.getCurrentTextEditor())
        {
            // The editor is shown transparent over the well, with the label's justification, inset
            // r / 4 from the left and r / 2 narrower: r 12 gives x 3 and width w - 6.
            editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
            editor->setJustification (label.getJustificationType());
            editor->setBounds ((int) (r * 0.25f), editor->getY(), (int) (b.getWidth() - r * 0.5f),
                               editor->getHeight());
        }
    }
    else
    {
        // A slider's own text box uses its whole bounds, as does a label without a well; in a well
        // the text keeps clear of the rim and sits a pixel low.
        auto textArea = b.toNearestInt();

        // For a 24 px label left-justified in a well, r 12 gives inset 5, so text spans x 5 to w -
        // 5 and y 3 to 23.
        if (hasWell && dynamic_cast<juce::Slider*> (label.getParentComponent()) == nullptr)
        {
            const float inset =
                label.getJustificationType() == juce::Justification::centred ? 2.0f : 0.25f * r + 2.0f;
            textArea =
                juce::Rectangle<int> (juce::roundToInt (b.getX() + inset), juce::roundToInt (b.getY() + 2.0f),
                                      juce::roundToInt (std::max (0.0f, b.getWidth() - 2.0f * inset)),
                                      juce::roundToInt (std::max (0.0f, b.getHeight() - 4.0f)))
                    .translated (0, 1);
        }

        g.setColour (enabledOrDisabled (label, label.findColour (juce::Label::textColourId)));
        g.setFont (getLabelFont (label));
        g.drawText (label.getText(), textArea, label.getJustificationType(), false);
    }

    const bool editable = label.isEditableOnSingleClick() || label.isEditableOnDoubleClick();

    // The hover veil needs an enabled label that could be edited and is not being edited; r - 2
    // matches the 2 px inset so the veil follows the well's curve.
    if (enabled && !editing && editable && label.isMouseOverOrDragging (false))
    {
        g.setColour (Palette::hoverOverlay);
        g.fillRoundedRectangle (reducedBy (b, 2.0f), r - 2.0f);
    }
    else if (!enabled && hasWell)
    {
        // A disabled label without a well gets no darker veil.
        g.setColour (Palette::shadowOverlay);
        g.fillRoundedRectangle (reducedBy (b, 2.0f), r - 2.0f);
    }

    if (hasWell)
    {
        // Shading last, inside the clip, then the state saved above is restored.
        drawShadedRoundedRectangle (g, true, true, true, true, false, b, r - 2.0f, 2.0f);
        g.restoreState();
    }
}

juce::Font SornLookAndFeel::getLabelFont (juce::Label& label)
{
    return getEmbeddedLabelFont (label);
}

//==============================================================================
juce::Slider::SliderLayout SornLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Linear sliders and knobs without a value box use the plain layout.
    if (slider.getTextBoxPosition() == juce::Slider::NoTextBox || !slider.isRotary())
        return getPlainSliderLayout (slider);

    // The knob keeps nearly the whole component; its value box, a quarter of the height tall and
    // five sevenths of the width wide, lies over the gap at the bottom of the ring.
    const int w = slider.getWidth(), h = slider.getHeight();
    // A 70 by 80 knob gets slider bounds (1, 1, 68, 78) and a text box at (10, 60), 50 by 20.
    const int q = std::min (h / 4, h);
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = {1, 1, std::max (0, w - 2), std::max (0, h - 2)};
    layout.textBoxBounds = {w / 7, h - q, std::max (0, w - 2 * (w / 7)), std::max (0, q)};
    return layout;
}

juce::Font SornLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    // Slider popups use a fixed 12 px face, not one sized to the slider.
    return Fonts::get (Fonts::metropolisRegular, sliderPopupFontHeight);
}

juce::Label* SornLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    return createSliderValueBox (slider);
}

int SornLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return getLinearSliderThumbRadius (slider);
}

void SornLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                        juce::Slider& slider)
{
    drawLinearSliderWithMarkers (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void SornLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float,
                                                  float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawLinearSliderTrack (g, x, y, width, height, slider);
}

void SornLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sp,
                                             float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawLinearSliderFillAndThumb (g, x, y, width, height, sp, slider, {2.0f, true});
}

void SornLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float v, float,
                                        float, juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    // styleOf selects 0, 1 or 2 below; any other value draws as style 0.
    const int style = styleOf (slider);
    const juce::Rectangle<float> area ((float) x, (float) y, (float) width, (float) height);

    if (slider.isOpaque())
        g.fillAll (getThemeColour (Scheme::defaultFill));

    const auto well = enabledOrDisabled (slider, slider.findColour (juce::Slider::backgroundColourId));
    const bool hasWell = !well.isTransparent();

    if (hasWell)
        fillBezelledEllipse (g, well, area, knobWellBezel);

    // The ring is 30 degrees shorter at each end than the slider's rotary range; style 1 draws its
    // arcs and ticks from the end, but its pointer stands where style 0's would.
    const auto rotary = slider.getRotaryParameters();
    // The margin applies only when the rotary range stops at its ends; for a range of 216 to 504
    // degrees it gives 246 to 474, a span of 228, and v 0.5 points at 360.
    const float margin = rotary.stopAtEnd ? knobEndMargin : 0.0f;
    const float start = rotary.startAngleRadians + margin;
    const float end = rotary.endAngleRadians - margin;
    const float span = end - start;
    const float pointer = start + v * span;
    // Style 1 runs its arcs and ticks backwards from end, so its value arc spans from end down to
    // the pointer, since end - (1 - v) * span equals start + v * span.
    const float arcStart = style == 1 ? end : start;
    const float arcSpan = style == 1 ? -span : span;
    const float arcValue = style == 1 ? 1.0f - v : v;

    // The ring is three quarters of the component, inset an eighth on each side, and its stroke is
    // a seventh of its width: 80 px wide gives a 60 px ring about 8.6 px thick.
    const juce::Rectangle<float> ring ((float) x + (float) width / 8.0f, (float) y + (float) height / 8.0f,
                                       std::max (0.0f, 0.75f * (float) width),
                                       std::max (0.0f, 0.75f * (float) height));
    const auto centre = ring.getCentre();
    const float thickness = ring.getWidth() / 7.0f;
    const auto fill = enabledOrDisabled (slider, slider.findColour (juce::Slider::rotarySliderFillColourId));

    // Returns the outline of the stroked arc with rounded ends, so it can be filled and used as a
    // clip.
    auto arcPath = [&] (float from, float to)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, ring.getWidth() * 0.5f, ring.getHeight() * 0.5f, 0.0f, from, to,
                           true);
        juce::Path stroked;
        juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (stroked, arc);
        return stroked;
    };

    // Without stopAtEnd no track, ticks or value arc are drawn, only the cap and its dot.
    if (rotary.stopAtEnd)
    {
        const auto track = arcPath (arcStart, arcStart + arcSpan);
        g.setColour (enabledOrDisabled (slider, slider.findColour (juce::Slider::rotarySliderOutlineColourId)));
        g.fillPath (track);

        // Ticks stay in the thumb colour when disabled, and inside the ring.
        if (auto* s = dynamic_cast<Slider*> (&slider); s != nullptr && s->getMarkerList().getNumMarkers() > 0)
        {
            juce::Graphics::ScopedSaveState state (g);
            // Clipped to the track so only the part of each tick that crosses the ring shows.
            g.reduceClipRegion (track);
            g.setColour (slider.findColour (juce::Slider::thumbColourId));

            const auto tickCentre = area.getCentre();
            // Integer division: a 90 px knob gives ticks from radius 30 to 36 around the area's
            // centre, where the ring of radius 33.75 and about 9.6 px thick covers about 28.9 to
            // 38.6.
            const float inner = (float) (height / 3);
            const float outer = inner + (float) (height / 15);

            for (int i = 0; i < s->getMarkerList().getNumMarkers(); ++i)
            {
                // Each marker position is taken as a 0 to 1 fraction along the arc, in the style's
                // direction.
                const auto p = (float) s->getMarkerList().getMarker (i)->position.resolve (nullptr);
                const float angle = arcStart + p * arcSpan;
                juce::Path tick;
                tick.startNewSubPath (pointOnCircle (tickCentre, inner, angle));
                tick.lineTo (pointOnCircle (tickCentre, outer, angle));
                g.strokePath (tick,
                              juce::PathStrokeType (tickWidth, juce::PathStrokeType::curved,
                                                    juce::PathStrokeType::rounded));
            }
        }

        // Style 2 lights from the middle of the range to the pointer.
        const float middle = end - span * 0.5f;
        // For style 2, middle + (2v - 1) * span / 2 equals start + v * span, so the arc runs from
        // the centre of the range to the pointer on either side.
        const auto value = style == 2 ? arcPath (middle, middle + (2.0f * v - 1.0f) * span * 0.5f)
                                      : arcPath (arcStart, arcStart + arcValue * arcSpan);
        // Vertical gradient from a darker fill at the knob centre to full fill at y 0; below the
        // centre it stays at the darker colour.
        g.setGradientFill (juce::ColourGradient (fill.darker (0.4f), centre.x, centre.y, fill, centre.x, 0.0f, false));
        g.fillPath (value);
    }

    // Cap, with its pointer dot half the dot's size inside the face's edge.
    const auto cap = reducedBy (ring, thickness + capGap);
    const auto capColour = enabledOrDisabled (slider, slider.findColour (juce::Slider::thumbColourId));
    // The cap's rim darkens towards the bottom, blended with bezelDark, around a face inset by 5 %
    // of its size.
    g.setGradientFill (juce::ColourGradient (capColour.darker (0.4f), cap.getX(), cap.getY(),
                                             capColour.darker (0.4f).overlaidWith (Palette::bezelDark), cap.getX(),
                                             cap.getBottom(), false));
    g.fillEllipse (cap);

    const auto face = cap.reduced (cap.getWidth() * capFaceInset, cap.getHeight() * capFaceInset);
    g.setColour (capColour);
    g.fillEllipse (face);

    // The dot is 1 px less than the ring thickness across, centred one dot width inside the face
    // edge along the pointer angle.
    const float dot = thickness - 1.0f;
    const auto dotCentre = pointOnCircle (face.getCentre(), face.getWidth() * 0.5f - dot, pointer);
    g.setColour (fill.darker (0.8f));
    g.fillEllipse (dotCentre.x - dot * 0.5f, dotCentre.y - dot * 0.5f, dot, dot);

    if (hasWell)
        drawShadedEllipse (g, false, area, 2.0f);

    // Overlay; none while the knob's value box is being typed into.
    const auto veil = reducedBy (area, 2.0f);

    // Disabled knobs always get the darker veil; enabled ones get the hover veil only while
    // hovered or focused and not being typed into.
    if (!enabled)
    {
        g.setColour (Palette::shadowOverlay);
        g.fillEllipse (veil);
    }
    else if (!isValueBoxInUse (slider) && isHoveredOrFocused (slider))
    {
        g.setColour (Palette::hoverOverlay);
        g.fillEllipse (veil);
    }
}

//==============================================================================
void SornLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int, int, const juce::String&,
                                                 const juce::Justification&, juce::GroupComponent& group)
{
    // In "Vintage" a flat panel without a rim.
    const float bezel = getCurrentTheme() == Themes::modern ? wellBezel : 0.0f;
    fillBezelledRoundedRectangle (g, getThemeColour (Scheme::widgetBackground), true, true, true, true,
                                  group.getLocalBounds().toFloat(), wellCorner, bezel);
}

//==============================================================================
void SornLookAndFeel::drawStandardButton (juce::Graphics& g, Button& button)
{
    const bool enabled = button.isEnabled();
    const bool pressed = button.isMouseButtonDown (false);
    const auto b = button.getLocalBounds().toFloat();
    const auto face = reducedBy (b, keyFaceInset);
    // Corners come from cornersOf, so joined keys share square edges in well, face and shading
    // alike.
    const auto corners = cornersOf (button);

    // The well is always black; only the face takes the button's on or off colour.
    fillBezelledRoundedRectangle (g, juce::Colours::black, corners.topLeft, corners.topRight,
                                  corners.bottomLeft, corners.bottomRight, b, wellCorner, wellBezel);

    juce::Path facePath;
    facePath.addRoundedRectangle (face.getX(), face.getY(), face.getWidth(), face.getHeight(), faceCorner,
                                  faceCorner, corners.topLeft, corners.topRight, corners.bottomLeft,
                                  corners.bottomRight);
    g.setColour (enabledOrDisabled (
        button,
        button.findColour (button.getToggleState() ? Button::buttonOnColourId : Button::buttonColourId)));
    g.fillPath (facePath);

    if (button.getButtonText().isNotEmpty())
    {
        g.setColour (buttonTextColour (button));
        // Text is half the face height and moves down 1 px while pressed; drawFittedText with a
        // minimum scale of 1 never squeezes it horizontally.
        g.setFont (Fonts::get (Fonts::metropolisRegular, face.getHeight() * 0.5f));
        g.drawFittedText (button.getButtonText(), face.toNearestInt().translated (0, pressed ? 1 : 0),
                          juce::Justification::centred, 100, 1.0f);
    }

    // Shading is drawn over the face and text, with the pressed state passed on.
    drawShadedRoundedRectangle (g, corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight,
                                pressed, face, faceCorner, 1.0f);

    // The hover veil is fully rounded even where the key joins a neighbour.
    if (enabled)
    {
        if (isHoveredOrFocused (button))
        {
            g.setColour (Palette::hoverOverlay);
            g.fillRoundedRectangle (face, faceCorner);
        }
    }
    else
    {
        g.setColour (Palette::shadowOverlay);
        g.fillRoundedRectangle (face, faceCorner);
    }
}

void SornLookAndFeel::drawAlternateButton (juce::Graphics& g, Button& button)
{
    const bool enabled = button.isEnabled();
    const bool pressed = button.isMouseButtonDown (false);
    const auto b = button.getLocalBounds().toFloat();
    // Shading and veils use the ellipse 2 px inside the well.
    const auto inner = reducedBy (b, 2.0f);

    fillBezelledEllipse (g, juce::Colours::black, b, wellBezel);

    // The lit ring shows only while enabled and toggled on, 5 px inside the edge, and darkens by
    // 0.4 while pressed.
    if (enabled && button.getToggleState())
    {
        const auto on = button.findColour (Button::buttonOnColourId);
        g.setColour (pressed ? on.darker (pressedRingDarkening) : on);
        g.strokePath (ellipsePath (reducedBy (b, ringInset)), juce::PathStrokeType (ringWidth));
    }

    if (button.getButtonText().isNotEmpty())
    {
        // Text sits 2 px inside the edge and 1 px low, one more while pressed; a 20 px button uses
        // 12 px text, and drawText shortens text that does not fit with an ellipsis.
        const juce::Rectangle<int> textArea (juce::roundToInt (b.getX() + 2.0f),
                                             juce::roundToInt (b.getY() + 2.0f) + 1 + (pressed ? 1 : 0),
                                             juce::roundToInt (std::max (0.0f, b.getWidth() - 4.0f)),
                                             juce::roundToInt (std::max (0.0f, b.getHeight() - 4.0f)));
        g.setColour (buttonTextColour (button));
        g.setFont (Fonts::get (Fonts::metropolisRegular, b.getHeight() * 0.6f));
        g.drawText (button.getButtonText(), textArea, juce::Justification::centred, true);
    }

    drawShadedEllipse (g, pressed, inner, 2.0f);

    if (enabled)
    {
        if (isHoveredOrFocused (button))
        {
            g.setColour (Palette::hoverOverlay);
            g.fillEllipse (inner);
        }
    }
    else
    {
        g.setColour (Palette::shadowOverlay);
        g.fillEllipse (inner);
    }
}

void SornLookAndFeel::drawTextButton (juce::Graphics& g, Button& button)
{
    drawTextOnlyButton (g, button);
}

} // namespace Tessark
