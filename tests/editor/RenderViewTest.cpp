/*
 * Tests a render view's renderer list and background colour, and the editor's frame pacing,
 * without opening a window. Renderers go first to a pending list and join the view's list only
 * when processPendingAdditions runs. The counts of each counting renderer show how often every
 * callback ran.
 */
#include "framework/editor/RenderView.h"
#include "framework/editor/TopLevelEditor.h"

#include <gtest/gtest.h>

namespace
{
struct CountingRenderer : juce::OpenGLRenderer
{
    explicit CountingRenderer (const char* n) : name (n) {}
    void newOpenGLContextCreated() override { ++created; }
    void renderOpenGL() override { ++rendered; }
    void openGLContextClosing() override { ++closed; }

    const char* name;
    int created = 0, rendered = 0, closed = 0;
};

juce::String order (const Tessark::RenderView& view)
{
    juce::StringArray names;
    // The cast holds because every renderer these tests add is a CountingRenderer.
    for (auto* renderer : view.getRenderers())
        names.add (static_cast<CountingRenderer*> (renderer)->name);
    return names.joinIntoString (" ");
}
} // namespace

TEST (RenderView, RenderersAddedBeforeTheContextLandInTheirPendingOrder)
{
    Tessark::RenderView view;
    CountingRenderer grid ("grid"), a ("a"), b ("b");

    // -1 counts from the end of the pending list, so the first one added ends up last.
    view.addRenderer (&grid, -1);
    view.addRenderer (&a, -1);
    view.addRenderer (&b, -1);
    view.processPendingAdditions();

    EXPECT_EQ (order (view), "a b grid");
    EXPECT_EQ (grid.created + a.created + b.created, 3);
}

TEST (RenderView, ARendererAddedTwiceIsKeptOnceAndMovesToItsNewPlace)
{
    Tessark::RenderView view;
    CountingRenderer a ("a"), b ("b"), c ("c");

    view.addRenderer (&a, 0);
    view.addRenderer (&a, 0);
    view.processPendingAdditions();
    EXPECT_EQ (order (view), "a");
    EXPECT_EQ (a.created, 1);

    // Index 5 lies past the end of a one-entry list and lands b last, while c at 0 goes first: "c
    // a b".
    view.addRenderer (&b, 5);
    view.addRenderer (&c, 0);
    view.processPendingAdditions();
    EXPECT_EQ (order (view), "c a b");

    view.addRenderer (&c, -1); // already there: moves to the end
    view.processPendingAdditions();
    EXPECT_EQ (order (view), "a b c");
    EXPECT_EQ (c.created, 1);
}

TEST (RenderView, TakesItsBackgroundFromItsColourId)
{
    Tessark::RenderView view;
    EXPECT_EQ (view.getBackgroundColour(), juce::Colour());
    view.setColour (Tessark::RenderView::backgroundColourId, juce::Colours::navy);
    EXPECT_EQ (view.getBackgroundColour(), juce::Colours::navy);
    // Opaque here after a fully opaque background colour has been set.
    EXPECT_TRUE (view.isOpaque());
}

TEST (FramePacing, FramesStartAtLeastSixteenMillisecondsApart)
{
    struct Case
    {
        juce::int64 now, previous;
        int wait;
    };

    // Each wait is 16 minus the time since the previous start, held between 0 and 16: 17 - 5 = 12
    // leaves 4, and a clock gone back (90 after 100) gives the full 16.
    const Case cases[] = {
        { 1'000'000, 0, 0 },  // the first frame
        { 5, 0, 11 },         // a call 5 ms after the previous start waits until 16
        { 17, 5, 4 },         // and one 12 ms later waits 4
        { 21, 5, 0 },         // 16 ms after: at once
        { 20, 5, 1 },
        { 100, 100, 16 },
        { 90, 100, 16 },      // the clock went back: never more than 16
        { -5'000, 100, 16 },
    };

    // The message names the inputs, so a failing case can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ (Tessark::TopLevelEditor::framePacingDelay (c.now, c.previous), c.wait)
            << "now " << c.now << ", previous " << c.previous;
}
