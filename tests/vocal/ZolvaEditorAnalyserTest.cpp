// The analyser as the vocal panel itself sets it up (the analyser tests wire their own copy): the
// spectra's graph type, decay and colours, dimmed while the frame's momentary bypass disables the
// panel, the grid's colour, and the order in which the render view draws them.
#include "support/OffscreenGL.h"
#include "support/TestSupport.h"

#include "framework/editor/TopLevelEditor.h"
#include "vocal/ZolvaEditor.h"
#include "vocal/ZolvaProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A colour's alpha is kept in eight bits.
constexpr float alphaStep = 1.0f / 255.0f;

struct Spectrum
{
    const char* name;
    Tessark::DFTMeterDisplay* display;
    float alpha;
};
} // namespace

TEST (ZolvaEditorAnalyser, FilledSpectraFallAt30DecibelsASecond)
{
    ZolvaProcessor processor;
    ZolvaEditor editor (processor);

    for (auto* display : {&editor.getDisplayA(), &editor.getDisplayB()})
    {
        EXPECT_EQ (display->getGraphType(), Tessark::DFTMeterDisplay::filledCurve);
        EXPECT_EQ (display->getDecayRate(), 30.0f);
    }
}

TEST (ZolvaEditorAnalyser, SpectraDimWhileTheMomentaryBypassDisablesThePanelAndTheGridDoesNot)
{
    REQUIRE_DISPLAY();
    ZolvaProcessor processor;
    Tessark::TopLevelEditor frame (new ZolvaEditor (processor), false);
    auto* editor = dynamic_cast<ZolvaEditor*> (frame.getPanel());
    ASSERT_NE (editor, nullptr);
    auto& bypass = frame.getMomentaryBypassButton();

    struct Case
    {
        bool bypassHeld;
        float alphaA, alphaB, gridAlpha;
    };

    // The spectrum before the filters (A) fainter than the one after them (B); both at half their
    // opacity while the panel is disabled, the grid unchanged.
    const Case cases[] = {
        {false, 0.15f, 0.3f, 0.3f},
        {true, 0.075f, 0.15f, 0.3f},
        {false, 0.15f, 0.3f, 0.3f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bypassHeld ? "bypass held" : "bypass released");
        bypass.setToggleState (c.bypassHeld, juce::sendNotification); // what a press and a release do
        ASSERT_EQ (editor->isEnabled(), !c.bypassHeld);

        for (const auto& [name, display, alpha] : {Spectrum{"A", &editor->getDisplayA(), c.alphaA},
                                                   Spectrum{"B", &editor->getDisplayB(), c.alphaB}})
        {
            SCOPED_TRACE (name);
            const auto colours = display->getColours();
            ASSERT_EQ (colours.size(), 1) << "one colour for the whole curve";
            EXPECT_EQ (TestSupport::hex (colours[0].withAlpha ((juce::uint8) 0xff)),
                       TestSupport::hex (juce::Colours::white));
            EXPECT_NEAR (colours[0].getFloatAlpha(), alpha, alphaStep);
        }

        const auto grid = editor->getGrid().getColour();
        EXPECT_EQ (TestSupport::hex (grid.withAlpha ((juce::uint8) 0xff)),
                   TestSupport::hex (juce::Colours::white));
        EXPECT_NEAR (grid.getFloatAlpha(), c.gridAlpha, alphaStep);
    }
}

TEST (ZolvaEditorAnalyser, TheRenderViewDrawsSpectrumASpectrumBThenTheGridOverThem)
{
    REQUIRE_DISPLAY();
    TestSupport::OffscreenGL gl;
    ASSERT_TRUE (gl.isRunning()) << "no OpenGL context";
    ZolvaProcessor processor;
    ZolvaEditor editor (processor);
    auto& view = editor.getRenderView();

    // The panel adds its renderers before any context exists; the view takes them over when one is
    // created, as the frame's is.
    std::vector<juce::OpenGLRenderer*> order;
    ASSERT_TRUE (gl.run (
        [&]
        {
            view.newOpenGLContextCreated();
            order = view.getRenderers();
            view.openGLContextClosing();
        }));

    const auto nameOf = [&editor] (juce::OpenGLRenderer* renderer) -> juce::String
    {
        if (renderer == &editor.getDisplayA())
            return "spectrum A";
        if (renderer == &editor.getDisplayB())
            return "spectrum B";
        return renderer == &editor.getGrid() ? "grid" : "another renderer";
    };

    juce::StringArray names;

    for (auto* renderer : order)
        names.add (nameOf (renderer));

    EXPECT_EQ (names.joinIntoString (", "), juce::String ("spectrum A, spectrum B, grid"))
        << "from the bottom up";
}
