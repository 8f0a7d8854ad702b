/*
 * Brings up a JUCE OpenGL context on a small window of its own, and lets tests run GL work on the
 * context's render thread and wait for it while the message loop keeps turning. The constructor
 * attaches the context, waits for it to come up and proves that it runs by sending an empty job.
 * The framebuffer, its size and the GL names belong to the render thread. beginFrame creates the
 * framebuffer, readPixels copies it out and releaseFramebuffer frees it, and the destructor frees
 * it through run() before detaching the context.
 */
#include "OffscreenGL.h"

#include "MessagePump.h"

#include <memory>
#include <vector>

namespace TestSupport
{

namespace
{
constexpr int windowSize = 64;
constexpr int startTimeoutMs = 20000;
// The highest name that countObjects probes; objects named above it are not counted.
constexpr juce::uint32 namesToCount = 512; // GL names are small integers handed out in order
} // namespace

OffscreenGL::OffscreenGL()
{
    window.setOpaque (true);
    window.setSize (windowSize, windowSize);
    // Added with no window style flags and made visible, because the context needs a window that
    // is showing.
    window.addToDesktop (0);
    window.setVisible (true);

    context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    // The context paints no component and repaints nothing by itself, so the render thread does
    // only the work handed to run().
    context.setComponentPaintingEnabled (false);
    context.setContinuousRepainting (false);
    context.attachTo (window);

    // The context takes work only once it is attached to a window that is showing.
    const auto end = juce::Time::getMillisecondCounterHiRes() + startTimeoutMs;

    // Attachment completes only while the message loop runs, so the loop is pumped for up to 20 s
    // until the context is reported.
    while (juce::OpenGLContext::getContextAttachedTo (window) == nullptr &&
           juce::Time::getMillisecondCounterHiRes() < end)
        pumpMessages (5);

    // An empty job proves the render thread takes work. running stays false if either wait runs
    // out.
    running = juce::OpenGLContext::getContextAttachedTo (window) != nullptr && run ([] {}, startTimeoutMs);
}

OffscreenGL::~OffscreenGL()
{
    // The buffers are deleted on the render thread while the context still exists, and only when
    // it ever ran.
    if (running)
        run ([this] { releaseFramebuffer(); });

    context.detach();
    window.removeFromDesktop();
}

bool OffscreenGL::run (std::function<void()> work, int timeoutMs)
{
    // Shared with the render thread, which may still hold it after a timeout.
    struct Job
    {
        std::function<void()> work;
        juce::WaitableEvent done;
    };

    auto job = std::make_shared<Job>();
    job->work = std::move (work);

    context.executeOnGLThread (
        [job] (juce::OpenGLContext&)
        {
            job->work();
            job->done.signal();
        },
        false);

    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    // Waits 1 ms at a time and pumps messages in between. With the default 20000 ms it returns
    // false after 20 s, while the job may still run later.
    while (!job->done.wait (1))
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        pumpMessages (1);
    }

    return true;
}

void OffscreenGL::beginFrame (int newWidth, int newHeight, juce::Colour background)
{
    using namespace juce::gl;

    // A change of size frees the old framebuffer, so the block below creates one at the new size.
    if (newWidth != width || newHeight != height)
        releaseFramebuffer();

    if (framebuffer == 0)
    {
        width = newWidth;
        height = newHeight;

        // Creates an RGBA8 colour buffer and a 24-bit depth buffer of the frame's size, both
        // attached to a new framebuffer.
        glGenFramebuffers (1, &framebuffer);
        glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);

        glGenRenderbuffers (1, &colourBuffer);
        glBindRenderbuffer (GL_RENDERBUFFER, colourBuffer);
        glRenderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);

        glGenRenderbuffers (1, &depthBuffer);
        glBindRenderbuffer (GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage (GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        glBindRenderbuffer (GL_RENDERBUFFER, 0);
    }

    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glViewport (0, 0, width, height);
    juce::OpenGLHelpers::clear (background);

    // As the frame draws its render views.
    glEnable (GL_BLEND);
    glBlendEquation (GL_FUNC_ADD);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

juce::Image OffscreenGL::readPixels() const
{
    using namespace juce::gl;

    // width × height × 4 bytes with no row padding, since the pack alignment is set to 1 below.
    std::vector<juce::uint8> rgba (static_cast<size_t> (width * height * 4));
    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    // An RGB image drops the alpha, so the result is opaque.
    juce::Image image (juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    // GL rows run bottom to top.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Image row y is read from GL row height-1-y, so with a height of 64, image row 0
            // comes from GL row 63.
            const auto* p = rgba.data() + ((height - 1 - y) * width + x) * 4;
            pixels.setPixelColour (x, y, juce::Colour (p[0], p[1], p[2]));
        }

    return image;
}

void OffscreenGL::releaseFramebuffer()
{
    using namespace juce::gl;

    // Unbinds before deleting, so that no deleted framebuffer stays bound.
    glBindFramebuffer (GL_FRAMEBUFFER, 0);

    if (framebuffer != 0)
        glDeleteFramebuffers (1, &framebuffer);

    for (auto* buffer : {&colourBuffer, &depthBuffer})
        if (*buffer != 0)
            glDeleteRenderbuffers (1, buffer);

    // Zeroing the names and size makes the next beginFrame create everything again.
    framebuffer = colourBuffer = depthBuffer = 0;
    width = height = 0;
}

juce::String OffscreenGL::takeError()
{
    // Each call takes one recorded error, so GL_INVALID_ENUM (0x500) gives "GL error 0x500".
    const auto error = juce::gl::glGetError();
    return error == juce::gl::GL_NO_ERROR ? juce::String()
                                          : "GL error 0x" + juce::String::toHexString ((int) error);
}

OffscreenGL::ObjectCounts OffscreenGL::countObjects()
{
    using namespace juce::gl;

    // A program deleted while in use lives on until another is used.
    glUseProgram (0);

    ObjectCounts counts;

    // Probes names 1 to 512 with each kind's glIs query, so one name can count towards several
    // kinds.
    for (GLuint name = 1; name <= namesToCount; ++name)
    {
        counts.buffers += glIsBuffer (name) ? 1 : 0;
        counts.textures += glIsTexture (name) ? 1 : 0;
        counts.vertexArrays += glIsVertexArray (name) ? 1 : 0;
        counts.programs += glIsProgram (name) ? 1 : 0;
        counts.shaders += glIsShader (name) ? 1 : 0;
    }

    return counts;
}

bool OffscreenGL::ObjectCounts::operator== (const ObjectCounts& other) const
{
    return buffers == other.buffers && textures == other.textures && vertexArrays == other.vertexArrays &&
           programs == other.programs && shaders == other.shaders;
}

juce::String OffscreenGL::ObjectCounts::toString() const
{
    return juce::String (buffers) + " buffers, " + juce::String (textures) + " textures, " +
           juce::String (vertexArrays) + " vertex arrays, " + juce::String (programs) + " programs, " +
           juce::String (shaders) + " shaders";
}

} // namespace TestSupport
