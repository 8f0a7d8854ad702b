/*
 * Turns one DFTMeter's newest band levels into a full-view quad drawn by one of four fragment
 * shaders. Message-thread setters store the source, graph type, decay rate and colours. Ruler
 * callbacks copy the axis ranges and x mapping and rebuild the view transform, which the render
 * thread reads through atomics and two spin locks. On the render thread, renderAt calls takeFrame,
 * which decays the held levels, refits the frequency transform when needed and gathers a Frame.
 * renderAt then rebuilds the program if the type changed, writes the row into a ring of history
 * rows held in a texture buffer, and draws. newOpenGLContextCreated must run before rendering, and
 * openGLContextClosing resets the sizes so the next context starts a fresh history.
 */
#include "DFTMeterDisplay.h"

#include "AnalyserGL.h"

#include "framework/editor/RenderView.h"

#include <cmath>

namespace Tessark
{

namespace
{
// Passes the quad's corners through unchanged; all the drawing is decided per fragment.
const char* const vertexShader = R"(
#version 330 core

layout (location = 0) in vec2 vertexPosition;

void main()
{
    gl_Position = vec4(vertexPosition, 0.0, 1.0);
}
)";

// Uniforms shared by every body, prepended to it in useProgram. viewport holds GL_VIEWPORT's x, y,
// width and height. inputBuffer holds maxHistory rows of bufferSamples floats. gainRange is the
// shown dB start and end.
const char* const fragmentHeader = R"(

#version 330 core

uniform ivec4 viewport;

uniform samplerBuffer inputBuffer;

uniform int bufferSamples;

uniform mat4 transform;

uniform int currentHistory;
uniform int maxHistory;

uniform float trim;

uniform vec2 gainRange;

uniform vec4[16] channelColours;
uniform int coloursUsed;

out vec4 fragment;
)";

// Each pixel column goes through transform to a position along the current history row, blended
// between the two nearest bands, then normalised over gainRange. The colour walks through the
// colours, ramp i spanning (i-1)/n to i/n. With three colours and gain 0.5, the first ramp is
// complete and smoothstep(1/3, 2/3, 0.5) = 0.5, so the result is halfway between colours 1 and 2.
const char* const colourBarBody = R"(
void main()
{
    vec2 coord = gl_FragCoord.xy - viewport.xy;
    vec4 uv = transform * vec4(coord / viewport.zw, 0.0, 1.0);

    int offset = currentHistory * bufferSamples;

    float bufferNum = clamp(uv.x, 0.0, 1.0) * float(bufferSamples - 1);

    float idx       = float(offset) + bufferNum;
    float idxStart  = floor(idx);
    float idxEnd    = ceil(idx);
    float idxInterp = smoothstep(idxStart, idxEnd, idx);

    float samp =
        (texelFetch(inputBuffer, int(idxStart)).x * (1.0 - idxInterp))
      + (texelFetch(inputBuffer, int(idxEnd)).x * idxInterp);

    float gain = ((samp + trim) - gainRange.x) / (gainRange.y - gainRange.x);

    vec4 result = channelColours[0];

    for (int i = 1; i < coloursUsed; ++i)
    {
        float gradStart = float(i - 1) / float(coloursUsed);
        float gradEnd   = float(i)     / float(coloursUsed);

        result = mix(
            result, channelColours[i], smoothstep(gradStart, gradEnd, gain)
        );
    }

    if (uv.x < 0.0 || uv.x > 1.0)
        result.a = 0.0;

    fragment = result;
}

)";

