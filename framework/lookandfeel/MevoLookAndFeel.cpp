/*
 * Gives the Mevo look: a tiled background texture, recessed bezelled wells, knobs ringed by seven
 * lamps, keys set in a well with a glow behind the face, and text and icons filled with a
 * checkerboard one physical pixel per cell. The constructor loads the texture and fills the
 * theme's colour scheme and the per-component colours that every draw method later reads through
 * findColour or getThemeColour. Menu items, the caret, linear sliders and value boxes go to the
 * shared helpers of the base LookAndFeel. Combo boxes, labels, knobs, group outlines and standard
 * buttons are drawn here. editorTransform, set from outside, is read by drawBackground and
 * fillCheckeredPath to size tiles and checker cells against the editor's scale.
 */
#include "framework/lookandfeel/MevoLookAndFeel.h"

#include "framework/resources/BusResources.h"
#include "framework/widgets/ComboBox.h"
#include "framework/lookandfeel/DrawingHelpers.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Meter.h"
#include "framework/widgets/MeterThumb.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Slider.h"

namespace Tessark
{

namespace
{
using Scheme = juce::LookAndFeel_V4::ColourScheme;

// Bezel width of the wells behind labels and combo boxes.
constexpr float labelBezel = 2.0f;
constexpr float comboCorner = 8.0f;
constexpr float comboShadeCorner = 6.0f;
constexpr float knobBezel = 2.0f;
constexpr float lampWidth = 4.0f;
constexpr float lampLength = 2.0f;
// With an odd count the middle lamp, index 3, falls exactly on the middle of the range, which
// style 2 lights unconditionally.
constexpr int numLamps = 7;
constexpr float knobEndMargin = juce::MathConstants<float>::pi / 6.0f; // lamps stop 30 degrees short
// Length of the horizontal arms that each side bracket of a group outline reaches in by.
constexpr int groupBracket = 8;
constexpr float groupRounding = 4.0f;
// How far a button's face sits inside its well; the bevel quadrilaterals span this gap.
constexpr float buttonFaceInset = 3.0f;
// Opacity of the transparency layer in which a button's on-glow or off-hollow is drawn.
constexpr float buttonGlowOpacity = 0.65f;

using namespace Drawing;

// The editor transform is a uniform scale.
float scaleOf (const juce::AffineTransform& t)
{
    // A uniform scale s has determinant s*s, so the square root returns s; for example, scale 1.5
    // gives 2.25 and then 1.5. abs keeps a mirrored transform from producing a NaN.
    return std::sqrt (std::abs (t.getDeterminant()));
}

// A soft white glow along an arc of the ellipse in the area, and when enabled a brighter line on
// the arc's top part.
void drawRingGlow (juce::Graphics& g, juce::Rectangle<float> area, float start, float end,
                   float highlightStart, float highlightEnd, bool enabled)
{
    // The arc is only a centreline. Stroking it 8 px wide and drawing a drop shadow of that
    // stroke, without filling it, leaves a soft band with no hard edge.
    juce::Path arc;
    arc.addCentredArc (area.getCentreX(), area.getCentreY(), area.getWidth() * 0.5f, area.getHeight() * 0.5f,
                       0.0f, start, end, true);
    juce::Path glow;
    juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (glow, arc);
    juce::DropShadow (juce::Colours::white.withAlpha (0.1f), 8, {}).drawForPath (g, glow);

    // Disabled knobs keep only the faint wide glow.
    if (!enabled)
        return;

    juce::Path highlightArc;
    highlightArc.addCentredArc (area.getCentreX(), area.getCentreY(), area.getWidth() * 0.5f,
                                area.getHeight() * 0.5f, 0.0f, highlightStart, highlightEnd, true);
    juce::Path highlight;
    juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (highlight, highlightArc);
    juce::DropShadow (juce::Colours::white, 4, {}).drawForPath (g, highlight);
}

// A radial fill from the centre of the area to its top-left corner that brightens towards the rim.
void fillRim (juce::Graphics& g, juce::Rectangle<float> area, float innerAlpha, float outerAlpha,
              bool disabled)
{
    // The gradient's radius runs from the centre to the area's corner, so on a square area the
    // ellipse's edge sits near 0.707 of it. For a 40 px square, the stops at 0.65 and 0.75 fall at
    // about 18.4 and 21.2 px, so the visible rim ramps up in the last few pixels before the 20 px
    // edge.
    juce::ColourGradient rim (juce::Colour (0x00ffffffu), area.getCentre(),
                              juce::Colours::white.withAlpha (outerAlpha), area.getTopLeft(), true);
    rim.addColour (0.65, juce::Colour (0x00ffffffu));
    rim.addColour (0.75, juce::Colours::white.withAlpha (innerAlpha));

    // Disabled rims keep a quarter of their brightness.
    if (disabled)
        rim.multiplyOpacity (0.25f);

    g.setGradientFill (rim);
    g.fillEllipse (area);
}
} // namespace

MevoLookAndFeel::MevoLookAndFeel()
{
    // The texture is loaded once here, and drawBackground tiles it on every paint.
    textureImage = Images::get (BusResources::backgroundTexture());

    // These scheme slots are what getThemeColour returns, for example defaultFill behind opaque
    // widgets and widgetBackground for group brackets.
    auto& scheme = getCurrentColourScheme();
    scheme.setUIColour (Scheme::windowBackground, Palette::nearBlack);
    scheme.setUIColour (Scheme::widgetBackground, Palette::grey);
    scheme.setUIColour (Scheme::defaultText, Palette::lightGrey.withAlpha (0.55f));
    scheme.setUIColour (Scheme::defaultFill, juce::Colours::black);

    // Each pair is applied through setColour in order, so if an id appeared twice the later entry
    // would win.
    const std::pair<int, juce::Colour> colours[] = {
        {0xa000000, juce::Colours::black},
        {0xa000001, juce::Colours::white.darker (0.25f)},
        {0xa000002, juce::Colour (0xffccccccu)},
        {Button::buttonOnColourId, Palette::green},
        {Button::buttonColourId, Palette::grey},
        {Button::textColourOnId, juce::Colours::black},
        {Button::textColourOffId, juce::Colours::black},
        {Meter::backgroundColourId, juce::Colours::black},
        {Meter::markerColourId, juce::Colour (0x7fdededeu)}, // light grey at half alpha
        {Meter::barColourId, Palette::green},
        {MeterThumb::thumbColourId, juce::Colours::lightgrey.darker (0.25f)},
        {0xa500000, Palette::green},
        {0xa500001, Palette::lightGrey},
        {0xa700000, juce::Colours::black},                // ruler background
        {0xa700001, Palette::lightGrey.withAlpha (0.6f)}, // ruler markers
        {0xa800000, juce::Colours::black},                // render view background
        {juce::Slider::backgroundColourId, juce::Colour (0xffa8a8a8u)},
        {juce::Slider::thumbColourId, juce::Colour (0xffa8a8a8u)},
        {juce::Slider::trackColourId, Palette::green},
        {juce::Slider::rotarySliderFillColourId, juce::Colours::white},
        {juce::Slider::rotarySliderOutlineColourId, juce::Colours::black},
        {juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack},
        {juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack},
        {juce::Label::backgroundColourId, juce::Colours::black},
        {juce::Label::backgroundWhenEditingColourId, juce::Colours::black},
        {juce::Label::textColourId, Palette::green},
        {juce::TextEditor::highlightColourId, juce::Colour (0x7fffffffu)},
        {juce::TextEditor::highlightedTextColourId, juce::Colours::black},
        {juce::ComboBox::backgroundColourId, juce::Colours::black},
        {juce::ComboBox::textColourId, Palette::green},
        {juce::PopupMenu::backgroundColourId, juce::Colours::white},
        {juce::PopupMenu::highlightedBackgroundColourId, Palette::grey},
        {juce::PopupMenu::textColourId, Palette::nearBlack},
        {juce::PopupMenu::headerTextColourId, Palette::grey},
        {juce::BubbleComponent::backgroundColourId, juce::Colours::white},
        {juce::BubbleComponent::outlineColourId, juce::Colours::transparentBlack},
        {juce::TooltipWindow::backgroundColourId, juce::Colours::white},
        {juce::TooltipWindow::textColourId, juce::Colours::black},
        {juce::TooltipWindow::outlineColourId, juce::Colours::transparentBlack},
    };

    // The pairs are unpacked with structured bindings.
    for (const auto& [id, colour] : colours)
        setColour (id, colour);
}

MevoLookAndFeel::~MevoLookAndFeel() = default;

juce::String MevoLookAndFeel::getName() const
{
    return "Mevo";
}

//==============================================================================
void MevoLookAndFeel::fillCheckeredPath (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                         bool vignette)
{
    // The clip and fill below change the context's state, so the state is restored on return.
    juce::Graphics::ScopedSaveState state (g);
    // After this clip, the fillAll and checkerboard below cover only the path's shape.
    g.reduceClipRegion (path, juce::AffineTransform());
    const auto b = path.getBounds();

    // An empty path gives a zero size, and that skips the vignette mask.
    const int maskWidth = juce::roundToInt (b.getWidth());
    const int maskHeight = juce::roundToInt (b.getHeight());

    // Only JUCE's software renderer draws the vignette; the editor, painted through the OpenGL
    // context, goes without. (Asking for the current OpenGL context instead would make the bus
    // plug-in link libGL for this alone.)
    const bool softwareRenderer =
        dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext()) != nullptr;

