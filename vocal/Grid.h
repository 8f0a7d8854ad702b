#pragma once

#include "Ruler.h"

#include "framework/editor/SpinLock.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <vector>

namespace Tessark
{

// The analyser's grid lines, drawn with OpenGL inside a render view: a vertical line at every marker
// of the x ruler and a horizontal one at every marker of the y ruler, following both rulers' zoom and
// pan. Lines are anti-aliased in the shader and drawn in two depth passes, so that where lines meet
// each pixel is painted by one line only (a horizontal one where they cross).
//
// The message thread turns markers into positions and rulers into a transform; the render thread
// copies both under small spin locks and rebuilds its vertex buffer only when the positions changed.
class Grid : public juce::OpenGLRenderer, public Ruler::Listener, public juce::MarkerList::Listener
{
public:
    static constexpr int floatsPerVertex = 4; // position, perpendicular, direction, axis
    static constexpr int verticesPerLine = 6;

    Grid();
    ~Grid() override;

    // Message thread. Either may be null; rulers that are deleted later are simply skipped.
    void setRulers (Ruler* xRuler, Ruler* yRuler);
    void setColour (juce::Colour);
    juce::Colour getColour() const noexcept { return juce::Colour (colour.load()); }
    // Half the width of a line in pixels; 0 draws nothing.
    void setLineWidth (int pixels) noexcept { lineWidth = pixels; }
    void updateTransform();

    void rulerZoomChanged (Ruler*) override;
    void rulerPanChanged (Ruler*) override;
    void rulerRangeChanged (Ruler*) override;
    void markersChanged (juce::MarkerList*) override;

    // Render thread.
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // The unit positions of the vertical (x) or horizontal lines.
    std::vector<float> getPositions (bool xAxis) const;
    juce::AffineTransform getTransform() const;
    // The lines' vertices: floatsPerVertex floats each, verticesPerLine per line, vertical lines first.
    std::vector<float> makeVertices() const;
    // False from a change of markers or ranges until the render thread has taken the new lines.
    bool isGeometryValid() const noexcept { return geometryValid.load(); }

private:
    Ruler* getRuler (bool xAxis) const;
    void rebuildAxis (bool xAxis);
    void detachFrom (Ruler*);

    juce::uint32 vertexArray = 0;
    juce::uint32 vertexBuffer = 0;
    juce::WeakReference<juce::Component> xRuler, yRuler;
    std::atomic<int> lineWidth{1};
    std::atomic<juce::uint32> colour;
    mutable SpinLock transformLock;
    juce::AffineTransform transform;
    mutable SpinLock xLock;
    std::vector<float> xPositions;
    mutable SpinLock yLock;
    std::vector<float> yPositions;
    std::atomic<bool> geometryValid{false};
    int vertexCount = 0;
    std::unique_ptr<juce::OpenGLShaderProgram> program;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Grid)
};

} // namespace Tessark
