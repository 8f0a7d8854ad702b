#include "ReferenceImages.h"

#include <algorithm>
#include <cstdlib>

namespace TestSupport
{

bool updatingReferences()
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

int countDifferences (const juce::Image& actual, const juce::Image& expected, int tolerance,
                      juce::Image* diff, juce::Rectangle<int> area)
{
    if (area.isEmpty())
        area = actual.getBounds();

    area = area.getIntersection (actual.getBounds()).getIntersection (expected.getBounds());

    if (diff != nullptr)
        *diff = juce::Image (juce::Image::ARGB, actual.getWidth(), actual.getHeight(), true);

    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto a = actual.getPixelAt (x, y).getPixelARGB();
            const auto e = expected.getPixelAt (x, y).getPixelARGB();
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

} // namespace TestSupport