    // The mask fades the path out towards its edges, and only on the software renderer.
    if (vignette && softwareRenderer && maskWidth > 0 && maskHeight > 0)
    {
        // The final argument clears the image, so pixels the gradient leaves transparent clip
        // everything away.
        juce::Image mask (juce::Image::ARGB, maskWidth, maskHeight, true);
        {
            juce::Graphics m (mask);
            // The fade is radial from the mask's centre to just past its top-left corner: opaque
            // at the centre and fully transparent from 0.85 of that radius. For a 100 x 40 mask
            // the radius is about 56.5 px, so alpha reaches zero about 48 px from the centre.
            juce::ColourGradient fade (juce::Colours::white, (float) (maskWidth / 2),
                                       (float) (maskHeight / 2), juce::Colours::white.withAlpha (0.0f), -2.0f,
                                       -2.0f, true);
            fade.addColour (0.85, juce::Colours::white.withAlpha (0.0f));
            m.setGradientFill (fade);
            m.fillAll();
        }
        // The mask is drawn at the path bounds' origin, since it was rendered from (0, 0).
        g.reduceClipRegion (mask, juce::AffineTransform::translation (b.getX(), b.getY()));
    }

    // One cell per physical pixel, whatever the display scale and editor size.
    float cell = 1.0f;

