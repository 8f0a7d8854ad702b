/*
 * Draws one OpenGL area of the panel: a quad covering the whole viewport in the background colour,
 * then each listed renderer in order. Renderers queued from the message thread join the list under
 * additionLock when the context is created and at the start of each frame. Queued removals leave
 * it under removalLock after each frame and when the context closes. Each renderer is told of
 * context creation as it joins and of closing as it leaves.
 */
#include "framework/editor/RenderView.h"

#include <algorithm>

namespace Tessark
{

namespace
{
// A fan over the whole viewport.
constexpr float quad[] = { 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 1.0f, -1.0f };

// The buffer supplies two components per vertex, so OpenGL fills z with 0 and the fan lands in
// clip space exactly as listed.
const char* const vertexShader = R"(
        #version 330 core

        layout (location = 0) in vec3 position;

        uniform vec4 colour;

        void main() {
            gl_Position = vec4(position, 1.0);
        }
    )";

const char* const fragmentShader = R"(
        #version 330 core

        uniform vec4 colour;

        out vec4 fragment;

        void main() {
            fragment = vec4(colour);
        }
    )";

bool isIn (const std::vector<juce::OpenGLRenderer*>& list, juce::OpenGLRenderer* renderer)
{
    return std::find (list.begin(), list.end(), renderer) != list.end();
}
} // namespace

RenderView::RenderView()
{
    setOpaque (true);
}

RenderView::~RenderView() = default;

// A current context means this is the render thread, which owns renderers. The renderer is
// appended at once and the index is ignored; one already present is left alone.
void RenderView::addRenderer (juce::OpenGLRenderer* renderer, int index)
{
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
    {
        // On the render thread: take it over at once.
        if (! isIn (renderers, renderer))
        {
            renderer->newOpenGLContextCreated();
            renderers.push_back (renderer);
        }

        return;
    }

    const ScopedSpinLock lock (additionLock);

    // Example: with two additions pending, -1 becomes 1; with none it stays -1, which
    // processPendingAdditions treats as append.
    if (index == -1)
        index = static_cast<int> (pendingAdditions.size()) - 1;

    // A renderer queued twice keeps one entry, with the later index.
    for (auto& pending : pendingAdditions)
        if (pending.first == renderer)
        {
            pending.second = index;
            return;
        }

    pendingAdditions.emplace_back (renderer, index);
}

void RenderView::processPendingAdditions()
{
    const ScopedSpinLock lock (additionLock);

    for (const auto& [renderer, index] : pendingAdditions)
    {
        const auto existing = std::find (renderers.begin(), renderers.end(), renderer);

        // A new renderer hears of the context before its first frame; an index outside the list
        // appends it.
        if (existing == renderers.end())
        {
            renderer->newOpenGLContextCreated();

            if (index < 0 || index >= static_cast<int> (renderers.size()))
                renderers.push_back (renderer);
            else
                renderers.insert (renderers.begin() + index, renderer);
        }
        else
        {
            // A listed renderer is moved instead, with its target clamped to the last slot: with
            // [A, B, C], A queued at 5 gives to = 2 and [B, C, A].
            const auto from = static_cast<int> (existing - renderers.begin());
            const int last = static_cast<int> (renderers.size()) - 1;
            const int to = (index < 0 || index > last) ? last : index;

            if (from != to)
            {
                renderers.erase (existing);
                renderers.insert (renderers.begin() + to, renderer);
            }
        }
    }

    pendingAdditions.clear();
}

void RenderView::processPendingRemovals()
{
    const ScopedSpinLock lock (removalLock);

    // Only renderers still listed get openGLContextClosing, so a second removal, or one for a
    // renderer never added, closes nothing.
    for (auto* renderer : pendingRemovals)
    {
        const auto existing = std::find (renderers.begin(), renderers.end(), renderer);

        if (existing != renderers.end())
        {
            renderer->openGLContextClosing();
            renderers.erase (existing);
        }
    }

    pendingRemovals.clear();
}

void RenderView::paint (juce::Graphics&) {}

void RenderView::colourChanged()
{
    backgroundColour = findColour (backgroundColourId, true).getARGB();
}

void RenderView::newOpenGLContextCreated()
{
    using namespace juce::gl;

    // Listed renderers are told first; pending ones are told inside processPendingAdditions, so
    // none hears of the context twice.
    for (auto* renderer : renderers)
        renderer->newOpenGLContextCreated();

    processPendingAdditions();

    createViewQuad (vertexArray, vertexBuffer);

    shader = buildProgram (vertexShader, fragmentShader);
}

std::unique_ptr<juce::OpenGLShaderProgram> RenderView::buildProgram (const juce::String& vertexShaderSource,
                                                                     const juce::String& fragmentShaderSource)
{
    // Needs a current context, so only the render thread may call it.
    auto program = std::make_unique<juce::OpenGLShaderProgram> (*juce::OpenGLContext::getCurrentContext());

    if (program->addVertexShader (vertexShaderSource) && program->addFragmentShader (fragmentShaderSource)
        && program->link())
        return program;

    return nullptr;
}

void RenderView::createViewQuad (juce::uint32& quadArray, juce::uint32& quadBuffer)
{
    using namespace juce::gl;

    glGenVertexArrays (1, &quadArray);
    glBindVertexArray (quadArray);
    glGenBuffers (1, &quadBuffer);
    glBindBuffer (GL_ARRAY_BUFFER, quadBuffer);
    glBufferData (GL_ARRAY_BUFFER, sizeof (quad), quad, GL_STATIC_DRAW);
    glVertexAttribPointer (0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof (float), nullptr);
    glEnableVertexAttribArray (0);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindVertexArray (0);
}

void RenderView::renderOpenGL()
{
    using namespace juce::gl;

    // Additions join before drawing, so a renderer queued before this frame draws in it.
    processPendingAdditions();

    // Without a linked program the background is skipped, but renderers still draw.
    if (shader != nullptr)
    {
        const auto colour = juce::Colour (backgroundColour.load());
        shader->use();
        shader->setUniform ("colour", colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                            colour.getFloatAlpha());
        glBindVertexArray (vertexArray);
        glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
        glDrawArrays (GL_TRIANGLE_FAN, 0, 5);
        glBindBuffer (GL_ARRAY_BUFFER, 0);
        glBindVertexArray (0);
    }

    for (auto* renderer : renderers)
        renderer->renderOpenGL();

    // Removals wait until drawing is done, so the list never changes while it is walked.
    processPendingRemovals();
}

void RenderView::openGLContextClosing()
{
    using namespace juce::gl;

    // Queued removals are closed and erased first, so the loop below does not close them again.
    processPendingRemovals();

    for (auto* renderer : renderers)
        renderer->openGLContextClosing();

    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);

    if (vertexArray != 0)
        glDeleteVertexArrays (1, &vertexArray);

    vertexBuffer = vertexArray = 0;
    shader.reset();
}

} // namespace Tessark
