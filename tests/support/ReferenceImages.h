#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures compared with reviewed references: reading and writing PNG files and counting the
// pixels that differ beyond a tolerance.
namespace TestSupport
{
// Set TARVO_UPDATE_REFERENCES=1 to write the references instead of comparing with them; do that only
// on purpose, after looking at the new pictures.
bool updatingReferences();

bool writePng (const juce::Image& image, const juce::File& file);
juce::Image readPng (const juce::File& file);

// Pixels within the area (the whole picture when empty) whose worst channel, compared
// premultiplied so that fully transparent pixels match whatever their colour, differs by more than
// the tolerance. When a diff picture is given, it shows those pixels in red.
int countDifferences (const juce::Image& actual, const juce::Image& expected, int tolerance,
                      juce::Image* diff = nullptr, juce::Rectangle<int> area = {});
} // namespace TestSupport