    // With a display scale of 2, a cell of 0.5 logical units covers one physical pixel.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        if (display->scale != 1.0)
            cell = 1.0f / (float) display->scale;

    // Undoing the editor's scale keeps cells one pixel wide. For example, display scale 2 with the
    // editor at 0.5 gives a cell of 0.5 times 2, which is 1 unit, and 1 times 0.5 times 2 is one
    // physical pixel.
    cell *= scaleOf (editorTransform.inverted());

    // A 30 % tint first covers the clipped shape, and the checkerboard then alternates the colour
    // overlaid with its contrasting colour against the colour at 85 %.
    g.setColour (colour.withAlpha (0.3f));
    g.fillAll();
    g.fillCheckerBoard (b, cell, cell, colour.overlaidWith (colour.contrasting (1.0f).withAlpha (0.65f)),
                        colour.withAlpha (0.85f));
}

void MevoLookAndFeel::drawBackground (juce::Graphics& g, juce::Rectangle<int> area, bool flip)
{
    // Without flip only the area itself is filled. With flip the rectangle runs from minus the
    // area's origin to its far corner. For example, area (10, 20, 100, 50) becomes (-10, -20, 110,
    // 70), which covers the whole clip set below.
    auto r = area.toFloat();

    if (flip)
        r = {(float) -area.getX(), (float) -area.getY(), (float) (area.getWidth() + area.getX()),
             (float) (area.getHeight() + area.getY())};

    juce::Graphics::ScopedSaveState state (g);
    // The clip starts at (0, 0) with the area's size, not at the area's position.
    g.reduceClipRegion (0, 0, area.getWidth(), area.getHeight());

    // Below 80 % editor size the tiles stop shrinking with the editor and show at half their size.
    constexpr float minimumTextureScale = 0.8f;

    // Below the threshold, t scales by 0.5/s, so the tiles' net scale is 0.5 whatever s is. For
    // example, at s = 0.6, t is about 0.833, and r is mapped through t's inverse so that it still
    // covers the same region.
    if (scaleOf (editorTransform) < minimumTextureScale)
    {
        const auto t = editorTransform.inverted().scaled (0.5f);
        r = r.transformedBy (t.inverted());
        g.addTransform (t);
    }

    // Tiles are anchored at the origin, so they line up however r is offset.
    g.setTiledImageFill (textureImage, 0, 0, 1.0f);
    g.fillRect (r);
}

//==============================================================================
void MevoLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

// The white caret comes from the shared base helper.
juce::CaretComponent* MevoLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    return createWhiteCaret (keyFocusOwner);
}

// Menu items are drawn by the base helper shared with the other look-and-feel, using this class's
// colours and menu font.
void MevoLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenu, const juce::String& text,
                                         const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                         const juce::Colour* textColourToUse)
{
    drawMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText,
                  icon, textColourToUse);
}

juce::Font MevoLookAndFeel::getPopupMenuFont()
{
    return Fonts::get (Fonts::metropolisRegular);
}

