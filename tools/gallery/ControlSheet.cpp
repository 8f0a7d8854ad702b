/*
 * Renders the bus panel's controls (knobs, faders, labels, buttons, menu items, meters and
 * backgrounds) in a fixed set of states into named images, then lays those images out as one
 * contact sheet. renderBusControls builds a Sheet, and each of its methods builds widgets, puts
 * them in a state and appends a Sample of group, "group-name" and image to the Sheet's samples,
 * all drawn with the Sheet's one look-and-feel. Plain widgets are captured through shoot, meters
 * through addShown, which keeps them on a Stage while their levels are set, and menu items and
 * backgrounds are painted straight into images. composeSheet then puts consecutive samples of a
 * group on one line, wrapping wide groups, and paints them at twice their size with captions.
 */
#include "ControlSheet.h"

#include "Stage.h"

#include "framework/resources/BusResources.h"
#include "framework/widgets/Button.h"
#include "framework/widgets/ComboBox.h"
#include "framework/widgets/IconButton.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Meter.h"
#include "framework/widgets/MeterThumb.h"
#include "framework/widgets/VUMeter.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/resources/Resources.h"
#include "framework/widgets/Slider.h"

#include "bus/SegmentedMeter.h"

#include <functional>

namespace TarvoGallery
{

namespace
{
// Collects samples in the order its methods are called. composeSheet starts a new line whenever
// the group changes, so each method adds all of its group's samples together, and
// renderBusControls's call order becomes the order of groups on the sheet.
struct Sheet
{
    // Shared by every sample. A change made to it, such as editorTransform in backgrounds, carries
    // into each later render until it is undone.
    Tessark::MevoLookAndFeel lf;
    std::vector<Sample> samples;

    // For widgets that need no live levels: shoot renders c with lf and the given pointer state.
    // Group "knob" and name "hover" give the sample name "knob-hover".
    void add (const juce::String& group, const juce::String& name, juce::Component& c, Pointer pointer)
    {
        samples.push_back ({group, group + "-" + name, shoot (c, lf, pointer)});
    }

    // For pictures painted directly rather than taken from a component; the image is moved into
    // the sample.
    void addImage (const juce::String& group, const juce::String& name, juce::Image image)
    {
        samples.push_back ({group, group + "-" + name, std::move (image)});
    }

    // Meters take levels only while they are showing: the levels are set on the stage.
    void addShown (const juce::String& group, const juce::String& name, juce::Component& c,
                   const std::function<void()>& whileShown, Pointer pointer = Pointer::away)
    {
        // The stage exists only in this scope. whileShown runs after it is built, so levels reach
        // a component that is already showing, and the snapshot is taken before the stage is
        // destroyed.
        Stage stage (c, lf);
        whileShown();

        // Only Pointer::over is acted on here, and only after whileShown has run; Pointer::pressed
        // gets no handling in this method.
        if (pointer == Pointer::over)
            stage.move (stage.centre());

        samples.push_back ({group, group + "-" + name, stage.snapshot()});
    }

    //==============================================================================
    void knobs()
    {
        // The style numbers go to makeKnob and then setStyle; the names only label captions. Three
        // styles times three values give nine samples, such as "knob-from-centre-max".
        const std::pair<int, const char*> styles[] = {{0, "from-start"}, {1, "to-end"}, {2, "from-centre"}};
        const std::pair<double, const char*> values[] = {{0.0, "min"}, {0.5, "centre"}, {1.0, "max"}};

        for (const auto& [style, styleName] : styles)
            for (const auto& [value, valueName] : values)
            {
                auto knob = makeKnob (style, value, 58);
                add ("knob", juce::String (styleName) + "-" + valueName, *knob, Pointer::away);
            }

        // Hover and disabled both use the from-centre style at 0.7, so the two differ only in
        // state.
        auto hovered = makeKnob (2, 0.7, 58);
        add ("knob", "hover", *hovered, Pointer::over);

        auto disabled = makeKnob (2, 0.7, 58);
        disabled->setEnabled (false);
        add ("knob", "disabled", *disabled, Pointer::away);

        // A knob with its value box below, as a slider's own text box draws.
        auto boxed = makeKnob (0, 0.25, 58);
        // With a text box the knob needs room below it: 80 pixels of height leave 60 for the dial
        // above the 20-pixel box.
        boxed->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 20);
        // The range is changed after makeKnob set 0.25 on a 0..1 range, so the value is set again
        // in the new units; -12 lies a quarter of the way from -24 to 24.
        boxed->setRange (-24.0, 24.0, 0.1);
        boxed->setValue (-12.0, juce::dontSendNotification);
        boxed->setSize (60, 80);
        add ("knob", "with-value-box", *boxed, Pointer::away);
    }

