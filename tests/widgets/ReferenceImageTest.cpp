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
using namespace TestSupport::ReferenceImages;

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
    if (updating())
        for (const auto& file : referenceDir.findChildFiles (juce::File::findFiles, false, "*.png"))
            file.deleteFile();

    for (const auto& sample : samples())
        expectMatches (sample.image, sample.name, referenceDir, outputDir);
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