//==============================================================================
void MevoLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int,
                                    juce::ComboBox& box)
{
    // The pressed state nudges the icon down a pixel and inverts the shading.
    const auto bounds = box.getLocalBounds().toFloat();
    const bool pressed = box.isMouseButtonDown (false);

    // Opaque boxes are cleared first so that the well's rounded corners show the theme fill.
    if (box.isOpaque())
        g.fillAll (getThemeColour (Scheme::defaultFill));

    fillBezelledRoundedRectangle (g, box.findColour (juce::ComboBox::backgroundColourId), true, true, true,
                                  true, bounds, comboCorner, labelBezel);

    // An icon is drawn only for the framework ComboBox that has one. Its position comes from the
    // first child Label, which is the text box made by createComboBoxTextBox.
    if (auto* tessarkBox = dynamic_cast<ComboBox*> (&box);
        tessarkBox != nullptr && tessarkBox->getComboIcon())
    {
        juce::Label* label = nullptr;

        for (auto* child : box.getChildren())
            if ((label = dynamic_cast<juce::Label*> (child)) != nullptr)
                break;

        if (label != nullptr)
        {
            const auto l = label->getBounds().toFloat();
            // This leaves a 4 px margin above and below. For example, a 30 px label gives a 22 px
            // square, centred across it and starting 4 px down, or 5 px while pressed.
            const float s = std::max (0.0f, l.getHeight() - 8.0f);
            const juce::Rectangle<float> square (l.getX() + l.getWidth() * 0.5f - s * 0.5f,
                                                 l.getY() + 4.0f + (pressed ? 1.0f : 0.0f), s, s);

            auto path = tessarkBox->getComboIcon()->getOutlineAsPath();
            // Passing true keeps the icon's proportions inside the square.
            path.applyTransform (path.getTransformToScaleToFit (square, true));

            const auto c = box.findColour (juce::ComboBox::textColourId);

            if (box.isEnabled())
            {
                // Enabled icons get the vignetted checker fill and a saturated glow half the
                // icon's size.
                fillCheckeredPath (g, path, c, true);
                juce::DropShadow (c.withSaturation (1.0f), (int) s / 2, {}).drawForPath (g, path);
            }
            else
            {
                g.setColour (getDisabledColour (c).withMultipliedAlpha (0.5f));
                g.fillPath (path);
            }
        }
    }

    // The shading is inverted while the box is pressed, so the well reads as pushed in.
    drawShadedRoundedRectangle (g, true, true, true, true, pressed, bounds, comboShadeCorner, 2.0f);

    if (box.isEnabled())
    {
        // Open popups keep the hover veil on the box.
        if (isHoveredOrFocused (box) || box.isPopupActive())
        {
            g.setColour (Palette::hoverOverlay);
            g.fillRoundedRectangle (reducedBy (bounds, 2.0f), comboShadeCorner);
        }
    }
    else
    {
        g.setColour (Palette::shadowOverlay);
        g.fillRoundedRectangle (reducedBy (bounds, 2.0f), comboShadeCorner);
    }
}

juce::Font MevoLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The font is half the box's height, and positionComboBoxText reapplies it on each layout.
    return Fonts::get (Fonts::metropolisRegular, (float) box.getHeight() * 0.5f);
}

juce::Label* MevoLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    // The ComboBox takes ownership of the returned label.
    return new Label();
}

void MevoLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the whole box, so its text is centred over the well that drawComboBox
    // filled.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void MevoLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto b = label.getLocalBounds().toFloat();
    // The radius is half the height, rounded down by integer division, which makes the label a
    // pill. For example, a height of 25 gives r = 12.
    const auto r = (float) (label.getHeight() / 2);
    const bool editing = label.isBeingEdited();

    if (label.isOpaque())
        g.fillAll (getThemeColour (Scheme::defaultFill));

    // A combo box has drawn the well already.
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr)
        fillBezelledRoundedRectangle (g, label.findColour (juce::Label::backgroundColourId), true, true, true,
                                      true, b, r, labelBezel);

    if (!editing)
    {
        const auto font = getLabelFont (label);
        // For example, r = 12 gives an inset of 7 px on each side of the text.
        const float inset = r * 0.25f + 4.0f;
        const juce::Rectangle<int> textArea (juce::roundToInt (b.getX() + inset),
                                             juce::roundToInt (b.getY() + 2.0f),
                                             juce::roundToInt (std::max (0.0f, b.getWidth() - 2.0f * inset)),
                                             juce::roundToInt (std::max (0.0f, b.getHeight() - 4.0f)));
        const auto colour = enabledOrDisabled (label, label.findColour (juce::Label::textColourId));

        juce::Graphics::ScopedSaveState state (g);
        // The text is clipped inside the bezel, 2 px in, so long text cannot spill over it.
        g.reduceClipRegion (roundedPath (reducedBy (b, 2.0f), r));

        juce::GlyphArrangement glyphs;
        // A line longer than the width is cut off without an ellipsis.
        glyphs.addCurtailedLineOfText (font, label.getText(), 0.0f, 0.0f, (float) textArea.getWidth(), false);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), (float) textArea.getX(), (float) textArea.getY(),
                              (float) textArea.getWidth(), (float) textArea.getHeight(),
                              label.getJustificationType());
        juce::Path text;
        // The glyphs become a path so that the checker fill and glow can follow their outlines.
        glyphs.createPath (text);

        if (label.isEnabled())
        {
            fillCheckeredPath (g, text, colour, false);
            // The glow radius equals the text's height.
            juce::DropShadow (colour.withSaturation (1.0f), (int) text.getBounds().getHeight(), {})
                .drawForPath (g, text);
        }
        else
        {
            g.setColour (colour);
            g.fillPath (text);
        }
    }
    else if (auto* editor = label.getCurrentTextEditor())
    {
        // While editing, the editor is made transparent so that the well shows through. It is also
        // kept a quarter of the radius in from each end.
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        editor->setJustification (label.getJustificationType());
        editor->setBounds ((int) (r * 0.25f), editor->getY(), (int) (b.getWidth() - r * 0.5f),
                           editor->getHeight());
    }

    if (label.isEnabled())
    {
        // Hover shows only when the label is neither being edited nor pressed.
        if (!editing && label.isMouseOver (false) && !label.isMouseButtonDown (false))
        {
            g.setColour (Palette::hoverOverlay);
            g.fillRoundedRectangle (reducedBy (b, 2.0f), r - 2.0f);
        }
    }
    else
    {
        g.setColour (Palette::shadowOverlay);
        g.fillRoundedRectangle (reducedBy (b, 2.0f), r - 2.0f);
    }

    // The shading lies 2 px in, matching the overlays' radius of r - 2.
    drawShadedRoundedRectangle (g, true, true, true, true, false, b, r - 2.0f, 2.0f);
}

juce::Font MevoLookAndFeel::getLabelFont (juce::Label& label)
{
    return getEmbeddedLabelFont (label);
}

//==============================================================================
juce::Slider::SliderLayout MevoLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Sliders with no text box, and linear ones, use the shared plain layout.
    if (slider.getTextBoxPosition() == juce::Slider::NoTextBox || !slider.isRotary())
        return getPlainSliderLayout (slider);

    // A knob is a square of the height less a quarter and 4 px, its value box as wide beneath it.
    const int w = slider.getWidth(), h = slider.getHeight();
    // For example, with w = 80 and h = 100: q = 25 and s = 71. The knob is then at (4, 0, 71, 71)
    // and the box at (4, 75, 71, 25), leaving a 4 px gap.
    const int q = std::min (h / 4, h);
    const int s = std::max (0, h - q - 4);
    const int cx = (w - s) / 2;
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = {cx, 0, s, s};
    layout.textBoxBounds = {cx, h - q, s, q};
    return layout;
}

int MevoLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return getLinearSliderThumbRadius (slider);
}

juce::Label* MevoLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = createSliderValueBox (slider);
    // The value box may paint outside its bounds.
    label->setPaintingIsUnclipped (true);
    return label;
}

void MevoLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPos, float minSliderPos, float maxSliderPos,
                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawLinearSliderWithMarkers (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void MevoLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                  float, float, float, juce::Slider::SliderStyle,
                                                  juce::Slider& slider)
{
    drawLinearSliderTrack (g, x, y, width, height, slider);
}

void MevoLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sp,
                                             float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The default shape means no inner corner inset and no exact-centre fill.
    drawLinearSliderFillAndThumb (g, x, y, width, height, sp, slider, {});
}

void MevoLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float v,
                                        float, float, juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    const int style = styleOf (slider);
    // The lamp ring sits 2 px inside the bounds on every side, and the clamps keep it at zero
    // rather than negative.
    const auto w4 = (float) std::max (0, width - 4), h4 = (float) std::max (0, height - 4);
    const auto x2 = (float) (x + 2), y2 = (float) (y + 2);

    if (slider.isOpaque())
        g.fillAll (getThemeColour (Scheme::defaultFill));

    // Angles.
    const auto rotary = slider.getRotaryParameters();
    // With stopAtEnd, the lamps and pointer stop 30 degrees short of each end. Otherwise they span
    // the full rotary range.
    const float margin = rotary.stopAtEnd ? knobEndMargin : 0.0f;
    const float start = rotary.startAngleRadians + margin;
    const float end = rotary.endAngleRadians - margin;
    // v is the slider's proportion from 0 to 1, so v = 0.5 puts the pointer midway between start
    // and end.
    const float pointer = start + v * (end - start);

    // Lamps. Each angle is computed as the pointer's is, so that a lamp at an end of the range or at
    // its centre compares exactly equal to a pointer standing there.
    const juce::Point<float> centre (x2 + w4 * 0.5f, y2 + h4 * 0.5f);
    // Each lamp is a radial dash from outer - 2 to outer.
    const float outer = 0.5f + 0.5f * w4;
    const auto outline =
        enabledOrDisabled (slider, slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    const auto lit = slider.findColour (juce::Slider::rotarySliderFillColourId);
    constexpr int middleLamp = numLamps / 2;

    for (int i = 0; i < numLamps; ++i)
    {
        // In style 1 the steps are reversed, so lamp 0 sits at the end angle.
        const int step = style == 1 ? numLamps - 1 - i : i;
        const float angle = start + ((float) step / (float) (numLamps - 1)) * (end - start);

        bool isLit = false;

        // Style 1 lights lamps at or beyond the pointer. Style 2 lights the middle lamp and those
        // between it and the pointer: v = 0 lights lamps 0 to 3, v = 1 lights 3 to 6, and v = 0.5
        // lights only lamp 3. Any other style lights lamps from the start up to the pointer.
        if (style == 1)
            isLit = angle >= pointer;
        else if (style == 2)
            isLit = i == middleLamp || (v < 0.5f && i < middleLamp && angle >= pointer) ||
                    (v > 0.5f && i > middleLamp && angle <= pointer);
        else
            isLit = angle <= pointer;

        juce::Path line;
        line.startNewSubPath (pointOnCircle (centre, outer - lampLength, angle));
        line.lineTo (pointOnCircle (centre, outer, angle));
        juce::Path lamp;
        juce::PathStrokeType (lampWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt)
            .createStrokedPath (lamp, line);

        // Every lamp is first drawn in the outline colour. Lit lamps on an enabled knob then get a
        // radial fill and a halo over it.
        g.setColour (outline);
        g.fillPath (lamp);

        if (!(isLit && enabled))
            continue;

        const auto b = lamp.getBounds();
        // The middle lamp's gradient reaches one pixel further, so it reads slightly brighter.
        const auto corner =
            i == middleLamp ? b.getTopLeft() - juce::Point<float> (1.0f, 1.0f) : b.getTopLeft();
        g.setGradientFill (juce::ColourGradient (lit.withMultipliedAlpha (0.75f), b.getCentre(),
                                                 lit.withAlpha (0.0f), corner, true));
        g.fillPath (lamp);

        const auto haloArea = b.expanded (2.0f);
        juce::ColourGradient halo (lit.withMultipliedAlpha (0.33f), haloArea.getCentre(),
                                   lit.withAlpha (0.0f), b.getTopLeft() - juce::Point<float> (2.0f, 2.0f),
                                   true);
        halo.addColour (0.5, lit.withAlpha (0.0f));
        g.setGradientFill (halo);
        g.fillEllipse (haloArea);
    }

    // Body.
    const juce::Rectangle<float> body (x2 + 4.0f, y2 + 4.0f, std::max (0.0f, w4 - 8.0f),
                                       std::max (0.0f, h4 - 8.0f));
    auto bodyPath = ellipsePath (body);
    fillBezelledPath (g, bodyPath,
                      enabledOrDisabled (slider, slider.findColour (juce::Slider::backgroundColourId)),
                      knobBezel);

    // A dark centre that clears by 0.66 of the radius gives the body depth before the rim
    // brightens its edge.
    juce::ColourGradient shade (juce::Colours::black.withAlpha (0.5f), body.getCentre(),
                                juce::Colours::transparentBlack, body.getTopLeft(), true);
    shade.addColour (0.66, juce::Colours::transparentBlack);
    g.setGradientFill (shade);
    g.fillEllipse (body);
    fillRim (g, body, 0.75f, 1.0f, !enabled);

    // The bright highlight line stops three margins short of each end, and spans the full range
    // when margin is 0.
    const float highlightStart = rotary.startAngleRadians + 3.0f * margin;
    const float highlightEnd = rotary.endAngleRadians - 3.0f * margin;
    {
        // Both glows are clipped to their ellipse so that the wide stroke does not bleed outside
        // it.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (ellipsePath (body));
        drawRingGlow (g, reducedBy (body, 4.0f), start, end, highlightStart, highlightEnd, enabled);
    }

    // Cap.
    const juce::Rectangle<float> cap (body.getX() + body.getWidth() * 0.25f,
                                      body.getY() + body.getHeight() * 0.25f, body.getWidth() * 0.5f,
                                      body.getHeight() * 0.5f);
    const auto capColour = enabledOrDisabled (slider, slider.findColour (juce::Slider::thumbColourId));

    // The cap shades from its colour at the top to a darkened tone at the bottom, and its shadow
    // is offset down by a third of its height.
    g.setGradientFill (juce::ColourGradient (capColour, cap.getX(), cap.getY(),
                                             capColour.darker (0.4f).overlaidWith (Palette::shadeDark),
                                             cap.getX(), cap.getBottom(), false));
    g.fillEllipse (cap);
    juce::DropShadow (juce::Colours::black.withAlpha (0.5f), (int) cap.getWidth() / 2,
                      {0, (int) cap.getHeight() / 3})
        .drawForPath (g, ellipsePath (cap));

    // The face is inset 5 % on each side, so a thin ring of the cap's gradient shows around it.
    const auto face = cap.reduced (cap.getWidth() * 0.05f, cap.getHeight() * 0.05f);
    g.setColour (capColour);
    g.fillEllipse (face);
    fillRim (g, face, 0.5f, 0.75f, !enabled);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (ellipsePath (face));
        drawRingGlow (g, reducedBy (face, 4.0f), start, end, highlightStart, highlightEnd, enabled);
    }

    drawShadedEllipse (g, false, body, 0.0f);

    // Pointer.
    g.setColour (enabled ? juce::Colours::black : juce::Colours::black.withAlpha (0.5f));
    // For example, a 60 px body gives a pointer from 20 to 29 px out from the centre.
    g.drawLine ({pointOnCircle (body.getCentre(), body.getWidth() / 3.0f, pointer),
                 pointOnCircle (body.getCentre(), body.getWidth() / 2.0f - 1.0f, pointer)},
                1.0f);

    // Overlay; none while the knob's text box is being typed into.
    if (!enabled)
    {
        g.setColour (Palette::shadowOverlay);
        g.fillEllipse (body);
        return;
    }

    if (!isValueBoxInUse (slider) && isHoveredOrFocused (slider))
    {
        g.setColour (Palette::hoverOverlay);
        g.fillEllipse (reducedBy (body, 2.0f));
    }
}