    //==============================================================================
    void faders()
    {
        const std::pair<double, const char*> values[] = {{0.0, "min"}, {0.5, "centre"}, {1.0, "max"}};

        for (const auto& [value, valueName] : values)
        {
            // Style 0 at each of the three values; the other styles follow below under their own
            // names.
            auto fader = makeFader (0, value);
            add ("fader", valueName, *fader, Pointer::away);
        }

        auto hovered = makeFader (0, 0.75);
        add ("fader", "hover", *hovered, Pointer::over);

        auto disabled = makeFader (0, 0.75);
        disabled->setEnabled (false);
        add ("fader", "disabled", *disabled, Pointer::away);

        // Styles 1 and 2 match the knob style names "to-end" and "from-centre". From-centre is
        // shown both below and above the middle.
        auto toEnd = makeFader (1, 0.25);
        add ("fader", "to-end", *toEnd, Pointer::away);

        auto fromCentre = makeFader (2, 0.25);
        add ("fader", "from-centre-low", *fromCentre, Pointer::away);

        auto fromCentreHigh = makeFader (2, 0.75);
        add ("fader", "from-centre-high", *fromCentreHigh, Pointer::away);

        auto marked = makeFader (0, 0.5);
        // The marker names are the positions as strings ("0", "0.25", and so on) and lie on the
        // fader's 0..1 range.
        for (const auto position : {0.0, 0.25, 0.5, 0.75, 1.0})
            marked->getMarkerList().setMarker (juce::String (position), juce::RelativeCoordinate (position));
        add ("fader", "markers", *marked, Pointer::away);

        // Built directly rather than through makeFader, so it keeps the default background colour
        // and has a text box at the right, 48 by 20.
        auto horizontal = std::make_unique<Tessark::Slider>();
        horizontal->setSliderStyle (juce::Slider::LinearHorizontal);
        horizontal->setTextBoxStyle (juce::Slider::TextBoxRight, false, 48, 20);
        horizontal->setRange (0.0, 10.0, 0.1);
        horizontal->setValue (6.5, juce::dontSendNotification);
        horizontal->setSize (200, 24);
        add ("fader", "horizontal", *horizontal, Pointer::away);
    }

    //==============================================================================
    void labels()
    {
        // The pointer is either away or over the label; there is no pressed label sample.
        const std::pair<Pointer, const char*> states[] = {{Pointer::away, "normal"},
                                                          {Pointer::over, "hover"}};

        for (const auto& [pointer, stateName] : states)
        {
            auto label = makeLabel ("-12.5 dB");
            add ("label", stateName, *label, pointer);
        }

        auto disabled = makeLabel ("4.00:1");
        disabled->setEnabled (false);
        add ("label", "disabled", *disabled, Pointer::away);

        auto centred = makeLabel ("2.50 kHz");
        centred->setJustificationType (juce::Justification::centred);
        centred->setSize (66, 22);
        add ("label", "centred", *centred, Pointer::away);

        // Not one of the embedded faces: drawn in Metropolis Medium at half the height instead.
        auto plain = makeLabel ("0.0 dB");
        plain->setFont (juce::Font (15.0f));
        plain->setSize (60, 24);
        add ("label", "default-face", *plain, Pointer::away);
    }