// Samples the current row like colourBar. Pixels at or below the curve stay opaque, and above it
// alpha fades to zero. The distance is divided by transform[1].y, the y scale, so the fade keeps
// its width on screen whatever the zoom. Only the first colour is used; alpha carries the shape.
const char* const filledCurveBody = R"(
void main()
{
    vec2 coord = gl_FragCoord.xy - viewport.xy;
    vec4 uv = transform * vec4(coord / viewport.zw, 0.0, 1.0);

    int offset = currentHistory * bufferSamples;

    vec4 result = channelColours[0];

    float bufferNum = clamp(uv.x, 0.0, 1.0) * float(bufferSamples - 1);

    float idx       = float(offset) + bufferNum;
    float idxStart  = floor(idx);
    float idxEnd    = ceil(idx);
    float idxInterp = smoothstep(idxStart, idxEnd, idx);

    float samp =
        (texelFetch(inputBuffer, int(idxStart)).x * (1.0 - idxInterp))
      + (texelFetch(inputBuffer, int(idxEnd)).x * idxInterp);

    float gain = ((samp + trim) - gainRange.x)
               / (gainRange.y - gainRange.x);

    float alpha = 1.0;

    if (gain <= uv.y)
    {
        alpha -= smoothstep(
            0.0, 0.0045, (uv.y - gain) * (1.0 / transform[1].y)
        );
    }

    vec4 channelColour = channelColours[0];
    channelColour.a *= alpha;

    result.rgb = (channelColour.rgb * channelColour.a)
               + (result.rgb * (1.0 - channelColour.a));

    result.a = channelColour.a;

    if (uv.x < 0.0 || uv.x > 1.0)
        result.a = 0.0;

    fragment = result;
}
)";

// Only x goes through transform; y spans the whole history. The top reads row currentHistory + 1,
// the oldest, since takeFrame has already moved on. The bottom reads currentHistory + maxHistory,
// which wraps to currentHistory, the newest. With maxHistory 512 and currentHistory 10, the top
// reads row 11 and the bottom row 522 − 512 = 10. One subtraction is enough because hist stays
// below twice maxHistory.
const char* const spectrogramBody = R"(
void main()
{
    vec2 coord = gl_FragCoord.xy - viewport.xy;
    vec4 uv = transform * vec4(coord.x / viewport.z, 0.0, 0.0, 1.0);

    // Y-axis should not be translated or scaled in this graph type
    uv.y = clamp(1.0 - (coord.y / viewport.w), 0.0, 1.0);

    float hist = float(currentHistory + 1) + (uv.y * float(maxHistory - 1));
    float histStart  = ceil(hist);
    float histEnd    = ceil(hist) + 1;
    float histInterp = smoothstep(histStart, histEnd, hist);

    if (histStart >= maxHistory) histStart -= maxHistory;
    if (histEnd   >= maxHistory) histEnd   -= maxHistory;

    float bufferNum = clamp(uv.x, 0.0, 1.0) * float(bufferSamples - 1);

    float rowGain[2];
    for (int i = 0; i < 2; ++i)
    {
        int targetHist = (i == 0) ? int(histStart) : int(histEnd);

        float idx =
            (targetHist * bufferSamples) + bufferNum;

        float idxStart  = floor(idx);
        float idxEnd    = ceil(idx);
        float idxInterp = smoothstep(idxStart, idxEnd, idx);

        float samp = mix(
            texelFetch(inputBuffer, int(idxStart)).x,
            texelFetch(inputBuffer, int(idxEnd)).x,
            idxInterp
        );

        rowGain[i] = ((samp + trim) - gainRange.x)
                   / (gainRange.y - gainRange.x);
    }

    float gain = mix(rowGain[0], rowGain[1], histInterp);

    vec4 result = channelColours[0];

    for (int i = 1; i < coloursUsed; ++i)
    {
        float gradStart = float(i - 1) / float(coloursUsed);
        float gradEnd   = float(i)     / float(coloursUsed);

        result = mix(
            result, channelColours[i], smoothstep(gradStart, gradEnd, gain)
        );
    }

    if (uv.x < 0.0 || uv.x > 1.0)
        result.a = 0.0;

    fragment = result;
}
)";

// Draws a line at a weighted average of recent rows. It is fully opaque where the current level is
// above that average and half opaque where it is not. The average walks avgPos backwards through
// the ring across all six windows without resetting, wrapping from 0 to maxHistory − 1. Weights
// follow a quarter cosine: 1, 0.966, 0.866, 0.707, 0.5, 0.259. The line's half-width grows from
// 0.005 to 0.01 in ruler units with how far the peak exceeds the average, scaled by the y zoom.
const char* const peakAgainstAverageBody = R"(
#define WINDOW_SIZE 6

#define M_PI 3.1415926535897932384626433832795