//==============================================================================
void MevoLookAndFeel::drawGroupComponentOutline (juce::Graphics& g, int, int, const juce::String&,
                                                 const juce::Justification&, juce::GroupComponent& group)
{
    // Two square brackets are drawn, one on each side, 2 px in, with 8 px arms. The top and bottom
    // stay open between them.
    const auto b = reducedBy (group.getLocalBounds().toFloat(), 2.0f);
    const float x0 = b.getX(), y0 = b.getY(), x1 = b.getRight(), y1 = b.getBottom();
    const auto bracket = (float) groupBracket;

    juce::Path brackets;
    brackets.startNewSubPath (x0 + bracket, y0);
    brackets.lineTo (x0, y0);
    brackets.lineTo (x0, y1);
    brackets.lineTo (x0 + bracket, y1);
    brackets.startNewSubPath (x1 - bracket, y0);
    brackets.lineTo (x1, y0);
    brackets.lineTo (x1, y1);
    brackets.lineTo (x1 - bracket, y1);

    g.setColour (getThemeColour (Scheme::widgetBackground));
    // The corners are rounded with radius 4, and the brackets are stroked 2 px in the theme's
    // widget background colour.
    g.strokePath (brackets.createPathWithRoundedCorners (groupRounding),
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
void MevoLookAndFeel::drawStandardButton (juce::Graphics& g, Button& button)
{
    const bool enabled = button.isEnabled();
    const bool toggled = button.getToggleState();
    const bool pressed = button.isMouseButtonDown (false);
    const auto b = button.getLocalBounds().toFloat();
    // The key's face sits 3 px inside the well. The quadrilaterals below fill the top and bottom
    // bands of that gap as light and dark bevels.
    const auto face = reducedBy (b, buttonFaceInset);

    // The well and the bevel around the key.
    const auto well = juce::Colours::black.overlaidWith (Palette::bezelLight.withMultipliedAlpha (0.33f));
    g.setColour (enabled ? well : getDisabledColour (well));
    g.fillRect (b);

    juce::Path top;
    top.addQuadrilateral (b.getX(), b.getY(), face.getX(), face.getY(), face.getRight(), face.getY(),
                          b.getRight(), b.getY());
    g.setColour (Palette::bezelLight.withMultipliedAlpha (0.5f));
    g.fillPath (top);

    juce::Path bottom;
    bottom.addQuadrilateral (b.getX(), b.getBottom(), face.getX(), face.getBottom(), face.getRight(),
                             face.getBottom(), b.getRight(), b.getBottom());
    g.setColour (Palette::shadeDark);
    g.fillPath (bottom);

    // The face.
    const auto faceColour = enabledOrDisabled (
        button, button.findColour (toggled ? Button::buttonOnColourId : Button::buttonColourId));

    // Unpressed keys are raised. Pressed keys are set flat, with a dark gradient fading out by
    // mid-face.
    if (!pressed)
    {
        fillRaisedBezelledRoundedRectangle (g, faceColour, true, true, true, true, face, 0.0f, 1.0f);
    }
    else
    {
        fillBezelledRoundedRectangle (g, faceColour, true, true, true, true, face, 0.0f, 1.0f);
        juce::ColourGradient dip (faceColour.withMultipliedBrightness (0.2f), face.getX(), face.getY(),
                                  juce::Colours::transparentBlack, face.getX(), face.getBottom(), false);
        dip.addColour (0.5, juce::Colours::transparentBlack);
        g.setGradientFill (dip);
        g.fillRect (face);
    }

    // Index marks centred on each side of the face.
    const float hw = face.getWidth() * 0.5f, hh = face.getHeight() * 0.5f;
    const auto marks = reducedBy (face, 0.5f);
    const float cx = marks.getX() + (marks.getWidth() - hw) * 0.5f;
    const float cy = marks.getY() + (marks.getHeight() - hh) * 0.5f;
    g.setColour (enabledOrDisabled (button, button.findColour (Button::buttonColourId).withAlpha (0.3f)));
    g.fillRect (cx, face.getY() - 1.0f, hw, 1.0f);
    g.fillRect (cx, face.getBottom(), hw, 1.0f);
    g.fillRect (face.getX() - 1.0f, cy, 1.0f, hh);
    g.fillRect (face.getRight(), cy, 1.0f, hh);

    if (button.getButtonText().isNotEmpty())
    {
        auto textArea = face.toNearestInt();

        // Pressed text drops a pixel with the face.
        if (pressed)
            textArea.translate (0, 1);

        g.setColour (enabledOrDisabled (
            button, button.findColour (toggled ? Button::textColourOnId : Button::textColourOffId)));
        // The text is drawn at half the face's height.
        g.setFont (Fonts::get (Fonts::metropolisMedium, hh));
        g.drawText (button.getButtonText(), textArea, juce::Justification::centred, true);
    }

    // The lamp behind the face: a coloured glow when on, a dark hollow when off.
    g.beginTransparencyLayer (buttonGlowOpacity);

    if (enabled && toggled)
    {
        juce::DropShadow (faceColour.withSaturation (1.0f).withMultipliedAlpha (0.33f),
                          (int) (std::min (face.getWidth(), face.getHeight()) * 0.5f), {})
            .drawForRectangle (g, face.toNearestInt());

        auto glow = juce::Colours::white.interpolatedWith (faceColour, 0.65f).withAlpha (0.8f);

        // Faces that are not exactly square get a dimmer glow.
        if (face.getWidth() / face.getHeight() != 1.0f)
            glow = glow.withMultipliedAlpha (0.75f);

        // The radial glow reaches from the face's centre to the top of the button. fillAll covers
        // the whole clip, so the glow spreads beyond the face.
        g.setGradientFill (juce::ColourGradient (glow, face.getX() + hw, face.getY() + hh,
                                                 glow.withAlpha (0.0f), face.getX() + hw, 0.0f, true));
        g.fillAll();
    }
    else
    {
        // Off, unlit or disabled keys get a dark hollow at the face's centre and a tight shadow.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.25f), face.getX() + hw,
                                                 face.getY() + hh, juce::Colours::transparentBlack,
                                                 face.getX() + hw, face.getY(), true));
        g.fillRect (face);
        juce::DropShadow (Palette::shadeDark, 4, {}).drawForRectangle (g, face.toNearestInt());
    }

    g.endTransparencyLayer();

    // The corner flags are false and the radius is 0, so the shading keeps square corners to match
    // the face.
    drawShadedRoundedRectangle (g, false, false, false, false, pressed, face, 0.0f, 1.0f);

    if (enabled)
    {
        if (isHoveredOrFocused (button))
        {
            g.setColour (Palette::hoverOverlay);
            g.fillRect (face);
        }
    }
    else
    {
        // The disabled veil covers the whole well, not only the face.
        g.setColour (Palette::shadowOverlay);
        g.fillRect (b);
    }
}

// Alternate buttons draw nothing here.
void MevoLookAndFeel::drawAlternateButton (juce::Graphics&, Button&) {}

void MevoLookAndFeel::drawTextButton (juce::Graphics& g, Button& button)
{
    // Text buttons are only their text, drawn by the shared base helper.
    drawTextOnlyButton (g, button);
}

} // namespace Tessark
