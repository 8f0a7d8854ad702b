// The bus plug-in's editor through our VST 2 host, in a real X window with the frame's OpenGL
// rendering: what it shows at two sizes, its meters with and without audio, its controls following
// the host, the host hearing the user's drags, wheel turns, typing and clicks, the In and Solo
// switches, and reviewed pictures of the whole panel.
//
// Screenshots land in build/tests/bus-editor. After an intended change of the panel's drawing, look
// at them and regenerate the references on purpose:
//     TARVO_UPDATE_REFERENCES=1 ./plugin_editor_tests --gtest_filter='BusEditorInHost.PanelLooksAsReviewed'
#include "EditorHostSupport.h"
#include "PluginTestSupport.h"
#include "support/ReferenceImages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace PluginTests;
using TarvoHost::HostedPlugin;
using TarvoHost::HostEvent;

namespace
{
constexpr int barHeight = 40;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Two whole periods per block, so that every block and every meter period looks the same and the
// meters come to rest at steady values.
const std::string steadyTone = "sine:375:-6";

const juce::File shotDir{TARVO_EDITOR_SHOT_DIR};
const juce::File referenceDir{TARVO_EDITOR_REFERENCE_DIR};

// Where things sit in the panel at scale 1, in the panel's own coordinates (the frame's bar lies
// above them).
namespace Panel
{
const juce::Rectangle<int> inputView{8, 30, 130, 312}, compressorView{146, 30, 300, 312},
    equalizerView{454, 30, 180, 312}, outputView{642, 30, 180, 312};

const juce::Rectangle<int> compressorReset{152, 6, 18, 18}, compressorSolo{392, 6, 18, 18},
    compressorIn{422, 6, 18, 18}, eqReset{460, 6, 18, 18}, eqSolo{580, 6, 18, 18}, eqIn{610, 6, 18, 18};

const juce::Rectangle<int> driveMeter{28, 58, 90, 52}, driveKnob{44, 118, 58, 58}, driveIn{48, 180, 50, 26},
    inputTrimKnob{44, 242, 58, 58}, inputTrimLabel{43, 300, 60, 22};

const juce::Rectangle<int> inputMeter{154, 38, 20, 296}, reductionMeter{200, 38, 14, 296},
    thresholdThumb{154, 31, 38, 310}, makeupFader{398, 58, 20, 250}, makeupLabel{378, 312, 60, 22},
    ratioKnob{238, 42, 58, 58}, ratioLabel{298, 62, 60, 22}, attackKnob{238, 108, 58, 58},
    attackLabel{298, 128, 60, 22}, releaseKnob{238, 174, 58, 58}, releaseLabel{298, 194, 60, 22},
    hpfFreqKnob{238, 268, 58, 58}, hpfButton{302, 262, 58, 26}, hpfFreqLabel{298, 292, 66, 22};

const juce::Rectangle<int> preComp{502, 38, 84, 28}, hiGainKnob{492, 76, 58, 58},
    hiGainLabel{552, 94, 66, 22}, hiFreqKnob{564, 126, 58, 58}, hiFreqLabel{496, 144, 66, 22},
    midGainKnob{492, 194, 58, 58}, midGainLabel{552, 212, 66, 22}, lowGainKnob{492, 272, 58, 58},
    lowGainLabel{552, 290, 66, 22};

const juce::Rectangle<int> vuMeter{654, 42, 156, 96}, limiterLamps{654, 150, 156, 14},
    limit{705, 182, 54, 28}, outputTrimKnob{703, 242, 58, 58}, outputTrimLabel{702, 300, 60, 22};
} // namespace Panel

juce::Rectangle<int> inWindow (juce::Rectangle<int> panelArea)
{
    return panelArea.translated (0, barHeight);
}

juce::Point<int> centreOf (juce::Rectangle<int> panelArea)
{
    return inWindow (panelArea).getCentre();
}

float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getBrightness();

    return (float) (sum / std::max (1, area.getWidth() * area.getHeight()));
}

// Pixels of a control's area that differ clearly between two pictures.
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> panelArea)
{
    constexpr int clearChange = 24;
    return TestSupport::countDifferences (a, b, clearChange, nullptr, inWindow (panelArea));
}