void main()
{
    vec2 coord = gl_FragCoord.xy - viewport.xy;
    vec4 uv = transform * vec4(coord.xy / viewport.zw, 0.0, 1.0);

    vec4 result = channelColours[0];

    float peak   = 0.0;

    float weights[WINDOW_SIZE];
    float wscale = 0.0;

    for (int i = 0; i < WINDOW_SIZE; ++i)
    {
        weights[i] = cos(
            (float(i) / float(WINDOW_SIZE)) * (M_PI / 2.0)
        );

        wscale += weights[i];
    }

    int avgPos = currentHistory;

    {
        int offset = avgPos * bufferSamples;

        float bufferNum = clamp(uv.x, 0.0, 1.0) * float(bufferSamples - 1);

        float idx       = float(offset) + bufferNum;
        float idxStart  = floor(idx);
        float idxEnd    = ceil(idx);
        float idxInterp = smoothstep(idxStart, idxEnd, idx);

        float audioSample =
            (texelFetch(inputBuffer, int(idxStart)).x * (1.0 - idxInterp))
          + (texelFetch(inputBuffer, int(idxEnd)).x * idxInterp);

        peak = audioSample;
    }

    float masterAvg = 0.0;

    for (int j = 0; j < WINDOW_SIZE; ++j)
    {
        float avg = 0.0;

        for (int i = 1; i < WINDOW_SIZE; ++i)
        {
            int offset = avgPos * bufferSamples;

            float bufferNum = clamp(uv.x, 0.0, 1.0) * float(bufferSamples - 1);

            float idx       = float(offset) + bufferNum;
            float idxStart  = floor(idx);
            float idxEnd    = ceil(idx);
            float idxInterp = smoothstep(idxStart, idxEnd, idx);

            float audioSample =
                (texelFetch(inputBuffer, int(idxStart)).x * (1.0 - idxInterp))
              + (texelFetch(inputBuffer, int(idxEnd)).x * idxInterp);

            float gain = audioSample;
            avg += gain * weights[i];

            avgPos = (avgPos - 1 < 0)
                ? maxHistory - 1
                : avgPos - 1;
        }

        avg /= wscale;
        masterAvg += avg;
    }

    float avg = masterAvg / float(WINDOW_SIZE);
    float alpha = 1.0;

    alpha *= (peak > avg)
        ? 1.0
        : 0.5;

    float feather = (0.005 + clamp((peak - avg), 0.0, 0.005)) * transform[1][1];

    avg = (avg - gainRange.x) / (gainRange.y - gainRange.x);

    alpha *= 1.0 - smoothstep(avg + feather / 2.0, avg + feather, uv.y);
    alpha *= smoothstep(avg - feather, avg - feather / 2.0, uv.y);

    vec4 channelColour = channelColours[0];
    channelColour.a *= alpha;

    result.rgb = (channelColour.rgb * channelColour.a)
               + (result.rgb * (1.0 - channelColour.a));

    result.a = channelColour.a;

    if (uv.x < 0.0 || uv.x > 1.0)
        result.a = 0.0;

    fragment = result;
}
)";

// Gives nullptr for none or any unknown type; isDrawnType reads that as "draw nothing".
const char* fragmentBody (int type)
{
    switch (type)
    {
        case DFTMeterDisplay::colourBar:
            return colourBarBody;
        case DFTMeterDisplay::filledCurve:
            return filledCurveBody;
        case DFTMeterDisplay::spectrogram:
            return spectrogramBody;
        case DFTMeterDisplay::peakAgainstAverage:
            return peakAgainstAverageBody;
        default:
            return nullptr;
    }
}

// takeFrame checks this before touching the history, so an unknown type never reaches useProgram.
bool isDrawnType (int type)
{
    return fragmentBody (type) != nullptr;
}
} // namespace

// Both ranges start empty (start equals end), so takeFrame draws nothing until setRulers copies
// real ranges.
DFTMeterDisplay::DFTMeterDisplay()
    : xRange (AxisRange{})
    , yRange (AxisRange{})
{
}

// getRuler gives null for a ruler already destroyed, because the rulers are held by weak
// reference, so only live rulers are unregistered.
DFTMeterDisplay::~DFTMeterDisplay()
{
    for (const bool xAxis : {true, false})
        if (auto* ruler = getRuler (xAxis))
            ruler->removeListener (this);
}

