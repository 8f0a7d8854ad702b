#include "ReferenceImages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace TestSupport::ReferenceImages
{
bool updating()
{
    const char* flag = std::getenv ("TARVO_UPDATE_REFERENCES");
    return flag != nullptr && juce::String (flag) == "1";
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

juce::Image readPng (const juce::File& file)
{
    juce::FileInputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() ? png.decodeImage (stream) : juce::Image();
}

int countDifferences (const juce::Image& actual, const juce::Image& expected, juce::Image& diff)
{
    int count = 0;
    diff = juce::Image (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true);

    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto a = actual.getPixelAt (x, y).getPixelARGB();
            const auto e = expected.getPixelAt (x, y).getPixelARGB();
            const int worst =
                std::max ({std::abs (a.getAlpha() - e.getAlpha()), std::abs (a.getRed() - e.getRed()),
                           std::abs (a.getGreen() - e.getGreen()), std::abs (a.getBlue() - e.getBlue())});

            if (worst > channelTolerance)
            {
                ++count;
                diff.setPixelAt (x, y, juce::Colours::red);
            }
        }

    return count;
}

void expectMatches (const juce::Image& image, const juce::String& name, const juce::File& referenceDir,
                    const juce::File& outputDir)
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
    ASSERT_EQ (expected.getBounds(), image.getBounds()) << "size changed";

    juce::Image diff;
    const int differing = countDifferences (image, expected, diff);

    if (differing > 0)
    {
        writePng (image, outputDir.getChildFile (name + ".actual.png"));
        writePng (diff, outputDir.getChildFile (name + ".diff.png"));
    }

    EXPECT_EQ (differing, 0) << differing << " pixels differ by more than " << channelTolerance << "; see "
                             << outputDir.getFullPathName();
}
} // namespace TestSupport::ReferenceImages