    // Right-justified Metropolis Medium at 11 points on a 60 by 22 box; centred and default-face
    // change one of these after the call.
    static std::unique_ptr<Tessark::Label> makeLabel (const juce::String& text)
    {
        auto label = std::make_unique<Tessark::Label>();
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredRight);
        label->setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisMedium, 11.0f));
        label->setSize (60, 22);
        return label;
    }

    //==============================================================================
    void buttons()
    {
        struct State
        {
            const char* name;
            bool toggled, enabled;
            Pointer pointer;
        };

        // Eight states. Only enabled buttons get hover or pressed, and disabled ones are shown
        // only with the pointer away.
        const State states[] = {
            {"normal", false, true, Pointer::away},       {"hover", false, true, Pointer::over},
            {"down", false, true, Pointer::pressed},      {"toggled", true, true, Pointer::away},
            {"toggled-hover", true, true, Pointer::over}, {"toggled-down", true, true, Pointer::pressed},
            {"disabled", false, false, Pointer::away},    {"toggled-disabled", true, false, Pointer::away},
        };

        for (const auto& state : states)
        {
            // Style 0 keys at 50 by 26, named like "key-toggled-hover".
            auto key = makeButton ("IN", 0, state.toggled, state.enabled);
            key->setSize (50, 26);
            add ("key", state.name, *key, state.pointer);
        }

        auto wide = makeButton ("PRE COMP", 0, true, true);
        wide->setSize (84, 28);
        add ("key", "wide-toggled", *wide, Pointer::away);

        for (const auto& state : states)
        {
            // Text buttons skip the two pressed states, so six of the eight states appear under
            // "text-button".
            if (state.pointer == Pointer::pressed)
                continue;

            auto text = makeButton ("Settings", 2, state.toggled, state.enabled);
            // Off and on text colours are set on each button, so toggled and untoggled captions
            // differ by colour.
            text->setColour (Tessark::Button::textColourOffId, Tessark::Palette::lightGrey);
            text->setColour (Tessark::Button::textColourOnId, Tessark::Palette::green);
            text->setSize (80, 24);
            add ("text-button", state.name, *text, state.pointer);
        }

        // The alternate style draws nothing in this look-and-feel.
        auto alternate = makeButton ("ALT", 1, false, true);
        alternate->setSize (50, 26);
        add ("text-button", "alternate-style", *alternate, Pointer::away);
    }

    // The toggle state is set without notification; the int style goes to setStyle unchanged.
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
    void iconButtons()
    {
        struct State
        {
            const char* name;
            bool toggled, enabled;
            Pointer pointer;
        };

        // Seven states: unlike the buttons there is no toggled-down.
        const State states[] = {
            {"normal", false, true, Pointer::away},           {"hover", false, true, Pointer::over},
            {"down", false, true, Pointer::pressed},          {"toggled", true, true, Pointer::away},
            {"toggled-hover", true, true, Pointer::over},     {"disabled", false, false, Pointer::away},
            {"toggled-disabled", true, false, Pointer::away},
        };

        const std::pair<Tessark::ResourceRecord, const char*> icons[] = {
            {Tessark::BusResources::inIcon(), "in"},
            {Tessark::BusResources::soloIcon(), "solo"},
            {Tessark::BusResources::resetIcon(), "reset"},
        };

        // Three icons times seven states give 21 samples, named like "icon-solo-toggled".
        for (const auto& [icon, iconName] : icons)
            for (const auto& state : states)
            {
                auto button = makeIconButton (icon, state.toggled, state.enabled);
                add ("icon", juce::String (iconName) + "-" + state.name, *button, state.pointer);
            }

        // Without colours of its own an icon button shows red.
        Tessark::IconButton bare;
        bare.setIcon (Tessark::BusResources::inIcon());
        bare.setSize (24, 24);
        add ("icon", "no-colours", bare, Pointer::away);
    }

    static std::unique_ptr<Tessark::IconButton> makeIconButton (Tessark::ResourceRecord icon, bool toggled,
                                                                bool enabled)
    {
        // The bus panel's switch colours: widget grey when off, green when on or pressed.
        auto button = std::make_unique<Tessark::IconButton>();
        button->setIcon (icon);
        button->setColour (Tessark::IconButton::iconColourId, Tessark::Palette::grey);
        button->setColour (Tessark::IconButton::iconOnColourId, Tessark::Palette::green);
        button->setColour (Tessark::IconButton::iconDownColourId, Tessark::Palette::green);
        // Pressing a button that is already on shows grey again, not green.
        button->setColour (Tessark::IconButton::iconOnDownColourId, Tessark::Palette::grey);
        button->setToggleState (toggled, juce::dontSendNotification);
        button->setEnabled (enabled);
        button->setSize (24, 24);
        return button;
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

        auto withIcon = makeComboBox();
        // The bell drawable stands in for text, and the text is cleared, so only the icon and the
        // box draw in the narrow 48 by 28 size.
        withIcon->setComboIcon (juce::Drawable::createFromImageData (
            Tessark::BusResources::bell().data, (size_t) Tessark::BusResources::bell().size));
        withIcon->setText ({}, juce::dontSendNotification);
        withIcon->setSize (48, 28);
        add ("combo", "icon", *withIcon, Pointer::away);

        auto withIconDisabled = makeComboBox();
        withIconDisabled->setComboIcon (juce::Drawable::createFromImageData (
            Tessark::BusResources::lowShelf().data, (size_t) Tessark::BusResources::lowShelf().size));
        withIconDisabled->setText ({}, juce::dontSendNotification);
        withIconDisabled->setSize (48, 28);
        withIconDisabled->setEnabled (false);
        add ("combo", "icon-disabled", *withIconDisabled, Pointer::away);
    }

    // Item ids start at 1, so "Modern" is id 1 and "Vintage" id 2; selecting id 1 shows "Modern".
    static std::unique_ptr<Tessark::ComboBox> makeComboBox()
    {
        auto box = std::make_unique<Tessark::ComboBox>();
        box->addItemList ({"Modern", "Vintage"}, 1);
        box->setSelectedId (1, juce::dontSendNotification);
        box->setSize (110, 26);
        return box;
    }

    //==============================================================================
    void menuItems()
    {
        // Built once outside the loop and held until menuItems returns; every item with icon set
        // gets a pointer to this same drawable.
        auto bell = juce::Drawable::createFromImageData (Tessark::BusResources::bell().data,
                                                         (size_t) Tessark::BusResources::bell().size);

        struct Item
        {
            const char* name;
            bool separator, active, highlighted, ticked, subMenu;
            const char* text;
            const char* shortcut;
            bool icon;
        };

        // Each row sets the flags drawPopupMenuItem takes. The separator row leaves text and
        // shortcut empty, and "icon-only-ticked" has an icon and a tick but no text.
        const Item items[] = {
            {"plain", false, true, false, false, false, "Documentation", "", false},
            {"highlighted", false, true, true, false, false, "Documentation", "", false},
            {"ticked", false, true, false, true, false, "100%", "", false},
            {"submenu", false, true, false, false, true, "Size", "", false},
            {"inactive", false, false, false, false, false, "v1.0.0", "", false},
            {"shortcut", false, true, false, false, false, "Copy To Clipboard", "Ctrl+C", false},
            {"icon", false, true, false, false, false, "Bell", "", true},
            {"icon-only-ticked", false, true, false, true, false, "", "", true},
            {"separator", true, true, false, false, false, "", "", false},
        };

        for (const auto& item : items)
        {
            // A cleared ARGB image filled with the popup background, so the item is seen on the
            // menu's own colour rather than on transparency.
            juce::Image image (juce::Image::ARGB, 180, 24, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            g.fillAll (lf.findColour (juce::PopupMenu::backgroundColourId));
            // Called on the look-and-feel directly, with no menu behind it; the last argument is
            // the optional text colour, left null so the look-and-feel picks one.
            lf.drawPopupMenuItem (g, image.getBounds(), item.separator, item.active, item.highlighted,
                                  item.ticked, item.subMenu, item.text, item.shortcut,
                                  item.icon ? bell.get() : nullptr, nullptr);
            addImage ("menu", item.name, image);
        }
    }

    //==============================================================================
    void groups()
    {
        // An empty component name, with "DRIVE" as the text drawn in the outline.
        juce::GroupComponent group ({}, "DRIVE");
        group.setSize (114, 60);
        add ("group", "outline", group, Pointer::away);
    }

    //==============================================================================
    void meters()
    {
        struct Case
        {
            const char* name;
            float rangeEnd, level;
            bool markers, enabled;
        };

        // Levels are in decibels against a range starting at -60. Silence at -100 lies below the
        // range and full at 3 above its 0 dB end; markers-to-plus-6 widens the range to +6 dB.
        const Case cases[] = {
            {"silence", 0.0f, -100.0f, false, true},
            {"half", 0.0f, -30.0f, false, true},
            {"full", 0.0f, 3.0f, false, true},
            {"markers", 0.0f, -12.0f, true, true},
            {"markers-to-plus-6", 6.0f, 0.0f, true, true},
            {"disabled", 0.0f, -12.0f, true, false},
        };

        for (const auto& c : cases)
        {
            Tessark::Meter meter;
            meter.setSize (20, 150);
            meter.setRange ({-60.0f, c.rangeEnd});
            meter.setEnabled (c.enabled);

            if (c.markers)
                meter.setDecibelMarkers (false);

            // The lambda holds meter and c by reference; addShown calls it before returning, while
            // both still exist.
            addShown ("meter", c.name, meter, [&meter, &c] { meter.setLevel (0, c.level); });
        }

        // The compressor's gain reduction: hanging from the top, in red.
        Tessark::Meter reduction;
        reduction.setSize (14, 150);
        // Inverted meters hang from the top. This one is fed a linear gain of 0.5 through setGain,
        // not a decibel level.
        reduction.setInverted (1);
        reduction.setDecibelMarkers (false);
        reduction.setBarColour (0, Tessark::Palette::red);
        addShown ("meter", "inverted", reduction, [&reduction] { reduction.setGain (0, 0.5f); });

        // A second bar over the first, in the same column: its own colour, then the meter's.
        for (const bool ownColour : {true, false})
        {
            // A fresh meter for each pass, so the second pass's uncoloured bar 1 is not left with
            // the first pass's colour.
            Tessark::Meter twoBars;
            twoBars.setSize (20, 150);

            if (ownColour)
                twoBars.setBarColour (1, Tessark::Palette::lightGrey);

            addShown ("meter", ownColour ? "two-bars" : "two-bars-one-colour", twoBars,
                      [&twoBars]
                      {
                          twoBars.setLevel (0, -6.0f);
                          twoBars.setLevel (1, -24.0f);
                      });
        }
    }

    // A meter with a threshold thumb, as the compressor view holds them.
    struct ThumbOnMeter : juce::Component
    {
        // The meter is added before the thumb, so the thumb paints over it. thumbSize and width
        // change only the hover and sized-by-meter samples.
        explicit ThumbOnMeter (int placement, int thumbSize = 18, int width = 58)
        {
            addAndMakeVisible (meter);
            addAndMakeVisible (thumb);
            meter.setDecibelMarkers (false);
            thumb.setRange (-60.0, 0.0);
            thumb.setValue (-20.0, juce::dontSendNotification);
            thumb.textFromValueFunction = [] (double value) { return juce::String (value, 1) + " dB"; };
            thumb.setPlacement (placement);
            thumb.setThumbSize (thumbSize);
            thumb.setMeter (meter);
            setSize (width, 160);
            // Centres the default 58-pixel layout in wider views. Width 58 gives x 8 for right
            // placement and 30 for left; width 98 with right placement gives 20 + 8 = 28.
            const int meterX = (width - 58) / 2 + (placement == Tessark::MeterThumb::left ? 30 : 8);
            meter.setBounds (meterX, 5, 20, 150);
        }

        Tessark::Meter meter;
        Tessark::MeterThumb thumb;
    };

    void meterThumbs()
    {
        // Returns a setter that holds the view by reference, so each view must outlive its
        // addShown call, which it does as a local here.
        const auto setLevel = [] (ThumbOnMeter& view) { return [&view] { view.meter.setLevel (0, -9.0f); }; };

        ThumbOnMeter right (Tessark::MeterThumb::right);
        addShown ("meter-thumb", "right", right, setLevel (right));

        ThumbOnMeter left (Tessark::MeterThumb::left);
        addShown ("meter-thumb", "left", left, setLevel (left));

        // The meter under the pointer lights up. The value pop-up is JUCE's bubble and left out.
        ThumbOnMeter hovered (Tessark::MeterThumb::right, 18, 98);
        addShown (
            "meter-thumb", "hover", hovered,
            [&hovered]
            {
                hovered.meter.setLevel (0, -9.0f);
                // This runs inside whileShown, before addShown moves the pointer over the view, so
                // the popup is already off when hovering starts.
                hovered.thumb.setPopupDisplayEnabled (false, false, nullptr);
            },
            Pointer::over);

        ThumbOnMeter disabled (Tessark::MeterThumb::right);
        disabled.thumb.setEnabled (false);
        addShown ("meter-thumb", "disabled", disabled, setLevel (disabled));

        // A thumb size of 0, leaving the size to the meter as the sample name says.
        ThumbOnMeter sizedByMeter (Tessark::MeterThumb::right, 0);
        addShown ("meter-thumb", "sized-by-meter", sizedByMeter, setLevel (sizedByMeter));
    }

    //==============================================================================
    void vuMeters()
    {
        // The output view's dial: markers at -48, -24, -12, -6 and 0 dB, and the logo.
        const std::pair<float, const char*> levels[] = {
            {0.0f, "silence"}, {0.1f, "minus-20"}, {0.5f, "minus-6"}, {1.0f, "full"}};

        // Linear gains: 0.1 is -20 dB and 0.5 about -6 dB, the same gains VUMeterTest checks
        // against needle angles.
        for (const auto& [gain, name] : levels)
        {
            Tessark::VUMeter meter;
            meter.setShowLogo (true);

            // Each marker is named by its decibel value as a string and placed at that value.
            for (const int decibels : {-48, -24, -12, -6, 0})
                meter.getMarkerList().setMarker (juce::String (decibels),
                                                 juce::RelativeCoordinate (decibels));

            meter.setSize (156, 96);
            // The init-capture gain = gain is needed because C++17 lambdas cannot capture
            // structured bindings.
            addShown ("vu", name, meter, [&meter, gain = gain] { meter.setLevel (gain); });
        }

        // No markers and no logo, to show the plain dial at a quarter of full-scale gain.
        Tessark::VUMeter bare;
        bare.setSize (156, 96);
        addShown ("vu", "no-markers-no-logo", bare, [&bare] { bare.setLevel (0.25f); });
    }

    //==============================================================================
    void segmentedMeters()
    {
        // The output view's limiter lamps, "-1" at the right to "-8" at the left.
        const std::pair<float, const char*> levels[] = {
            {0.0f, "no-reduction"}, {-3.5f, "minus-3.5"}, {-8.0f, "minus-8"}};

        for (const auto& [decibels, name] : levels)
        {
            // Each lamp row is new per level, built with orientation 1 and red lit lamps at the
            // output view's 156 by 14.
            auto meter = makeLamps (1, true);
            meter->setSize (156, 14);
            addShown ("segmented", name, *meter,
                      [&meter, decibels = decibels]
                      { meter->setLevel (std::pow (10.0f, decibels / 20.0f)); });
        }

        // Orientation 0 with a tall, narrow size for the column version of the same eight lamps.
        auto column = makeLamps (0, true);
        column->setSize (14, 103);
        addShown ("segmented", "vertical", *column, [&column] { column->setLevel (0.5f); });

        // Bar colour 0 never set: the lit lamps are transparent.
        auto uncoloured = makeLamps (1, false);
        uncoloured->setSize (156, 14);
        addShown ("segmented", "no-colour", *uncoloured, [&uncoloured] { uncoloured->setLevel (0.5f); });
    }

    // Eight segments on a -8..0 dB range: segment i is labelled "-(i+1)" and sits at -(i+1) dB, so
    // index 0 is "-1" and index 7 is "-8".
    static std::unique_ptr<SegmentedMeter> makeLamps (int orientation, bool coloured)
    {
        auto meter = std::make_unique<SegmentedMeter>();
        meter->setRange ({-8.0f, 0.0f});

        for (int i = 0; i < 8; ++i)
            meter->addSegment (i, juce::String (-(i + 1)), (float) -(i + 1));

        meter->setOrientation (orientation);

        if (coloured)
            meter->setBarColour (0, Tessark::Palette::red); // taken by the lamps on the stage's look-and-feel

        return meter;
    }

    void backgrounds()
    {
        const std::pair<float, const char*> scales[] = {{1.0f, "full-size"}, {0.75f, "three-quarter-size"}};

        for (const auto& [scale, name] : scales)
        {
            juce::Image image (juce::Image::ARGB, 120, 72, true, juce::SoftwareImageType());
            juce::Graphics g (image);
            // Set on the shared look-and-feel, whose drawBackground draws under this transform,
            // once at full size and once at three-quarter size.
            lf.editorTransform = juce::AffineTransform::scale (scale);
            lf.drawBackground (g, image.getBounds(), false);
            addImage ("background", name, image);
        }

        // Cleared so any sample drawn after backgrounds is not drawn under the last scale.
        lf.editorTransform = {};
    }
};
} // namespace

