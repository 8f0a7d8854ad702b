// Every bus control, and every vocal control in both themes, in each of its states, drawn and
// compared with reviewed pictures, so that an unintended change of the drawing fails. After an
// intended change, look at the new pictures (and at the gallery sheets) and regenerate them on purpose:
//     TARVO_UPDATE_REFERENCES=1 ./widget_tests --gtest_filter='ReferenceImages*'
#include "ControlSheet.h"
#include "support/TestSupport.h"

#include "framework/resources/Resources.h"

namespace
{
constexpr int channelTolerance = 8; // of 255, for rounding differences between builds

const juce::File referenceDir{TARVO_WIDGET_REFERENCE_DIR};
const juce::File outputDir{TARVO_WIDGET_OUTPUT_DIR};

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

// Compares premultiplied channels, so that fully transparent pixels match whatever their colour.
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

const std::vector<TarvoGallery::Sample>& samples()
{
    static const auto all = []
    {
        auto list = TarvoGallery::renderBusControls();

        for (const auto theme : {Tessark::Themes::modern, Tessark::Themes::vintage})
        {
            auto vocal = TarvoGallery::renderVocalControls (theme);
            std::move (vocal.begin(), vocal.end(), std::back_inserter (list));
        }

        return list;
    }();
    return all;
}

TEST (ReferenceImages, EveryControlStateLooksAsReviewed)
{
    REQUIRE_DISPLAY();
    ASSERT_GT (samples().size(), 50u);

    // Regenerating starts from an empty folder, so no picture of a removed state survives.
    if (updating())
        for (const auto& file : referenceDir.findChildFiles (juce::File::findFiles, false, "*.png"))
            file.deleteFile();

    for (const auto& sample : samples())
    {
        SCOPED_TRACE (sample.name);
        const auto file = referenceDir.getChildFile (sample.name + ".png");

        if (updating())
        {
            EXPECT_TRUE (writePng (sample.image, file)) << file.getFullPathName();
            continue;
        }

        const auto expected = readPng (file);
        ASSERT_TRUE (expected.isValid()) << "no reference picture " << file.getFullPathName()
                                         << " (regenerate on purpose with TARVO_UPDATE_REFERENCES=1)";
        ASSERT_EQ (expected.getBounds(), sample.image.getBounds()) << "size changed";

        juce::Image diff;
        const int differing = countDifferences (sample.image, expected, diff);

        if (differing > 0)
        {
            writePng (sample.image, outputDir.getChildFile (sample.name + ".actual.png"));
            writePng (diff, outputDir.getChildFile (sample.name + ".diff.png"));
        }

        EXPECT_EQ (differing, 0) << differing << " pixels differ by more than " << channelTolerance
                                 << "; see " << outputDir.getFullPathName();
    }
}

TEST (ReferenceImages, NoPictureIsLeftWithoutItsState)
{
    REQUIRE_DISPLAY();

    juce::StringArray names;

    for (const auto& sample : samples())
    {
        EXPECT_FALSE (names.contains (sample.name)) << "two states named " << sample.name;
        names.add (sample.name);
    }

    if (updating())
        return;

    for (const auto& file : referenceDir.findChildFiles (juce::File::findFiles, false, "*.png"))
        EXPECT_TRUE (names.contains (file.getFileNameWithoutExtension())) << "stale " << file.getFileName();
}
} // namespace