//==============================================================================
void DFTMeterDisplay::setSource (DFTMeter* newSource) noexcept
{
    // Atomic so the render thread, which loads it once per frame, sees either the old or the new
    // meter.
    source = newSource;
}

void DFTMeterDisplay::setGraphType (int type) noexcept
{
    graphType = type;
}

void DFTMeterDisplay::setDecayRate (float dBPerSecond) noexcept
{
    decayRate = dBPerSecond;
}

void DFTMeterDisplay::setColours (const juce::ColourGradient& gradient)
{
    // Turned into the shader's values here, so that the render thread only copies them.
    ShaderColours values;
    // At most maxColours entries, the size of channelColours in the shader. A gradient with 20
    // stops uses its first 16.
    values.used = juce::jmin (gradient.getNumColours(), maxColours);

    for (int i = 0; i < values.used; ++i)
    {
        const auto colour = gradient.getColour (i);
        // Colour i fills floats 4i to 4i + 3, the vec4 layout glUniform4fv expects.
        const auto entry = values.rgba.begin() + 4 * i;
        entry[0] = colour.getFloatRed();
        entry[1] = colour.getFloatGreen();
        entry[2] = colour.getFloatBlue();
        entry[3] = colour.getFloatAlpha();
    }

    // The lock is held only for the copy, which is all the render thread waits on.
    const ScopedSpinLock lock (coloursLock);
    colours = values;
}

juce::Array<juce::Colour> DFTMeterDisplay::getColours() const
{
    // Copies under the lock and builds the juce colours outside it, keeping the render thread's
    // wait short.
    ShaderColours values;
    {
        const ScopedSpinLock lock (coloursLock);
        values = colours;
    }

    juce::Array<juce::Colour> result;

    for (int i = 0; i < values.used; ++i)
    {
        const auto entry = values.rgba.begin() + 4 * i;
        result.add (juce::Colour::fromFloatRGBA (entry[0], entry[1], entry[2], entry[3]));
    }

    return result;
}

Ruler* DFTMeterDisplay::getRuler (bool xAxis) const
{
    // The weak reference becomes null once its ruler is deleted. The cast holds because setRulers
    // stores only Ruler pointers.
    return static_cast<Ruler*> ((xAxis ? xRuler : yRuler).get());
}

void DFTMeterDisplay::setRulers (Ruler* newXRuler, Ruler* newYRuler)
{
    for (const bool xAxis : {true, false})
    {
        // An unchanged ruler is skipped, so the display is never registered twice as the same
        // listener.
        auto* newRuler = xAxis ? newXRuler : newYRuler;
        auto* oldRuler = getRuler (xAxis);

        if (oldRuler == newRuler)
            continue;

        if (oldRuler != nullptr)
            oldRuler->removeListener (this);

        (xAxis ? xRuler : yRuler) = newRuler;

        if (newRuler != nullptr)
            newRuler->addListener (this);
    }

    // Copies the ranges and rebuilds the view now, so new rulers take effect without waiting for a
    // callback.
    copyRanges();
    updateTransform();
}

void DFTMeterDisplay::copyRanges()
{
    // Forces end ≥ start. A range from 0 to −10 becomes 0 to 0, which takeFrame treats as empty
    // and draws nothing.
    const auto copy = [] (const Ruler& ruler)
    {
        const auto& range = ruler.getRange();
        return AxisRange{range.start, juce::jmax (range.end, range.start)};
    };

    // The y ruler's range is the dB range the shaders normalise levels against.
    if (auto* ruler = getRuler (false))
        yRange = copy (*ruler);

    if (auto* ruler = getRuler (true))
    {
        xRange = copy (*ruler);

        // The render thread maps the source's frequencies through this copy, never through the ruler.
        auto mapping = ruler->getRange();

        {
            const ScopedSpinLock lock (transformLock);
            // Swapping holds the lock only for the exchange; the old mapping is destroyed after it
            // is released.
            std::swap (xMapping, mapping);
        }

        // Set after the swap, so the frame that clears it reads the new mapping when it refits the
        // frequency transform.
        xMappingChanged = true;
    }
}

