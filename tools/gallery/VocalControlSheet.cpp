/*
 * Renders every control that the vocal look-and-feel draws, in one theme, as a list of named
 * samples. renderVocalControls builds a VocalSheet, whose look-and-feel is set to the theme once,
 * and calls its sections in a fixed order, so the samples come out in that order. Each section
 * builds and configures controls and passes them to add, which photographs each one through shoot
 * on a stage of its own. Menu items and backgrounds skip the stage: the look-and-feel paints them
 * straight into images, which go through addImage. vocalSheetColours sets up a second
 * look-and-feel in the same theme only to read the sheet's colours.
 */
#include "ControlSheet.h"

#include "Stage.h"

#include "framework/widgets/Button.h"
#include "framework/widgets/ComboBox.h"
#include "framework/widgets/Label.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Slider.h"
#include "vocal/SornLookAndFeel.h"

namespace TarvoGallery
{

namespace
{
// One state shown for each kind of button: its name in the sample, the toggle and enabled flags
// set before the shot, and where the pointer is.
struct ButtonState
{
    const char* name;
    bool toggled, enabled;
    Pointer pointer;
};

// Eight states. Keys and round buttons use all of them; textButtons skips the two pressed ones, so
// text buttons get six samples.
const ButtonState buttonStates[] = {
    {"normal", false, true, Pointer::away},       {"hover", false, true, Pointer::over},
    {"down", false, true, Pointer::pressed},      {"toggled", true, true, Pointer::away},
    {"toggled-hover", true, true, Pointer::over}, {"toggled-down", true, true, Pointer::pressed},
    {"disabled", false, false, Pointer::away},    {"toggled-disabled", true, false, Pointer::away},
};

constexpr int knobSize = 66; // as the vocal editor's

struct VocalSheet
{
    // The theme "Vintage" gives the prefix "sorn-vintage-", so the knob sample "from-start-min" is
    // named "sorn-vintage-knob-from-start-min".
    explicit VocalSheet (const juce::String& theme)
        : prefix ("sorn-" + theme.toLowerCase() + "-")
    {
        // Set before anything is drawn, because every sample in this sheet is drawn by this one
        // look-and-feel.
        lf.setTheme (theme);
    }

    // Shared by every sample: passed to each stage, called directly for menu items and
    // backgrounds, and its editorTransform is changed by backgrounds.
    Tessark::SornLookAndFeel lf;
    juce::String prefix;
    std::vector<Sample> samples;

    // shoot puts c on a stage of its own, which waits for the pointer lock, so c must stay alive
    // until the call returns; callers keep it in a local or a temporary.
    void add (const juce::String& group, const juce::String& name, juce::Component& c, Pointer pointer)
    {
        addImage (group, name, shoot (c, lf, pointer));
    }

    void addImage (const juce::String& group, const juce::String& name, juce::Image image)
    {
        // The group is repeated in the name because state names such as "normal" recur across
        // groups, and names must be unique over all samples.
        samples.push_back ({group, prefix + group + "-" + name, std::move (image)});
    }

    //==============================================================================
    void labels()
    {
        // Labels are shot only away and hovered; none is pressed.
        const std::pair<Pointer, const char*> states[] = {{Pointer::away, "normal"},
                                                          {Pointer::over, "hover"}};

        for (const auto& [pointer, stateName] : states)
        {
            auto label = makeLabel ("-12.5 dB");
            add ("label", stateName, *label, pointer);
        }

        auto disabled = makeLabel ("-12.5 dB");
        disabled->setEnabled (false);
        add ("label", "disabled", *disabled, Pointer::away);

        auto centred = makeLabel ("2.50 kHz");
        centred->setJustificationType (juce::Justification::centred);
        add ("label", "centred", *centred, Pointer::away);

        auto left = makeLabel ("120 Hz");
        left->setJustificationType (juce::Justification::centredLeft);
        // Wider and taller than makeLabel's 66 x 22, leaving room beside the left-aligned text.
        left->setSize (80, 24);
        add ("label", "left", *left, Pointer::away);

        // Without a background colour a label is plain text: no well, no shading, no veil.
        for (const bool enabled : {true, false})
        {
            auto plain = makeLabel ("INTENSITY");
            plain->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
            plain->setJustificationType (juce::Justification::centred);
            plain->setEnabled (enabled);
            add ("label", enabled ? "no-well" : "no-well-disabled", *plain, Pointer::away);
        }

        // Not one of the embedded faces: drawn in Metropolis Medium at half the height instead.
        auto otherFace = makeLabel ("0.0 dB");
        otherFace->setFont (juce::Font (15.0f));
        otherFace->setSize (60, 24);
        add ("label", "default-face", *otherFace, Pointer::away);
    }

