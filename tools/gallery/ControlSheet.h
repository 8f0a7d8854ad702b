#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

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
// range, faders, value labels, keys, text and icon buttons, combo boxes, menu items, group frames
// and the background tile, each normal, hovered, pressed, toggled and disabled where that applies.
// Hover and press go through a real window (Stage), so this needs an X display.
std::vector<Sample> renderBusControls();

// All samples on one sheet, a row per group, each labelled.
juce::Image composeSheet (const std::vector<Sample>& samples);

} // namespace TarvoGallery
