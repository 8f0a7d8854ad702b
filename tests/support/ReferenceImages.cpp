/*
 * Test pictures are stored as PNG files and compared with fresh renders. Two pixels match when
 * none of their four channels differs by more than the tolerance, and differing pixels are counted
 * within areas. expectMatches either rewrites the reference when updating, or reads it, requires
 * the same size, checks each area's count, and on failure writes the actual picture and a
 * red-marked diff.
 */
#include "ReferenceImages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace TestSupport::ReferenceImages
{
bool updating()
{
    const char* flag = std::getenv ("TARVO_UPDATE_REFERENCES");
    // Only exactly "1" turns updating on; any other value, or an empty one, leaves it off.
    return flag != nullptr && juce::String (flag) == "1";
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream appends to an existing file, so the old picture is removed first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

juce::Image readPng (const juce::File& file)
{
    juce::FileInputStream stream (file);
    juce::PNGImageFormat png;
    // A missing or unreadable file gives an invalid image, which expectMatches reports as a
    // missing reference.
    return stream.openedOk() ? png.decodeImage (stream) : juce::Image();
}

namespace
{
int compare (const juce::Image& actual, const juce::Image& expected, int tolerance, juce::Rectangle<int> area,
             juce::Image* diff)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = actual.getPixelAt (x, y).getPixelARGB();
            const auto e = expected.getPixelAt (x, y).getPixelARGB();
            // The worst single channel decides: actual (255,200,10,10) against expected
            // (255,190,10,10) gives 10, which fails the default tolerance of 8.
            const int worst =
                std::max ({std::abs (a.getAlpha() - e.getAlpha()), std::abs (a.getRed() - e.getRed()),
                           std::abs (a.getGreen() - e.getGreen()), std::abs (a.getBlue() - e.getBlue())});

            if (worst > tolerance)
            {
                ++count;

                if (diff != nullptr)
                    diff->setPixelAt (x, y, juce::Colours::red);
            }
        }

    return count;
}
} // namespace

int countDifferences (const juce::Image& actual, const juce::Image& expected, int tolerance,
                      juce::Rectangle<int> area)
{
    // Clipped to both images so no pixel is read outside either; an area outside them counts 0.
    return compare (actual, expected, tolerance,
                    area.getIntersection (actual.getBounds()).getIntersection (expected.getBounds()), nullptr);
}

void expectMatches (const juce::Image& image, const juce::String& name, const juce::File& referenceDir,
                    const juce::File& outputDir, int tolerance, int allowedPixels)
{
    expectMatches (image, name, referenceDir, outputDir, tolerance,
                   {{"the picture", image.getBounds(), allowedPixels}});
}

void expectMatches (const juce::Image& image, const juce::String& name, const juce::File& referenceDir,
                    const juce::File& outputDir, int tolerance, const std::vector<Area>& areas)
{
    SCOPED_TRACE (name);
    const auto file = referenceDir.getChildFile (name + ".png");

    if (updating())
    {
        EXPECT_TRUE (writePng (image, file)) << file.getFullPathName();
        return;
    }

    const auto expected = readPng (file);
    ASSERT_TRUE (expected.isValid()) << "no reference picture " << file.getFullPathName()
                                     << " (regenerate on purpose with TARVO_UPDATE_REFERENCES=1)";
    // Asserted before comparing, since the comparison reads the reference at the new picture's
    // coordinates.
    ASSERT_EQ (expected.getBounds(), image.getBounds()) << "size changed";

    // Cleared to transparent, so only failing pixels show, in red.
    juce::Image diff (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    bool differs = false;

    for (const auto& area : areas)
    {
        // Overlapping areas count their shared pixels in each area.
        const int differing =
            compare (image, expected, tolerance, area.bounds.getIntersection (image.getBounds()), &diff);
        differs = differs || differing > area.allowedPixels;
        EXPECT_LE (differing, area.allowedPixels)
            << differing << " pixels of " << area.name << " " << area.bounds.toString()
            << " differ by more than " << tolerance << "; see " << outputDir.getFullPathName();
    }

    if (differs)
    {
        writePng (image, outputDir.getChildFile (name + ".actual.png"));
        writePng (diff, outputDir.getChildFile (name + ".diff.png"));
    }
}
} // namespace TestSupport::ReferenceImages
