#pragma once

#include "framework/editor/SpinLock.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace Tessark
{

// An area of the panel drawn with OpenGL inside the frame's render pass: a background quad, then an
// ordered list of renderers. Renderers may be added from the message thread at any time; the render
// thread takes them over through a small spin-locked hand-over list.
class RenderView : public juce::Component, public juce::OpenGLRenderer
{
public:
    enum ColourIds
    {
        backgroundColourId = 0xa800000
    };

    RenderView();
    ~RenderView() override;

    // An index of -1 counts from the pending list's end, not the renderers' end.
    void addRenderer (juce::OpenGLRenderer* renderer, int index);

    void paint (juce::Graphics&) override;
    void colourChanged() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void processPendingAdditions();
    void processPendingRemovals();

    // The five-vertex fan that covers the whole viewport, as vertex attribute 0 (two floats) of a new
    // vertex array, for renderers that fill their view. Returns with both unbound.
    static void createViewQuad (juce::uint32& vertexArray, juce::uint32& vertexBuffer);
    // A linked program for the current context, or null when a shader does not compile or link.
    static std::unique_ptr<juce::OpenGLShaderProgram> buildProgram (const juce::String& vertexShader,
                                                                    const juce::String& fragmentShader);

    // Render thread only.
    const std::vector<juce::OpenGLRenderer*>& getRenderers() const noexcept { return renderers; }
    juce::Colour getBackgroundColour() const noexcept { return juce::Colour (backgroundColour.load()); }

private:
    SpinLock additionLock;
    std::vector<std::pair<juce::OpenGLRenderer*, int>> pendingAdditions;
    SpinLock removalLock;
    std::vector<juce::OpenGLRenderer*> pendingRemovals;
    std::vector<juce::OpenGLRenderer*> renderers;
    std::atomic<juce::uint32> backgroundColour { 0 }; // written on the message thread, read when drawing
    juce::uint32 vertexArray = 0, vertexBuffer = 0;
    std::unique_ptr<juce::OpenGLShaderProgram> shader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderView)
};

} // namespace Tessark