void DFTMeterDisplay::updateTransform()
{
    // Starts from identity, applies the inverse of the x ruler's transform, then the y ruler's.
    // This maps view coordinates back to the rulers' unit coordinates, which the shaders use as
    // uv.
    juce::AffineTransform view;

    for (const bool xAxis : {true, false})
        if (auto* ruler = getRuler (xAxis))
            view = view.followedBy (ruler->getTransform().inverted());

    const ScopedSpinLock lock (transformLock);
    transform = view;
}

void DFTMeterDisplay::rulerZoomChanged (Ruler*)
{
    // Zoom and pan move only the view, so the ranges are left as they are.
    updateTransform();
}

void DFTMeterDisplay::rulerPanChanged (Ruler*)
{
    updateTransform();
}

void DFTMeterDisplay::rulerRangeChanged (Ruler*)
{
    // A range change recopies the ranges and x mapping; the view transform is left as it is.
    copyRanges();
}

//==============================================================================
float DFTMeterDisplay::fallenLevel (float held, float level, float step) noexcept
{
    // The negated comparison is true for zero and also for NaN, since every comparison with NaN is
    // false.
    if (!(std::abs (level) > 0.0f))
        level = 0.0f;

    // Rises are taken at once; falls are limited to step. Held −20 with level −40 and step 3 gives
    // −23. Held −20 with level −10 gives −10.
    return held > level ? held - step : level;
}

void DFTMeterDisplay::updateFrequencyTransform (double low, double high)
{
    const auto x = xRange.load();

    // A source whose range matches the ruler's has its bands along the ruler's unit coordinate.
    if (std::abs (low - x.start) <= rangeTolerance && std::abs (high - x.end) <= rangeTolerance)
    {
        frequencyTransform = {};
        return;
    }

    // Maps the source's low and high frequencies to proportions along the ruler. The transform
    // then sends ruler x to (x − pLow) / (pHigh − pLow) along the band row. With pLow 0.2 and
    // pHigh 0.8, ruler x 0.5 lands on 0.5 of the row.
    float pLow, pHigh;

    {
        const ScopedSpinLock lock (transformLock);
        pLow = Ruler::proportionOf (xMapping, xMapping.snapToLegalValue (static_cast<float> (low)));
        pHigh = Ruler::proportionOf (xMapping, xMapping.snapToLegalValue (static_cast<float> (high)));
    }

    // Equal proportions would divide by zero, so the previous transform is kept.
    if (pHigh != pLow)
        frequencyTransform =
            juce::AffineTransform::translation (-pLow, 0.0f).scaled (1.0f / (pHigh - pLow), 1.0f);
}

