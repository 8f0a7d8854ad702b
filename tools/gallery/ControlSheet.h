#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Tessark
{
class Slider;
}

namespace TarvoGallery
{

// One picture of one control in one state, drawn by the bus look-and-feel.
struct Sample
{
    juce::String group; // the kind of control, e.g. "knob"
    juce::String name;  // unique over all samples, usable as a file name
    juce::Image image;
};

// Every bus control in each of its states: knobs of each style at the ends and centre of their
// range, faders, value labels, keys, text and icon buttons, combo boxes, menu items, group frames,
// level meters with their thumb, the VU meter and the segmented meter at a few levels, and the
// background tile, each normal, hovered, pressed, toggled and disabled where that applies. Hover and
// press go through a real window (Stage), so this needs an X display.
std::vector<Sample> renderBusControls();

// Every vocal control that its look-and-feel draws, in the named theme ("Modern" or "Vintage"): knobs
// of each style (with ticks, a value box, without stop-at-end), faders, value labels with and without a well, combo boxes, keys (also joined in a row), round
// buttons, text buttons, menu items, group panels and the theme's background, each normal, hovered,
// pressed, toggled and disabled where that applies. Names start with "sorn-" and the theme in lower
// case. Needs an X display, as renderBusControls does.
std::vector<Sample> renderVocalControls (const juce::String& theme);

// A framework knob of the given style and size at a value of its 0..1 range, without a text box.
std::unique_ptr<Tessark::Slider> makeKnob (int style, double value, int size);
// A framework fader, 20 x 120, upright, of the given style at a value of its 0..1 range.
std::unique_ptr<Tessark::Slider> makeFader (int style, double value);

struct SheetColours
{
    juce::Colour background, title, caption;
};

// The bus sheet's colours, and a vocal theme's own (its window background and texts).
SheetColours busSheetColours();
SheetColours vocalSheetColours (const juce::String& theme);

// All samples on one sheet, a row per group, each labelled.
juce::Image composeSheet (const std::vector<Sample>& samples, SheetColours colours = busSheetColours());

} // namespace TarvoGallery