    // The defaults every label sample starts from: right-aligned, Metropolis Medium at 11, 66 x
    // 22. Callers override the justification, size or font afterwards.
    static std::unique_ptr<Tessark::Label> makeLabel (const juce::String& text)
    {
        auto label = std::make_unique<Tessark::Label>();
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredRight);
        label->setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisMedium, 11.0f));
        label->setSize (66, 22);
        return label;
    }

    //==============================================================================
    void knobs()
    {
        const std::pair<int, const char*> styles[] = {{0, "from-start"}, {1, "to-end"}, {2, "from-centre"}};
        const std::pair<double, const char*> values[] = {{0.0, "min"}, {0.5, "centre"}, {1.0, "max"}};

        // Three styles times three values give nine knob samples, each at rest.
        for (const auto& [style, styleName] : styles)
            for (const auto& [value, valueName] : values)
            {
                auto knob = makeKnob (style, value, knobSize);
                add ("knob", juce::String (styleName) + "-" + valueName, *knob, Pointer::away);
            }

        // The hovered and disabled knobs both use style 0 at 0.7, so the two can be compared
        // directly.
        auto hovered = makeKnob (0, 0.7, knobSize);
        add ("knob", "hover", *hovered, Pointer::over);

        auto disabled = makeKnob (0, 0.7, knobSize);
        disabled->setEnabled (false);
        add ("knob", "disabled", *disabled, Pointer::away);

        // Ticks inside the ring: style 1 mirrors them.
        for (const auto& [style, name] : {std::pair<int, const char*> {0, "ticks"}, {1, "ticks-to-end"}})
        {
            auto ticked = makeKnob (style, 0.4, knobSize);
            for (const auto position : {0.0, 0.25, 0.5, 0.75, 1.0})
                ticked->getMarkerList().setMarker (juce::String (position), juce::RelativeCoordinate (position));
            add ("knob", name, *ticked, Pointer::away);
        }

        // Without stop-at-end: only well, cap and pointer dot, over the full rotary range.
        auto endless = makeKnob (0, 0.25, knobSize);
        // Keeps the knob's own start and end angles and turns off only stop-at-end.
        endless->setRotaryParameters (endless->getRotaryParameters().startAngleRadians,
                                      endless->getRotaryParameters().endAngleRadians, false);
        add ("knob", "no-stop-at-end", *endless, Pointer::away);

        // As the vocal editor's knobs: JUCE's default text box, drawn over the gap of the ring.
        auto boxed = makeKnob (1, 0.3, knobSize);
        // Text box on the left, not editable, 80 x 20.
        boxed->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
        // The range is 20 to 20000 in steps of 1, skewed so that 1000 sits at the middle of
        // travel; 9000 is therefore shown as "9000 Hz".
        boxed->setRange (20.0, 20000.0, 1.0);
        boxed->setSkewFactorFromMidPoint (1000.0);
        boxed->setValue (9000.0, juce::dontSendNotification);
        boxed->setTextValueSuffix (" Hz");
        add ("knob", "with-value-box", *boxed, Pointer::away);
    }

    void faders()
    {
        // Style 2 is shown below, at and above the middle, because its fill runs from the centre
        // in either direction.
        const std::tuple<int, double, const char*> states[] = {
            {0, 0.75, "from-start"}, {1, 0.25, "to-end"}, {2, 0.25, "from-centre-low"},
            {2, 0.75, "from-centre-high"}, {2, 0.5, "from-centre-centre"}};

        for (const auto& [style, value, name] : states)
            add ("fader", name, *makeFader (style, value), Pointer::away);

        // Style 2 across: the fill runs from the exact middle of the track.
        for (const auto& [value, name] : {std::pair<double, const char*> {0.3, "across-low"}, {0.8, "across-high"}})
        {
            auto across = makeFader (2, value);
            // makeFader's 20 x 120 upright fader is turned horizontal and resized to 160 x 24.
            across->setSliderStyle (juce::Slider::LinearHorizontal);
            across->setSize (160, 24);
            add ("fader", name, *across, Pointer::away);
        }
    }

    //==============================================================================
    void comboBoxes()
    {
        const std::pair<Pointer, const char*> states[] = {{Pointer::away, "normal"},
                                                          {Pointer::over, "hover"}};

        for (const auto& [pointer, stateName] : states)
        {
            auto box = makeComboBox();
            add ("combo", stateName, *box, pointer);
        }

        auto disabled = makeComboBox();
        disabled->setEnabled (false);
        add ("combo", "disabled", *disabled, Pointer::away);

        auto indented = makeComboBox();
        // The field is set directly, and resized is then called so that the layout picks up the
        // new indent.
        indented->textIndent = 24;
        indented->resized();
        add ("combo", "indent", *indented, Pointer::away);

        for (const bool enabled : {true, false})
        {
            const auto icon = Tessark::EmbeddedResources::settingsIcon();
            auto withIcon = makeComboBox();
            // The embedded icon bytes are decoded into a drawable. The text is cleared, and the
            // box shrinks to 48 x 28.
            withIcon->setComboIcon (juce::Drawable::createFromImageData (icon.data, (size_t) icon.size));
            withIcon->setText ({}, juce::dontSendNotification);
            withIcon->setSize (48, 28);
            withIcon->setEnabled (enabled);
            add ("combo", enabled ? "icon" : "icon-disabled", *withIcon, Pointer::away);
        }
    }

    static std::unique_ptr<Tessark::ComboBox> makeComboBox()
    {
        auto box = std::make_unique<Tessark::ComboBox>();
        // Item ids start at 1, so setSelectedId (1) selects "Peak" without notifying anyone.
        box->addItemList ({"Peak", "Average"}, 1);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setSize (110, 26);
        return box;
    }

    //==============================================================================
    void keys()
    {
        for (const auto& state : buttonStates)
        {
            auto key = makeButton ("RTA IN", 0, state.toggled, state.enabled);
            key->setSize (60, 26);
            add ("key", state.name, *key, state.pointer);
        }

        // Three keys in a row: the joined corners are square, the hover veil stays round.
        struct Row : juce::Component
        {
            Row()
            {
                const std::pair<const char*, int> keys[] = {
                    {"A", juce::Button::ConnectedOnRight},
                    {"B", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight},
                    {"C", juce::Button::ConnectedOnLeft},
                };

                for (const auto& [text, edges] : keys)
                {
                    // The toggle argument is evaluated before emplace_back, when the vector holds
                    // 0, 1 and 2 keys in turn, so only B is toggled. setBounds then runs with
                    // sizes 1, 2 and 3, giving x = 0, 40 and 80.
                    auto& key = buttons.emplace_back (makeButton (text, 0, buttons.size() == 1, true));
                    key->setConnectedEdges (edges);
                    key->setBounds (40 * (int) (buttons.size() - 1), 0, 40, 26);
                    addAndMakeVisible (*key);
                }

                setSize (120, 26);
            }

            std::vector<std::unique_ptr<Tessark::Button>> buttons;
        };

        // One row is shot twice. Stage's destructor moves the pointer away and takes the row back
        // out of its window, so the same component can be staged again.
        Row row;
        add ("key", "joined", row, Pointer::away);
        add ("key", "joined-hover", row, Pointer::over);
    }

    void roundButtons()
    {
        for (const auto& state : buttonStates)
        {
            // Style 1 at 36 x 36.
            auto button = makeButton ("A", 1, state.toggled, state.enabled);
            button->setSize (36, 36);
            add ("round", state.name, *button, state.pointer);
        }
    }

    void textButtons()
    {
        for (const auto& state : buttonStates)
        {
            if (state.pointer == Pointer::pressed)
                continue;

            auto button = makeButton ("Settings", 2, state.toggled, state.enabled);
            button->setSize (80, 24);
            add ("text-button", state.name, *button, state.pointer);
        }
    }

    // Style 0 is used here for keys, 1 for round buttons and 2 for text buttons. The toggle state
    // is set without notification.
    static std::unique_ptr<Tessark::Button> makeButton (const juce::String& text, int style, bool toggled,
                                                        bool enabled)
    {
        auto button = std::make_unique<Tessark::Button>();
        button->setButtonText (text);
        button->setStyle (style);
        button->setToggleState (toggled, juce::dontSendNotification);
        button->setEnabled (enabled);
        return button;
    }

    //==============================================================================
    void menuItems()
    {
        struct Item
        {
            const char* name;
            // These fields follow drawPopupMenuItem's arguments in the same order.
            bool separator, active, highlighted, ticked, subMenu;
            const char* text;
        };

        const Item items[] = {
            {"plain", false, true, false, false, false, "Documentation"},
            {"highlighted", false, true, true, false, false, "Documentation"},
            {"ticked", false, true, false, true, false, "Vintage"},
            {"submenu", false, true, false, false, true, "Theme"},
            {"inactive", false, false, false, false, false, "v1.0.1"},
            {"separator", true, true, false, false, false, ""},
        };

        for (const auto& item : items)
        {
            // Each item gets its own cleared 180 x 24 image, filled with the menu's background
            // colour first because the item is drawn on top of it.
            juce::Image image (juce::Image::ARGB, 180, 24, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.fillAll (lf.findColour (juce::PopupMenu::backgroundColourId));
            // No shortcut text, icon or text colour is passed.
            lf.drawPopupMenuItem (g, image.getBounds(), item.separator, item.active, item.highlighted,
                                  item.ticked, item.subMenu, item.text, {}, nullptr, nullptr);
            addImage ("menu", item.name, image);
        }
    }

    //==============================================================================
    void groups()
    {
        // A plain JUCE group with an empty id and the text "FILTERS". It is drawn through lf once
        // shoot stages it.
        juce::GroupComponent group ({}, "FILTERS");
        group.setSize (114, 60);
        add ("group", "panel", group, Pointer::away);
    }

    void backgrounds()
    {
        // The modern background follows editorTransform, so it is drawn at scale 1 and 0.75. The
        // transform is then reset to identity so that later drawing is unaffected.
        if (lf.getCurrentTheme() == Tessark::Themes::modern)
        {
            const std::pair<float, const char*> scales[] = {{1.0f, "full-size"},
                                                            {0.75f, "three-quarter-size"}};

            for (const auto& [scale, name] : scales)
            {
                lf.editorTransform = juce::AffineTransform::scale (scale);
                addImage ("background", name, drawBackground (120, 72));
            }

            lf.editorTransform = {};
            return;
        }

        // The picture at its own size, cut to the area; and an area twice as wide as the picture,
        // which it covers at twice its size, cut off at the bottom (shown here at a tenth).
        addImage ("background", "natural-size", drawBackground (240, 100));
        // 2400 x 512 scaled by a tenth gives 240 x 51.2, so the height is given as 51.
        addImage ("background", "twice-as-wide",
                  drawBackground (2400, 512).rescaled (240, 51, juce::Graphics::highResamplingQuality));
    }

    // A cleared ARGB software image of the requested size, painted entirely by the look-and-feel's
    // background drawing.
    juce::Image drawBackground (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        lf.drawBackground (g, image.getBounds(), false);
        return image;
    }
};
} // namespace

std::vector<Sample> renderVocalControls (const juce::String& theme)
{
    // The order of these calls is the order of the returned samples.
    VocalSheet sheet (theme);
    sheet.knobs();
    sheet.faders();
    sheet.labels();
    sheet.comboBoxes();
    sheet.keys();
    sheet.roundButtons();
    sheet.textButtons();
    sheet.menuItems();
    sheet.groups();
    sheet.backgrounds();
    return std::move (sheet.samples);
}

SheetColours vocalSheetColours (const juce::String& theme)
{
    // A look-and-feel of its own, used only to read colours. The caption is the text colour at 80
    // % alpha.
    Tessark::SornLookAndFeel lf;
    lf.setTheme (theme);
    using Scheme = juce::LookAndFeel_V4::ColourScheme;
    const auto text = lf.getThemeColour (Scheme::defaultText);
    return {lf.getThemeColour (Scheme::windowBackground), text, text.withMultipliedAlpha (0.8f)};
}

} // namespace TarvoGallery
