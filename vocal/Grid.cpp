/*
 * Draws straight lines at the marker positions of an x ruler and a y ruler with OpenGL, each line
 * a feathered quad that crosses the whole view. Ruler and marker callbacks rebuild an axis's
 * positions (0 ... 1 within the ruler range) and clear geometryValid; renderOpenGL then rebuilds
 * and uploads the vertex buffer once. The positions and the combined ruler transform are shared
 * under spin locks, while colour, line width and the validity flag are read atomically.
 * newOpenGLContextCreated must run before renderOpenGL, and openGLContextClosing frees what it
 * created.
 */
#include "Grid.h"

#include "AnalyserGL.h"

#include "framework/editor/RenderView.h"

namespace Tessark
{

namespace
{
const juce::Colour defaultColour = juce::Colours::white.withAlpha (0.25f);

// Each line is two triangles across the whole view; (perpendicular, direction) of its six vertices.
constexpr float lineCorners[Grid::verticesPerLine][2] = {
    {-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f},
};

// A negative axis value makes the shader place the position along x, which draws a vertical line;
// a positive value places it along y.
constexpr float verticalAxis = -1.0f;
constexpr float horizontalAxis = 1.0f;

// perpendicular spans clip range -1 ... 1, so each line crosses the view. direction times
// lineWidth / viewport size shifts each side by lineWidth pixels once 0 ... 1 is mapped to clip
// space, so the quad is 2 x lineWidth pixels wide. The vertex ID supplies a depth, negated for
// horizontal lines.
const char* const vertexShader = R"(

#version 330 core

layout (location = 0) in float position;
layout (location = 1) in float perpendicular;
layout (location = 2) in float direction;
layout (location = 3) in float axis;

uniform ivec4 viewport;
uniform mat4  transform;
uniform int   lineWidth;
uniform vec4  colour;

out float feather;

void main()
{
    feather = direction;

    // Creating a fake Z to use with glDepthFunc()
    float z = float(gl_VertexID) / 1000.0;

    if (axis < 0.0)
    {
        float result = (transform * vec4(position, 0.0, 0.0, 1.0)).x;
        float offset = float(lineWidth) / float(viewport.z);
        result = result + (direction * offset);
        result = 2.0 * result - 1.0;
        gl_Position = vec4(result, perpendicular, z, 1.0);
    }
    else
    {
        float result = (transform * vec4(0.0, position, 0.0, 1.0)).y;
        float offset = float(lineWidth) / float(viewport.w);
        result = result + (direction * offset);
        result = 2.0 * result - 1.0;
        gl_Position = vec4(perpendicular, result, -z, 1.0);
    }
}
)";

// feather runs from -1 to 1 across the quad and edge = 1 - 1 / lineWidth, so alpha ramps over the
// outer pixel of each side; with lineWidth 4 it goes from 0 at -1 to full at -0.75.
const char* const fragmentShader = R"(

#version 330 core

uniform ivec4 viewport;
uniform mat4  transform;
uniform int   lineWidth;
uniform vec4  colour;

in float feather;
out vec4 fragment;

void main()
{
    float alpha = 1.0;
    float edge  = 1.0 - (1.0 / float(lineWidth));

    alpha *= smoothstep(-1.0, -edge, feather);
    alpha *= 1.0 - smoothstep(edge, 1.0, feather);
    fragment = vec4(colour.rgb, colour.a * alpha);
}
)";
} // namespace

Grid::Grid()
    : colour (defaultColour.getARGB())
{
}

// Removes this grid as a listener from both rulers and their marker lists, so neither calls back
// into a destroyed grid.
Grid::~Grid()
{
    detachFrom (getRuler (true));
    detachFrom (getRuler (false));
}

Ruler* Grid::getRuler (bool xAxis) const
{
    return static_cast<Ruler*> ((xAxis ? xRuler : yRuler).get());
}

void Grid::detachFrom (Ruler* ruler)
{
    if (ruler == nullptr)
        return;

    // Uses the getMarkers(true) list, the same one setRulers registers with.
    ruler->getMarkers (true)->removeListener (this);
    ruler->removeListener (this);
}