// A vertical 0..1 fader without a text box, on a black background at 20 by 120; style goes to
// setStyle unchanged.
std::unique_ptr<Tessark::Slider> makeFader (int style, double value)
{
    auto fader = std::make_unique<Tessark::Slider>();
    fader->setSliderStyle (juce::Slider::LinearVertical);
    fader->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    fader->setStyle (style);
    fader->setRange (0.0, 1.0);
    fader->setValue (value, juce::dontSendNotification);
    fader->setColour (juce::Slider::backgroundColourId, juce::Colours::black);
    fader->setSize (20, 120);
    return fader;
}

// A square rotary knob without a text box on a 0..1 range; drag in either direction turns it.
std::unique_ptr<Tessark::Slider> makeKnob (int style, double value, int size)
{
    auto knob = std::make_unique<Tessark::Slider>();
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setStyle (style);
    knob->setRange (0.0, 1.0);
    knob->setValue (value, juce::dontSendNotification);
    knob->setSize (size, size);
    return knob;
}

// The call order here is the order of groups on the sheet, since composeSheet keeps sample order.
std::vector<Sample> renderBusControls()
{
    Sheet sheet;
    sheet.knobs();
    sheet.faders();
    sheet.labels();
    sheet.buttons();
    sheet.iconButtons();
    sheet.comboBoxes();
    sheet.menuItems();
    sheet.groups();
    sheet.meters();
    sheet.meterThumbs();
    sheet.vuMeters();
    sheet.segmentedMeters();
    sheet.backgrounds();
    // The sheet is a local, so its samples are moved out instead of copied.
    return std::move (sheet.samples);
}