bool DFTMeterDisplay::takeFrame (Frame& frame, juce::int64 nowMs)
{
    auto* meter = source.load();

    // A missing or not-ready source draws nothing and leaves the history and clock untouched.
    if (meter == nullptr || !meter->isReady())
        return false;

    const bool idle = meter->isIdle();
    const double low = meter->getLowFrequency();
    const double high = meter->getHighFrequency();
    const auto x = xRange.load();
    const auto y = yRange.load();

    if (low == high || x.start == x.end || y.start == y.end)
        return false;

    // Both cached values start at 0, so the equality test forces a fit on the first frame.
    const bool sourceRangeChanged = cachedLowFrequency == cachedHighFrequency ||
                                    std::abs (cachedLowFrequency - low) > rangeTolerance ||
                                    std::abs (cachedHighFrequency - high) > rangeTolerance;
    // exchange clears the flag, so each mapping change causes exactly one refit.
    const bool mappingChanged = xMappingChanged.exchange (false);

    if (sourceRangeChanged || mappingChanged)
    {
        updateFrequencyTransform (low, high);
        cachedLowFrequency = low;
        cachedHighFrequency = high;
    }

    const int type = graphType.load();

    if (!isDrawnType (type))
        return false;

    // Read through the ring's write index, so every value of the row was stored before it.
    const auto row = meter->getLatestRow();
    const float* levels = nullptr;
    int numLevels = 0;

    // An idle analyser feeds lowestLevel, so the held levels fall at the decay rate. That needs a
    // layout already set up; otherwise nothing is drawn.
    if (idle)
    {
        // No new rows: what is drawn falls away at the decay rate.
        if (channels == 0 || bands == 0)
            return false;

        numLevels = bands;
    }
    else
    {
        if (row.getNumChannels() == 0 || row.getNumSamples() == 0)
            return false;

        // Only channel 0's levels are read into the held levels.
        levels = row.getReadPointer (0);
        numLevels = row.getNumSamples();

        // Lays the history out again on the first row, since historyRows starts at 0, and on a
        // source range change or a new band or channel count. With 256 bands and 1 channel, a row
        // is 256 floats and the history holds 512 × 256 = 131072 floats, or 524288 bytes.
        // newHistory makes renderAt reallocate and clear the texture buffer.
        if (sourceRangeChanged || maxHistory != historyRows || numLevels != bands ||
            row.getNumChannels() != channels)
        {
            bands = numLevels;
            channels = row.getNumChannels();
            rowLength = bands * channels;
            rowBytes = static_cast<juce::int64> (rowLength) * static_cast<juce::int64> (sizeof (float));
            historyRows = maxHistory;
            historyLength = historyRows * rowLength;
            historyBytes =
                static_cast<juce::int64> (historyLength) * static_cast<juce::int64> (sizeof (float));
            currentHistory = 0;
            frame.newHistory = true;
        }
    }

    // A new size resets every held level to the bottom of the gain range, so a fresh layout rises
    // from the floor.
    if (static_cast<int> (heldLevels.size()) != rowLength)
        heldLevels.assign (static_cast<size_t> (rowLength), y.start);

    // Elapsed seconds times dB per second: 16 ms at 60 dB/s gives 0.96 dB. A clock that went
    // backwards gives 0.
    const float step = static_cast<float> (juce::jmax (nowMs - lastRenderTime, juce::int64 (0))) / 1000.0f *
                       decayRate.load();

    for (int i = 0; i < numLevels; ++i)
        heldLevels[static_cast<size_t> (i)] = fallenLevel (heldLevels[static_cast<size_t> (i)],
                                                           levels != nullptr ? levels[i] : lowestLevel, step);

    frame.graphType = type;
    frame.levels = heldLevels.data();
    frame.bands = bands;
    frame.rowLength = rowLength;
    frame.historyRow = currentHistory;
    frame.historyRows = historyRows;
    frame.trim = trim;
    frame.gainStart = y.start;
    frame.gainEnd = y.end;

    juce::AffineTransform view;

    {
        const ScopedSpinLock lock (transformLock);
        view = transform;
    }

    // The view comes first and then the frequency transform, taking pixel to ruler unit to band
    // position.
    frame.transform = AnalyserGL::toMatrix (view.followedBy (frequencyTransform));

    {
        const ScopedSpinLock lock (coloursLock);
        frame.colours = colours.rgba;
        frame.coloursUsed = colours.used;
    }

    // Advanced after gathering: frame.historyRow is the row being written, and currentHistory now
    // names the oldest row, the next to be overwritten. The clock moves only on drawn frames, so
    // after skipped frames the next step covers the whole gap.
    currentHistory = (currentHistory + 1) % historyRows;
    lastRenderTime = nowMs;
    return true;
}

//==============================================================================
void DFTMeterDisplay::newOpenGLContextCreated()
{
    using namespace juce::gl;

    // Starts the decay clock here, so the first frame's step is not measured from zero.
    lastRenderTime = juce::Time::currentTimeMillis();
    RenderView::createViewQuad (vertexArray, vertexBuffer);

    glGenBuffers (1, &textureBuffer);
    glBindBuffer (GL_TEXTURE_BUFFER, textureBuffer);
    // historyBytes is still 0 before the first layout. takeFrame's first layout sets newHistory,
    // and setUpHistory then allocates at full size.
    glBufferData (GL_TEXTURE_BUFFER, static_cast<GLsizeiptr> (historyBytes), nullptr, GL_DYNAMIC_DRAW);

    glGenTextures (1, &texture);
    glBindTexture (GL_TEXTURE_BUFFER, texture);
    // R32F makes each texel one float, which the shaders read with texelFetch(...).x.
    glTexBuffer (GL_TEXTURE_BUFFER, GL_R32F, textureBuffer);

    glBindTexture (GL_TEXTURE_BUFFER, 0);
    glBindBuffer (GL_TEXTURE_BUFFER, 0);
}

void DFTMeterDisplay::renderOpenGL()
{
    renderAt (juce::Time::currentTimeMillis());
}