void Grid::setRulers (Ruler* newXRuler, Ruler* newYRuler)
{
    for (const bool xAxis : {true, false})
    {
        auto* newRuler = xAxis ? newXRuler : newYRuler;
        auto* oldRuler = getRuler (xAxis);

        // Setting the same ruler again keeps its listeners and positions as they are, with no
        // rebuild.
        if (oldRuler != nullptr && oldRuler == newRuler)
            continue;

        detachFrom (oldRuler);
        (xAxis ? xRuler : yRuler) = newRuler;

        if (newRuler != nullptr)
        {
            // Positions are built before listening starts; the transform is refreshed once, after
            // both axes.
            rebuildAxis (xAxis);
            newRuler->getMarkers (true)->addListener (this);
            newRuler->addListener (this);
        }
    }

    updateTransform();
}

void Grid::setColour (juce::Colour newColour)
{
    colour = newColour.getARGB();
}

void Grid::updateTransform()
{
    // Starts as the identity; the x ruler's transform is applied first, then the y ruler's, and a
    // missing ruler adds nothing.
    juce::AffineTransform combined;

    for (const bool xAxis : {true, false})
        if (auto* ruler = getRuler (xAxis))
            combined = combined.followedBy (ruler->getTransform());

    // The combination is built unlocked and only the copy is locked, so getTransform always
    // returns a whole transform.
    const ScopedSpinLock lock (transformLock);
    transform = combined;
}

juce::AffineTransform Grid::getTransform() const
{
    const ScopedSpinLock lock (transformLock);
    return transform;
}

void Grid::rulerZoomChanged (Ruler*)
{
    updateTransform();
}

void Grid::rulerPanChanged (Ruler*)
{
    updateTransform();
}

void Grid::rulerRangeChanged (Ruler* ruler)
{
    // A ruler attached to both axes rebuilds both of them.
    for (const bool xAxis : {true, false})
        if (ruler != nullptr && ruler == getRuler (xAxis))
            rebuildAxis (xAxis);
}

void Grid::markersChanged (juce::MarkerList* list)
{
    for (const bool xAxis : {true, false})
        if (auto* ruler = getRuler (xAxis); ruler != nullptr && ruler->getMarkers (xAxis) == list)
            rebuildAxis (xAxis);
}

void Grid::rebuildAxis (bool xAxis)
{
    auto* ruler = getRuler (xAxis);

    if (ruler == nullptr)
        return;

    const auto range = ruler->getRange();
    const auto& markers = *ruler->getMarkers (xAxis);
    const auto* anchor = ruler->getAnchor();
    // The GL y axis grows upwards, as a vertical ruler with inverted set does: only x mirrors.
    const bool mirrored = xAxis && ruler->isInverted();

    std::vector<float> positions;
    positions.reserve (static_cast<size_t> (markers.getNumMarkers()));

    for (int i = 0; i < markers.getNumMarkers(); ++i)
    {
        const auto* marker = markers.getMarker (i);

        // The anchor marker gets no line.
        if (marker == anchor)
            continue;

        // Each marker becomes its proportion of the ruler range, 0 ... 1 inside it, mirrored for
        // an inverted x ruler.
        const float p = Ruler::proportionOf (range, static_cast<float> (marker->position.resolve (nullptr)));
        positions.push_back (mirrored ? 1.0f - p : p);
    }

    {
        // The vector is built unlocked and swapped in, so the lock is held only for the swap.
        const ScopedSpinLock lock (xAxis ? xLock : yLock);
        (xAxis ? xPositions : yPositions).swap (positions);
    }

    // Cleared after the swap, so a renderer that sees the cleared flag also finds the new
    // positions.
    geometryValid = false;
}

std::vector<float> Grid::getPositions (bool xAxis) const
{
    const ScopedSpinLock lock (xAxis ? xLock : yLock);
    // Returns a copy, so callers need not hold the lock.
    return xAxis ? xPositions : yPositions;
}