SheetColours busSheetColours()
{
    return {Tessark::Palette::nearBlack, Tessark::Palette::lightGrey, Tessark::Palette::grey};
}

// Makes two passes: the first splits the samples into lines and measures them, and the second
// paints titles, images and captions line by line.
juce::Image composeSheet (const std::vector<Sample>& samples, SheetColours colours)
{
    constexpr int margin = 16, gap = 12, captionHeight = 14, titleWidth = 96, minimumCell = 60;
    // A line holds at least one sample, so a single cell wider than this still gets a line of its
    // own.
    constexpr int maximumLine = 1400; // a group wider than this wraps onto further lines
    constexpr int scale = 2;          // controls are small; show them at twice their size

    struct Line
    {
        juce::String group;
        bool first = true;
        std::vector<const Sample*> samples;
        int height = 0, width = 0;
    };

    std::vector<Line> lines;

    for (const auto& sample : samples)
    {
        // Each cell is the doubled image width, but never under 60: a 24-pixel icon doubles to 48
        // and gets 60, a 156-pixel VU meter gets 312.
        const int cellWidth = std::max (sample.image.getWidth() * scale, minimumCell);
        const bool newGroup = lines.empty() || lines.back().group != sample.group;

        // A new line starts when the group changes or the next cell would pass 1400. Knob cells
        // are 116 plus a 12 gap, so ten cells make a width of 1280; the eleventh needs 1396 and
        // fits, and the twelfth needs 1524 and wraps. Continuation lines have first set to false,
        // so a group's title is drawn only once.
        if (newGroup || lines.back().width + cellWidth > maximumLine)
            lines.push_back ({sample.group, newGroup, {}, 0, 0});

        auto& line = lines.back();
        line.samples.push_back (&sample);
        // The line is as tall as its tallest doubled image plus the caption strip.
        line.height = std::max (line.height, sample.image.getHeight() * scale + captionHeight);
        // Width counts a trailing gap after every cell, including the last.
        line.width += cellWidth + gap;
    }

    int width = 0, height = margin;

    for (const auto& line : lines)
    {
        // Sheet width is that of the widest line plus the left title column and the margins on
        // both sides.
        width = std::max (width, margin + titleWidth + line.width + margin);
        height += line.height + gap;
    }

    // An RGB image has no alpha, so transparent parts of the samples show the background filled
    // next.
    juce::Image sheet (juce::Image::RGB, width, height + margin, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (colours.background);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); // whole pixels, no smoothing

    const auto captionFont = Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, 10.0f);
    const auto titleFont = Tessark::Fonts::get (Tessark::Fonts::metropolisSemiBold, 13.0f);
    int y = margin;

    for (const auto& line : lines)
    {
        // Group titles are drawn only at the start of a group, in the 96-pixel column at the left.
        if (line.first)
        {
            g.setColour (colours.title);
            g.setFont (titleFont);
            g.drawText (line.group.toUpperCase(), margin, y, titleWidth, 20,
                        juce::Justification::centredLeft);
        }

        int x = margin + titleWidth;

        for (const auto* sample : line.samples)
        {
            const int w = sample->image.getWidth() * scale, h = sample->image.getHeight() * scale;
            const int cellWidth = std::max (w, minimumCell);

            g.setOpacity (1.0f); // the caption colour may be translucent
            // The image is centred across its cell, so a 48-pixel icon in a 60-pixel cell is inset
            // 6 pixels, and it is scaled from its full source size to twice that.
            g.drawImage (sample->image, x + (cellWidth - w) / 2, y, w, h, 0, 0, sample->image.getWidth(),
                         sample->image.getHeight());
            g.setColour (colours.caption);
            g.setFont (captionFont);
            // The caption drops the "group-" prefix, so "key-toggled-hover" reads "toggled-hover".
            // It is fitted on one line, shrinking to 80% width at most, in the 12 pixels just
            // under the image.
            g.drawFittedText (sample->name.fromFirstOccurrenceOf (line.group + "-", false, false), x,
                              y + h + 1, cellWidth, captionHeight - 2, juce::Justification::centredTop, 1,
                              0.8f);
            x += cellWidth + gap;
        }

        y += line.height + gap;
    }

    return sheet;
}

} // namespace TarvoGallery