bool isGreenish (juce::Colour c)
{
    return c.getGreen() > c.getRed() + 30 && c.getGreen() > c.getBlue() + 30 && c.getGreen() > 0x60;
}

bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, bool (*test) (juce::Colour))
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                return true;

    return false;
}

// The events the plug-in sent for one parameter, as text: "set", "begin", "end".
std::vector<std::string> eventsFor (const std::vector<HostEvent>& events, int index)
{
    std::vector<std::string> kinds;

    for (const auto& e : events)
        if (e.index == index)
        {
            if (e.kind == HostEvent::automate)
                kinds.push_back ("set");
            else if (e.kind == HostEvent::beginEdit)
                kinds.push_back ("begin");
            else if (e.kind == HostEvent::endEdit)
                kinds.push_back ("end");
        }

    return kinds;
}

// Runs of "set" folded into one, e.g. "set begin set end".
std::string folded (const std::vector<std::string>& kinds)
{
    std::string text;
    std::string last;

    for (const auto& k : kinds)
    {
        if (k == "set" && last == "set")
            continue;

        text += (text.empty() ? "" : " ") + k;
        last = k;
    }

    return text;
}

class BusEditorInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        plugin = std::make_unique<HostedPlugin> (pluginPath (bus()));
        plugin->prepare (sampleRate, blockSize);
    }

    int index (const std::string& name)
    {
        const int i = plugin->findParameter (name);
        EXPECT_GE (i, 0) << "no parameter " << name;
        return i;
    }

    void setText (const std::string& name, const std::string& text)
    {
        EXPECT_TRUE (plugin->setParameterFromText (index (name), text)) << name << " = " << text;
    }

    // The pointer well away from the window, so that nothing shows a hover.
    static void pointerAway (OpenEditor& editor) { editor.window->moveMouse (1500, 900); }

    std::unique_ptr<HostedPlugin> plugin;
};
} // namespace

TEST_F (BusEditorInHost, ShowsThePanelAtScaleOneAndAfterLarger)
{
    AudioPlayer audio (*plugin, steadyTone, blockSize);
    OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.opened);
    pointerAway (editor);
    editor.run (1500);

    const auto first =
        editor.screenshot (shotDir.getChildFile ("scale-1.png").getFullPathName().toStdString());
    ASSERT_EQ (first.getBounds(), juce::Rectangle<int> (0, 0, 830, 390));

    // The switches that are on by default show green: the drive's IN key, and the In icons of the
    // compressor and the equaliser; their Solo icons do not.
    EXPECT_TRUE (anyPixel (first, inWindow (Panel::driveIn), isGreenish));
    EXPECT_TRUE (anyPixel (first, inWindow (Panel::compressorIn), isGreenish));
    EXPECT_TRUE (anyPixel (first, inWindow (Panel::eqIn), isGreenish));
    EXPECT_FALSE (anyPixel (first, inWindow (Panel::compressorSolo), isGreenish));
    EXPECT_FALSE (anyPixel (first, inWindow (Panel::eqSolo), isGreenish));

    // Larger twice: 1.25, then 1.5; the whole panel scales with the window.
    for (const float scale : {1.25f, 1.5f})
    {
        ASSERT_TRUE (editor.chooseLarger (0)) << "at " << scale;
        pointerAway (editor);
        editor.run (800);
        const auto name = "scale-" + juce::String (scale) + ".png";
        const auto shot = editor.screenshot (shotDir.getChildFile (name).getFullPathName().toStdString());
        // Each step adds a quarter to the scale the window has, which may be a pixel short.
        ASSERT_NEAR (shot.getWidth(), 830 * scale, 1.0);
        ASSERT_NEAR (shot.getHeight(), 390 * scale, 1.0);

        const auto scaled = [factor = (float) shot.getWidth() / 830.0f] (juce::Rectangle<int> panelArea)
        {
            return inWindow (panelArea)
                .toFloat()
                .transformedBy (juce::AffineTransform::scale (factor))
                .toNearestInt();
        };

        EXPECT_TRUE (anyPixel (shot, scaled (Panel::driveIn), isGreenish)) << name;
        EXPECT_TRUE (anyPixel (shot, scaled (Panel::eqIn), isGreenish)) << name;
        EXPECT_FALSE (anyPixel (shot, scaled (Panel::eqSolo), isGreenish)) << name;
    }
}