std::vector<float> Grid::makeVertices() const
{
    std::vector<float> vertices;

    // Each position expands to six vertices of four floats (position, perpendicular, direction,
    // axis), in the attribute order set up in newOpenGLContextCreated; 3 x markers and 2 y markers
    // give 30 vertices, 120 floats.
    const auto addLines = [&vertices] (SpinLock& lock, const std::vector<float>& positions, float axis)
    {
        const ScopedSpinLock scoped (lock);

        for (const float position : positions)
            for (const auto& corner : lineCorners)
                vertices.insert (vertices.end(), {position, corner[0], corner[1], axis});
    };

    addLines (xLock, xPositions, verticalAxis);
    addLines (yLock, yPositions, horizontalAxis);
    return vertices;
}

//==============================================================================
void Grid::newOpenGLContextCreated()
{
    using namespace juce::gl;

    glGenVertexArrays (1, &vertexArray);
    glGenBuffers (1, &vertexBuffer);
    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);

    for (GLuint location = 0; location < floatsPerVertex; ++location)
    {
        // Each attribute is one float at byte offset location x 4 within a stride of
        // floatsPerVertex floats.
        glVertexAttribPointer (location, 1, GL_FLOAT, GL_FALSE, floatsPerVertex * sizeof (float),
                               reinterpret_cast<const void*> (location * sizeof (float)));
        glEnableVertexAttribArray (location);
    }

    program = RenderView::buildProgram (vertexShader, fragmentShader);

    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindVertexArray (0);
}

void Grid::renderOpenGL()
{
    using namespace juce::gl;

    const int width = lineWidth.load();
    const auto lineColour = juce::Colour (colour.load());

    // Nothing is drawn without a program, at zero width or with a fully transparent colour, and
    // any pending rebuild stays pending until a frame draws.
    if (program == nullptr || width == 0 || lineColour.isTransparent())
        return;

    GLint viewport[4] = {};
    glGetIntegerv (GL_VIEWPORT, viewport);

    // The flag is set before building, so a rebuild requested during makeVertices clears it again
    // and is picked up on the next frame. An empty grid uploads nothing, and vertexCount 0 ends
    // the draw.
    if (!geometryValid.exchange (true))
    {
        const auto vertices = makeVertices();
        vertexCount = static_cast<int> (vertices.size()) / floatsPerVertex;

        if (vertexCount > 0)
        {
            glBindVertexArray (vertexArray);
            glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
            glBufferData (GL_ARRAY_BUFFER, static_cast<GLsizeiptr> (vertices.size() * sizeof (float)),
                          vertices.data(), GL_STATIC_DRAW);
        }
    }

    if (vertexCount < 1)
        return;

    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    program->use();

    const auto matrix = AnalyserGL::toMatrix (getTransform());
    program->setUniform ("viewport", viewport[0], viewport[1], viewport[2], viewport[3]);
    program->setUniformMat4 ("transform", matrix.data(), 1, GL_FALSE);
    program->setUniform ("lineWidth", static_cast<GLint> (width));
    program->setUniform ("colour", lineColour.getFloatRed(), lineColour.getFloatGreen(),
                         lineColour.getFloatBlue(), lineColour.getFloatAlpha());

    // The first pass finds the nearest line at each pixel, the second paints only that one.
    glEnable (GL_DEPTH_TEST);
    glColorMask (GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDrawArrays (GL_TRIANGLES, 0, vertexCount);
    // Only fragments at exactly the stored depth paint, so where lines overlap, only one of them
    // is blended.
    glDepthFunc (GL_EQUAL);
    glColorMask (GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDrawArrays (GL_TRIANGLES, 0, vertexCount);
    // Restores GL_LESS and turns the depth test off again after the two passes.
    glDepthFunc (GL_LESS);
    glDisable (GL_DEPTH_TEST);

    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindVertexArray (0);
}

void Grid::openGLContextClosing()
{
    using namespace juce::gl;

    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);

    if (vertexArray != 0)
        glDeleteVertexArrays (1, &vertexArray);

    // Zeroed handles make a repeated close delete nothing.
    vertexBuffer = vertexArray = 0;
    program.reset();
    // Clearing the flag makes the next context upload the vertices into its new buffer.
    geometryValid = false;
}

} // namespace Tessark