void DFTMeterDisplay::setUpHistory()
{
    using namespace juce::gl;

    // Unwritten rows hold lowestLevel, below every drawn level. glBufferData also resizes the
    // store to the new historyBytes.
    const std::vector<float> empty (static_cast<size_t> (historyLength), lowestLevel);
    glBindBuffer (GL_TEXTURE_BUFFER, textureBuffer);
    glBufferData (GL_TEXTURE_BUFFER, static_cast<GLsizeiptr> (historyBytes), empty.data(), GL_DYNAMIC_DRAW);
}

bool DFTMeterDisplay::useProgram (int type)
{
    // Rebuilds only when the type changes. A failed build leaves program null and builtGraphType
    // unchanged, so the next frame tries again.
    if (program == nullptr || type != builtGraphType)
    {
        program.reset();
        program =
            RenderView::buildProgram (vertexShader, juce::String (fragmentHeader) + fragmentBody (type));

        if (program == nullptr)
            return false;

        builtGraphType = type;
    }

    program->use();
    return true;
}

void DFTMeterDisplay::renderAt (juce::int64 nowMs)
{
    using namespace juce::gl;

    GLint viewport[4] = {};
    // Read before anything is drawn; the shaders subtract its origin from gl_FragCoord.
    glGetIntegerv (GL_VIEWPORT, viewport);

    Frame frame;

    if (!takeFrame (frame, nowMs))
        return;

    if (frame.newHistory)
        setUpHistory();

    if (!useProgram (frame.graphType))
        return;

    glBindBuffer (GL_TEXTURE_BUFFER, textureBuffer);
    // Writes the drawn levels into this frame's history row; the rest of the ring keeps earlier
    // rows.
    glBufferSubData (GL_TEXTURE_BUFFER,
                     static_cast<GLintptr> (frame.historyRow) * frame.bands * sizeof (float),
                     static_cast<GLsizeiptr> (rowBytes), frame.levels);

    program->setUniform ("viewport", viewport[0], viewport[1], viewport[2], viewport[3]);
    program->setUniform ("bufferSamples", static_cast<GLint> (frame.bands));
    program->setUniformMat4 ("transform", frame.transform.data(), 1, GL_FALSE);
    program->setUniform ("currentHistory", static_cast<GLint> (frame.historyRow));
    program->setUniform ("maxHistory", static_cast<GLint> (frame.historyRows));
    program->setUniform ("trim", frame.trim);
    program->setUniform ("gainRange", frame.gainStart, frame.gainEnd);
    // All 16 vec4s are sent each frame; coloursUsed limits how many the shaders read.
    glUniform4fv (program->getUniformIDFromName ("channelColours"), maxColours, frame.colours.data());
    program->setUniform ("coloursUsed", static_cast<GLint> (frame.coloursUsed));
    // Texture unit 0, matching the GL_TEXTURE0 bound below.
    program->setUniform ("inputBuffer", static_cast<GLint> (0));

    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glActiveTexture (GL_TEXTURE0);
    glBindTexture (GL_TEXTURE_BUFFER, texture);
    // Draws the quad built by createViewQuad as a fan of five vertices, covering the viewport.
    glDrawArrays (GL_TRIANGLE_FAN, 0, 5);

    glBindTexture (GL_TEXTURE_BUFFER, 0);
    glBindBuffer (GL_TEXTURE_BUFFER, 0);
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindVertexArray (0);
}

void DFTMeterDisplay::openGLContextClosing()
{
    using namespace juce::gl;

    // Names are 0 when never created, and those are not deleted.
    if (texture != 0)
        glDeleteTextures (1, &texture);

    for (auto* buffer : {&textureBuffer, &vertexBuffer})
        if (*buffer != 0)
            glDeleteBuffers (1, buffer);

    if (vertexArray != 0)
        glDeleteVertexArrays (1, &vertexArray);

    program.reset();
    texture = textureBuffer = vertexBuffer = vertexArray = 0;
    // Zeroed sizes make the next context's first row differ from bands, so takeFrame lays out and
    // clears a new history.
    bands = channels = rowLength = historyLength = 0;
    rowBytes = historyBytes = 0;
    heldLevels.clear();
    currentHistory = 0;
}

} // namespace Tessark
