#pragma once

#include <juce_opengl/juce_opengl.h>

#include <functional>

namespace TestSupport
{

// A real OpenGL context, created as the plug-ins' frame creates its own (3.2 or later, core), on a
// small window of its own, with a framebuffer of colour and depth to draw into off screen and read
// back. Needs an X display. Everything GL runs on the context's render thread through run().
class OffscreenGL
{
public:
    OffscreenGL();
    ~OffscreenGL();

    // Whether the context came up and runs work.
    bool isRunning() const noexcept { return running; }

    // Runs the function on the render thread with the context current and waits for it, pumping the
    // message loop meanwhile; false when it did not finish in time.
    bool run (std::function<void()> work, int timeoutMs = 20000);

    // Render thread: binds a framebuffer of this size (made anew when the size changes), sets the
    // viewport to it, clears colour and depth, and blends as the frame does.
    void beginFrame (int width, int height, juce::Colour background = juce::Colours::black);
    // Render thread: the framebuffer's pixels, top row first, as an opaque image.
    juce::Image readPixels() const;
    // Render thread: deletes the framebuffer (also done by the destructor).
    void releaseFramebuffer();

    // Render thread: the first GL error since the last call, as text, or empty.
    static juce::String takeError();

    // Render thread: how many objects of each kind exist in the context, among the first names. Stops
    // using the current program first, so that one deleted while in use is gone.
    struct ObjectCounts
    {
        int buffers = 0, textures = 0, vertexArrays = 0, programs = 0, shaders = 0;
        bool operator== (const ObjectCounts& other) const;
        juce::String toString() const;
    };
    static ObjectCounts countObjects();

private:
    juce::Component window;
    juce::OpenGLContext context;
    bool running = false;
    juce::uint32 framebuffer = 0, colourBuffer = 0, depthBuffer = 0;
    int width = 0, height = 0;

    JUCE_DECLARE_NON_COPYABLE (OffscreenGL)
};

} // namespace TestSupport
