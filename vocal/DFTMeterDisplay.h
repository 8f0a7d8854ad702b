#pragma once

#include "DFTMeter.h"
#include "Ruler.h"

#include "framework/editor/SpinLock.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

namespace Tessark
{

// One analyser's spectrum, drawn with OpenGL inside a render view. Each frame takes the analyser's
// newest row of band levels, lets the drawn levels fall at the decay rate rather than drop at once,
// writes them as the newest of a 512-row history kept in a GPU buffer texture, and fills the view
// with one quad whose fragment shader draws the history as a colour bar, a filled curve, a
// spectrogram or a peak-against-average line. A frequency ruler (x) and a gain ruler (y) set the
// view; the gain ruler's range is the dB range shown.
//
// The message thread sets the source, the settings and the rulers' view; the render thread reads
// them without waiting: plain settings through atomics, the view and the colours under spin locks.
class DFTMeterDisplay : public juce::OpenGLRenderer, public Ruler::Listener
{
public:
    enum GraphType
    {
        none = 0,
        colourBar = 1,
        filledCurve = 2,
        spectrogram = 3,
        peakAgainstAverage = 4
    };

    static constexpr int maxColours = 16;
    // Below every level drawn: the history's empty rows, and the rows of an idle analyser.
    static constexpr float lowestLevel = std::numeric_limits<float>::lowest();

    DFTMeterDisplay();
    ~DFTMeterDisplay() override;

    // Message thread. The source must outlive the display or be replaced first; null shows nothing.
    void setSource (DFTMeter*) noexcept;
    // Any type other than 1 to 4 draws nothing.
    void setGraphType (int) noexcept;
    // dB per second at which drawn levels fall towards lower new ones.
    void setDecayRate (float) noexcept;
    // Only the colours are used, in order, not their positions; the first maxColours of them.
    void setColours (const juce::ColourGradient&);
    // Both rulers must be alive; the display follows them until it is given others.
    void setRulers (Ruler* xRuler, Ruler* yRuler);
    void updateTransform();

    int getGraphType() const noexcept { return graphType.load(); }
    float getDecayRate() const noexcept { return decayRate.load(); }
    // The colours as the shader takes them, in order.
    juce::Array<juce::Colour> getColours() const;

    void rulerZoomChanged (Ruler*) override;
    void rulerPanChanged (Ruler*) override;
    void rulerRangeChanged (Ruler*) override;

    // Render thread.
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    // One frame as at the given wall-clock time; renderOpenGL draws at the current time.
    void renderAt (juce::int64 nowMs);

    // What one frame draws, gathered without OpenGL.
    struct Frame
    {
        int graphType = none;
        const float* levels = nullptr; // the drawn levels: rowLength values for history row historyRow
        int bands = 0;
        int rowLength = 0;
        int historyRow = 0;
        int historyRows = 0;
        bool newHistory = false; // the history was set up again: allocate it and clear it first
        std::array<float, 16> transform{};
        std::array<float, 4 * maxColours> colours{};
        int coloursUsed = 0;
        float trim = 0.0f;
        float gainStart = 0.0f, gainEnd = 0.0f;
    };

    // Render thread: takes the source's newest row into the drawn levels and gathers the frame, or
    // answers false when this frame draws nothing (no source, not ready, empty ranges or row, no
    // graph type). The history then moves on by one row.
    bool takeFrame (Frame&, juce::int64 nowMs);

    // A drawn level after one frame: a new level below it is approached at most by step dB; levels
    // that are zero or not a number count as 0 dB.
    static float fallenLevel (float held, float level, float step) noexcept;

private:
    struct AxisRange
    {
        float start = 0.0f, end = 0.0f;
    };

    static constexpr double rangeTolerance = 2.220446049250313e-16;

    Ruler* getRuler (bool xAxis) const;
    void copyRanges();
    void updateFrequencyTransform (double low, double high);
    bool useProgram (int type);
    void setUpHistory();

    int historyRows = 0;
    int bands = 0;
    int channels = 0;
    int rowLength = 0;
    juce::int64 rowBytes = 0;
    int historyLength = 0;
    juce::int64 historyBytes = 0;
    juce::uint32 vertexArray = 0, vertexBuffer = 0, texture = 0, textureBuffer = 0;
    std::vector<float> heldLevels;
    int currentHistory = 0;
    juce::int64 lastRenderTime = 0;
    std::atomic<DFTMeter*> source{nullptr};
    double cachedLowFrequency = 0.0, cachedHighFrequency = 0.0;
    juce::AffineTransform frequencyTransform;
    const int maxHistory = 512;
    const float trim = 0.0f;
    std::atomic<float> decayRate{0.0f};
    std::atomic<int> graphType{none};
    int builtGraphType = none;
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    juce::WeakReference<juce::Component> xRuler, yRuler;
    std::atomic<AxisRange> xRange, yRange;

    // The view, and the x ruler's mapping of frequencies to unit positions for the render thread.
    SpinLock transformLock;
    juce::AffineTransform transform;
    juce::NormalisableRange<float> xMapping;
    std::atomic<bool> xMappingChanged{false};

    // The gradient's colours as the shader takes them: red, green, blue and alpha of each.
    struct ShaderColours
    {
        std::array<float, 4 * maxColours> rgba{};
        int used = 0;
    };

    mutable SpinLock coloursLock;
    ShaderColours colours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DFTMeterDisplay)
};

} // namespace Tessark
