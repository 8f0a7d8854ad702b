/*
 * Opens a top-level editor window holding one showing render view and one hidden one, each fed by
 * a probe renderer, and pumps messages until the showing probe has drawn 30 frames or 200 passes
 * have gone by. It then checks the probe's record: a core-profile context of version 3.3 or above,
 * no GL errors, paced frames, a viewport of the view's size, and that closing the window reaches
 * the renderer. The probe keeps its counts in atomics so the test can read what the render
 * callbacks wrote.
 */
#include "EditorTestSupport.h"
#include "framework/editor/RenderView.h"
#include "framework/editor/TopLevelEditor.h"

#include <atomic>

using namespace EditorTests;

namespace
{
struct ProbeRenderer : juce::OpenGLRenderer
{
    void newOpenGLContextCreated() override
    {
        using namespace juce::gl;
        // Read once, at creation, only to explain a failed version or profile check.
        version = reinterpret_cast<const char*> (glGetString (GL_VERSION));
        GLint mask = 0;
        glGetIntegerv (GL_CONTEXT_PROFILE_MASK, &mask);
        // The profile mask is a bit set; only the core bit decides, so a context with other bits
        // set too still counts as core.
        core = (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
        glGetIntegerv (GL_MAJOR_VERSION, &major);
        glGetIntegerv (GL_MINOR_VERSION, &minor);
        created = true;
    }

    void renderOpenGL() override
    {
        using namespace juce::gl;
        GLint viewport[4] = {};
        glGetIntegerv (GL_VIEWPORT, viewport);
        viewportWidth = viewport[2];
        viewportHeight = viewport[3];

        const auto now = juce::Time::getMillisecondCounterHiRes();
        // Only the first frame sets the start, so lastFrame - firstFrame spans frames - 1
        // intervals.
        if (frames == 0)
            firstFrame = now;
        lastFrame = now;
        // Counts frames that reported an error, not the number of errors.
        errors += glGetError() != GL_NO_ERROR ? 1 : 0;
        ++frames;
    }

    void openGLContextClosing() override { closed = true; }

    std::atomic<bool> created { false }, closed { false }, core { false };
    std::atomic<int> frames { 0 }, errors { 0 }, viewportWidth { 0 }, viewportHeight { 0 };
    std::atomic<double> firstFrame { 0.0 }, lastFrame { 0.0 };
    GLint major = 0, minor = 0;
    juce::String version;
};

struct ViewPanel : Tessark::AudioProcessorEditor
{
    ViewPanel (Tessark::AudioProcessor& p, ProbeRenderer& probe) : Tessark::AudioProcessorEditor (p)
    {
        view.setColour (Tessark::RenderView::backgroundColourId, juce::Colours::darkblue);
        // With -1 the probe joins the end of the view's renderer list.
        view.addRenderer (&probe, -1);
        addAndMakeVisible (view);
        addRenderView (&view);
        hidden.addRenderer (&hiddenProbe, -1);
        // Added as a child but left invisible, so this view never shows.
        addChildComponent (hidden);
        addRenderView (&hidden);
        setSize (632, 334);
        // 400 by 200 is the viewport the probe must see.
        view.setBounds (100, 50, 400, 200);
        hidden.setBounds (0, 0, 10, 10);
    }

    Tessark::RenderView view, hidden;
    ProbeRenderer hiddenProbe;
};
} // namespace

TEST (FrameRendering, DrawsRenderViewsThroughAnOpenGlThreeCoreContext)
{
    REQUIRE_DISPLAY();
    TestProcessor processor;
    ProbeRenderer probe;
    auto* panel = new ViewPanel (processor, probe);

    {
        Tessark::TopLevelEditor frame (panel, false);
        frame.addToDesktop (0);
        frame.setVisible (true);

        for (int i = 0; i < 200 && probe.frames < 30; ++i)
            TestSupport::pumpMessages (10);

        ASSERT_TRUE (probe.created) << "no OpenGL context";
        EXPECT_TRUE (probe.core) << probe.version;
        // Folds the version into one number: 3.3 gives 33, 4.1 gives 41.
        EXPECT_GE (probe.major * 10 + probe.minor, 33) << probe.version;
        EXPECT_GE (probe.frames, 30);
        EXPECT_EQ (probe.errors, 0);
        // Paced: a frame waits for 16 ms after the previous call began, which bounds any two
        // consecutive frames to at least 16 ms (single frames may come closer).
        EXPECT_GE ((probe.lastFrame - probe.firstFrame) / (probe.frames - 1), 8.0);
        EXPECT_EQ (probe.viewportWidth, 400);
        EXPECT_EQ (probe.viewportHeight, 200);

        // A view that is not showing gets no viewport and no frames.
        EXPECT_TRUE (panel->hiddenProbe.created);
        EXPECT_EQ (panel->hiddenProbe.frames, 0);

        // Taken off the desktop inside the scope, before the frame is destroyed at its end.
        frame.removeFromDesktop();
    }

    // Checked after the frame's scope ends, once the context has closed.
    EXPECT_TRUE (probe.closed);
}
