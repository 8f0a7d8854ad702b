#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace TestSupport
{
// Reviewed pictures that drawings are compared with. After an intended change of a drawing, look at
// the new pictures and regenerate them on purpose with TARVO_UPDATE_REFERENCES=1.
namespace ReferenceImages
{
constexpr int channelTolerance = 8; // of 255, for rounding differences between builds

bool updating();

bool writePng (const juce::Image& image, const juce::File& file);
juce::Image readPng (const juce::File& file);

// Pixels within an area of both pictures whose premultiplied channels differ by more than the
// tolerance (so fully transparent pixels match whatever their colour).
int countDifferences (const juce::Image& actual, const juce::Image& expected, int tolerance,
                      juce::Rectangle<int> area);

// Compares the image with <referenceDir>/<name>.png, or writes that file when updating. Differing
// pictures leave <name>.actual.png and <name>.diff.png in the output folder. Reports through
// GoogleTest.
// Pictures of a live editor may differ a little more, and in a few pixels (antialiased edges).
void expectMatches (const juce::Image& image, const juce::String& name, const juce::File& referenceDir,
                    const juce::File& outputDir, int tolerance = channelTolerance, int allowedPixels = 0);

// A part of a picture that may differ in a few pixels of its own.
struct Area
{
    juce::String name;
    juce::Rectangle<int> bounds;
    int allowedPixels = 0;
};

// As above, with the differing pixels counted and allowed area by area, so that a small change in
// one part (a caption) is not lost in the noise that the whole picture is allowed.
void expectMatches (const juce::Image& image, const juce::String& name, const juce::File& referenceDir,
                    const juce::File& outputDir, int tolerance, const std::vector<Area>& areas);
} // namespace ReferenceImages
} // namespace TestSupport
