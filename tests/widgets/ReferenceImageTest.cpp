// Every bus control, and every vocal control in both themes, in each of its states, drawn and
// compared with reviewed pictures, so that an unintended change of the drawing fails. After an
// intended change, look at the new pictures (and at the gallery sheets) and regenerate them on purpose:
//     TARVO_UPDATE_REFERENCES=1 ./widget_tests --gtest_filter='ReferenceImages*'
#include "ControlSheet.h"
#include "support/ReferenceImages.h"
#include "support/TestSupport.h"

#include "framework/resources/Resources.h"

namespace
{
constexpr int channelTolerance = 8; // of 255, for rounding differences between builds

const juce::File referenceDir{TARVO_WIDGET_REFERENCE_DIR};
const juce::File outputDir{TARVO_WIDGET_OUTPUT_DIR};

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
    if (TestSupport::updatingReferences())
        for (const auto& file : referenceDir.findChildFiles (juce::File::findFiles, false, "*.png"))
            file.deleteFile();

    for (const auto& sample : samples())
    {
        SCOPED_TRACE (sample.name);
        const auto file = referenceDir.getChildFile (sample.name + ".png");

        if (TestSupport::updatingReferences())
        {
            EXPECT_TRUE (TestSupport::writePng (sample.image, file)) << file.getFullPathName();
            continue;
        }

        const auto expected = TestSupport::readPng (file);
        ASSERT_TRUE (expected.isValid()) << "no reference picture " << file.getFullPathName()
                                         << " (regenerate on purpose with TARVO_UPDATE_REFERENCES=1)";
        ASSERT_EQ (expected.getBounds(), sample.image.getBounds()) << "size changed";

        juce::Image diff;
        const int differing = TestSupport::countDifferences (sample.image, expected, channelTolerance, &diff);

        if (differing > 0)
        {
            TestSupport::writePng (sample.image, outputDir.getChildFile (sample.name + ".actual.png"));
            TestSupport::writePng (diff, outputDir.getChildFile (sample.name + ".diff.png"));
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

    if (TestSupport::updatingReferences())
        return;

    for (const auto& file : referenceDir.findChildFiles (juce::File::findFiles, false, "*.png"))
        EXPECT_TRUE (names.contains (file.getFileNameWithoutExtension())) << "stale " << file.getFileName();
}
} // namespace
