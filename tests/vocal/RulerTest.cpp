/*
 * Checks the Ruler component: how range, zoom, pan, orientation and inversion place values in the
 * view and build its transform. It also checks how zoom and pan requests obey switches, limits and
 * forcing, and in which order callbacks and listeners hear changes. Further tests cover how mouse
 * drags, clicks, the wheel and magnify gestures edit zoom and pan, and where marker labels,
 * corners and the disabled look are drawn. Table-driven tests build a fresh Ruler for each case,
 * so no state carries between cases. The helpers record listener calls and deliver mouse events
 * straight to the ruler's handlers.
 */
#include "AnalyserPanel.h"

#include "support/TestSupport.h"

#include <cmath>

using Tessark::Ruler;

namespace
{
// Absolute tolerance for positions, zoom and pan, all in the view's unit coordinates.
constexpr float tolerance = 1.0e-5f;

// Orientation and inversion for a case; the default is a horizontal ruler that is not inverted.
struct Axis
{
    int orientation = Ruler::horizontal;
    bool inverted = false;
};

// A unit range, or one of the two ranges of the analyser.
enum class RangeKind
{
    unit,
    // -100 to 10 dB; the marker test below places the gain ruler's labels on this same span.
    gain,
    // Checked below as logarithmic, with 20 Hz at the start and 1 kHz at log(50)/log(1000).
    frequency,
    // 0 to 100 with skew 0.5, so a value of 25 lands at the middle of the view.
    skewed
};

// The unit and gain kinds pass a plain Range; the skewed kind passes a NormalisableRange.
void setRangeOf (Ruler& ruler, RangeKind kind)
{
    switch (kind)
    {
        case RangeKind::unit:
            ruler.setRange (juce::Range<float> (0.0f, 1.0f));
            break;
        case RangeKind::gain:
            ruler.setRange (juce::Range<float> (-100.0f, 10.0f));
            break;
        case RangeKind::frequency:
            ruler.setRange (AnalyserPanel::frequencyRange());
            break;
        case RangeKind::skewed:
            ruler.setRange (juce::NormalisableRange<float> (0.0f, 100.0f, 0.0f, 0.5f));
            break;
    }
}

// Appends "event name" to a shared log, and can remove itself from a ruler during its own call.
struct RecordingListener : Ruler::Listener
{
    RecordingListener (juce::StringArray& log, const char* n)
        : events (log)
        , name (n)
    {
    }

    void rulerZoomChanged (Ruler*) override { record ("zoom"); }
    void rulerPanChanged (Ruler*) override { record ("pan"); }
    void rulerRangeChanged (Ruler*) override { record ("range"); }

    void record (const char* what)
    {
        events.add (juce::String (what) + " " + name);

        // Leaving from inside the callback checks that the ruler still notifies the listeners
        // after it.
        if (leaveOnCall != nullptr)
            leaveOnCall->removeListener (this);
    }

    // Refers to a log owned by the test, so the log must outlive the listener.
    juce::StringArray& events;
    const char* name;
    // The ruler to leave when called; null keeps the listener registered.
    Ruler* leaveOnCall = nullptr;
};

// Mouse events delivered straight to the ruler, with the button and modifier flags given.
struct Mouse
{
    explicit Mouse (Ruler& r)
        : ruler (r)
    {
    }

    // The event's mouse-down position is the last press, so the ruler can measure a drag from it.
    // dragged tells the ruler whether the mouse has moved since that press.
    juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys mods, bool dragged = true) const
    {
        // The event component and the originator are both the ruler, with a click count of 1.
        return juce::MouseEvent (source, position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &ruler, &ruler,
                                 juce::Time(), pressedAt, juce::Time(), 1, dragged);
    }

    void press (juce::Point<float> position, juce::ModifierKeys mods)
    {
        // Stored before the call, so the down event and later drags share the same press position.
        pressedAt = position;
        ruler.mouseDown (event (position, mods, false));
    }

    void drag (juce::Point<float> position, juce::ModifierKeys mods)
    {
        ruler.mouseDrag (event (position, mods));
    }
    // A release carries no button flags, as after letting go.
    void release (juce::Point<float> position) { ruler.mouseUp (event (position, {})); }

    Ruler& ruler;
    // The desktop's main mouse source gives every built event a source.
    juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
    juce::Point<float> pressedAt;
};

// Buttons are given as modifier flags, which is how the ruler's handlers read which button is
// held.
const juce::ModifierKeys leftButton = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys rightButton = juce::ModifierKeys::rightButtonModifier;
} // namespace

TEST (Ruler, StartsUnzoomedOverAUnitRangeWithIdentityTransforms)
{
    Ruler ruler;
    EXPECT_EQ (ruler.getZoom(), 1.0f);
    EXPECT_EQ (ruler.getPan(), 0.0f);
    EXPECT_EQ (ruler.getRange().start, 0.0f);
    EXPECT_EQ (ruler.getRange().end, 1.0f);
    // 15 is the four edge flags together, so a new ruler has no free edges.
    EXPECT_EQ (ruler.getConnectedEdges(), 15);

    for (const int orientation : {Ruler::horizontal, Ruler::vertical})
    {
        // Changing orientation alone adds no transform while zoom and pan keep their defaults.
        ruler.setOrientation (orientation, false);
        EXPECT_TRUE (ruler.getTransform().isIdentity()) << "orientation " << orientation;
    }
}

TEST (Ruler, PlacesValuesInTheViewThroughRangeZoomAndPan)
{
    struct Case
    {
        const char* name;
        Axis axis;
        RangeKind range;
        float zoom, pan, value, expected;
    };

    // Where 1 kHz sits on a logarithmic 20 Hz to 20 kHz axis: log(1000/20)/log(1000) ≈ 0.566.
    const float kilohertz = std::log (50.0f) / std::log (1000.0f);

    // The cases follow view = pan + zoom × normalised value, or 1 minus that when inverted. Zoom 2
    // maps 0.25 to 0.5, and inverted that is still 0.5, while 0.375 gives 1 - 0.75 = 0.25. Pan 0.1
    // gives 0.35, and zoom 2 with pan -0.5 maps 0.5 to 0.5. Values outside the range are clamped
    // before this.
    const Case cases[] = {
        {"unzoomed", {}, RangeKind::unit, 1.0f, 0.0f, 0.25f, 0.25f},
        {"zoom 2", {}, RangeKind::unit, 2.0f, 0.0f, 0.25f, 0.5f},
        {"zoom 2, inverted", {Ruler::horizontal, true}, RangeKind::unit, 2.0f, 0.0f, 0.25f, 0.5f},
        {"zoom 2, inverted, 0.375", {Ruler::horizontal, true}, RangeKind::unit, 2.0f, 0.0f, 0.375f, 0.25f},
        {"pan 0.1", {}, RangeKind::unit, 1.0f, 0.1f, 0.25f, 0.35f},
        {"zoom 2, pan -0.5", {}, RangeKind::unit, 2.0f, -0.5f, 0.5f, 0.5f},
        {"value above the range is clamped", {}, RangeKind::unit, 1.0f, 0.0f, 3.0f, 1.0f},
        {"gain 0 dB from the top",
         {Ruler::vertical, true},
         RangeKind::gain,
         1.0f,
         0.0f,
         0.0f,
         1.0f - 100.0f / 110.0f},
        {"gain -100 dB at the bottom", {Ruler::vertical, true}, RangeKind::gain, 1.0f, 0.0f, -100.0f, 1.0f},
        {"gain 10 dB at the top", {Ruler::vertical, true}, RangeKind::gain, 1.0f, 0.0f, 10.0f, 0.0f},
        {"1 kHz on the frequency axis", {}, RangeKind::frequency, 1.0f, 0.0f, 1000.0f, kilohertz},
        {"20 Hz at the left", {}, RangeKind::frequency, 1.0f, 0.0f, 20.0f, 0.0f},
        {"10 Hz is clamped to 20 Hz", {}, RangeKind::frequency, 1.0f, 0.0f, 10.0f, 0.0f},
        {"skewed range", {}, RangeKind::skewed, 1.0f, 0.0f, 25.0f, 0.5f},
    };

    for (const auto& c : cases)
    {
        Ruler ruler;
        ruler.setOrientation (c.axis.orientation, c.axis.inverted);
        setRangeOf (ruler, c.range);
        ruler.setZoom (c.zoom);
        ruler.setPan (c.pan);
        EXPECT_NEAR (ruler.getPositionInView (c.value), c.expected, tolerance) << c.name;
    }
}

TEST (Ruler, TransformsUnitCoordinatesAlongItsOwnAxisOnly)
{
    struct Case
    {
        const char* name;
        int orientation;
        float zoom, pan;
        const char* anchor;
        juce::Point<float> from, to;
    };

    // Horizontal zoom 2 maps x 0.3 to 0.6 and leaves y alone, and pan -0.25 gives 0.05. Vertical
    // zoom 2 with pan 0.1 maps y 0.3 to 0.7. Orientation 7 is neither axis, so nothing moves. With
    // the anchor mid at 0.5, zoom scales about 0.5, so 0.75 becomes 0.5 + 2 × 0.25 = 1.0. A name
    // with no marker scales about 0, giving 1.5.
    const Case cases[] = {
        {"horizontal, zoom 2", Ruler::horizontal, 2.0f, 0.0f, "", {0.3f, 0.3f}, {0.6f, 0.3f}},
        {"horizontal, pan", Ruler::horizontal, 1.0f, -0.25f, "", {0.3f, 0.3f}, {0.05f, 0.3f}},
        {"vertical, zoom 2 and pan", Ruler::vertical, 2.0f, 0.1f, "", {0.3f, 0.3f}, {0.3f, 0.7f}},
        {"no axis", 7, 2.0f, 0.1f, "", {0.3f, 0.3f}, {0.3f, 0.3f}},
        {"zoom about the anchor", Ruler::horizontal, 2.0f, 0.0f, "mid", {0.5f, 0.0f}, {0.5f, 0.0f}},
        {"beside the anchor", Ruler::horizontal, 2.0f, 0.0f, "mid", {0.75f, 0.0f}, {1.0f, 0.0f}},
        {"an unknown anchor is none", Ruler::horizontal, 2.0f, 0.0f, "nowhere", {0.75f, 0.0f}, {1.5f, 0.0f}},
    };

    for (const auto& c : cases)
    {
        Ruler ruler;
        ruler.setOrientation (c.orientation, false);
        // The marker that any case can name as its anchor.
        ruler.getMarkers (true)->setMarker ("mid", juce::RelativeCoordinate (0.5));
        ruler.setAnchor (c.anchor);
        ruler.setZoom (c.zoom);
        ruler.setPan (c.pan);

        const auto mapped = c.from.transformedBy (ruler.getTransform());
        EXPECT_NEAR (mapped.x, c.to.x, tolerance) << c.name;
        EXPECT_NEAR (mapped.y, c.to.y, tolerance) << c.name;
    }
}

TEST (Ruler, ZoomAndPanRequestsRespectTheSwitchesAndLimits)
{
    struct Case
    {
        const char* name;
        bool zoom; // else pan
        bool enabled;
        juce::Range<float> limits;
        float request;
        bool force;
        float expected;
    };

    // Without limits, a zoom of zero or below is refused and 1 stays, while any pan value, even
    // -7, is kept. With limits, the request is clamped into them: 5 becomes 4 and 0.5 becomes 1. A
    // disabled switch refuses the request unless force is set.
    const Case cases[] = {
        {"zoom 0 without limits is ignored", true, true, {}, 0.0f, false, 1.0f},
        {"negative zoom without limits is ignored", true, true, {}, -2.0f, false, 1.0f},
        {"zoom without limits", true, true, {}, 7.5f, false, 7.5f},
        {"zoom above the limits", true, true, {1.0f, 4.0f}, 5.0f, false, 4.0f},
        {"zoom below the limits", true, true, {1.0f, 4.0f}, 0.5f, false, 1.0f},
        {"zoom while disabled", true, false, {}, 3.0f, false, 1.0f},
        {"forced zoom while disabled", true, false, {}, 3.0f, true, 3.0f},
        {"pan without limits", false, true, {}, -7.0f, false, -7.0f},
        {"pan above the limits", false, true, {-1.0f, 1.0f}, 5.0f, false, 1.0f},
        {"pan while disabled", false, false, {}, 0.5f, false, 0.0f},
        {"forced pan while disabled", false, false, {}, 0.5f, true, 0.5f},
    };

    for (const auto& c : cases)
    {
        Ruler ruler;

        if (c.zoom)
        {
            ruler.zoomEnabled = c.enabled;
            // In these cases, the default empty Range stands for no limits.
            ruler.setZoomLimits (c.limits);
            ruler.setZoom (c.request, c.force);
            EXPECT_FLOAT_EQ (ruler.getZoom(), c.expected) << c.name;
        }
        else
        {
            ruler.panEnabled = c.enabled;
            ruler.setPanLimits (c.limits);
            ruler.setPan (c.request, c.force);
            EXPECT_FLOAT_EQ (ruler.getPan(), c.expected) << c.name;
        }
    }
}

TEST (Ruler, TellsItsCallbacksAndListenersLastAddedFirst)
{
    Ruler ruler;
    juce::StringArray events;
    RecordingListener first (events, "first"), second (events, "second"), third (events, "third");

    ruler.addListener (&first);
    ruler.addListener (&second);
    ruler.addListener (&second); // once only
    // A null listener is refused and never shows up in the log.
    ruler.addListener (nullptr);
    ruler.addListener (&third);
    // The logs below show these callbacks run before any listener.
    ruler.onZoomChange = [&events] { events.add ("onZoomChange"); };
    ruler.onPanChange = [&events] { events.add ("onPanChange"); };

    // Zoom and pan arrive through their values, on the message loop.
    ruler.setZoom (2.0f);
    TestSupport::pumpMessages (20);
    // The callback comes first, then the listeners newest first; second appears once despite being
    // added twice.
    EXPECT_EQ (events.joinIntoString (", "), "onZoomChange, zoom third, zoom second, zoom first");

    // The same value again changes nothing.
    events.clear();
    ruler.setZoom (2.0f);
    TestSupport::pumpMessages (20);
    EXPECT_TRUE (events.isEmpty()) << events.joinIntoString (", ");

    // A listener that leaves during its call does not cost the others theirs.
    events.clear();
    second.leaveOnCall = &ruler;
    ruler.setPan (0.5f);
    TestSupport::pumpMessages (20);
    // second is logged because it records before it leaves.
    EXPECT_EQ (events.joinIntoString (", "), "onPanChange, pan third, pan second, pan first");

    // A new range is told at once.
    events.clear();
    ruler.setRange (juce::Range<float> (-10.0f, 10.0f));
    // second left during the pan call, so only third and first hear the range.
    EXPECT_EQ (events.joinIntoString (", "), "range third, range first");

    ruler.removeListener (&third);
    ruler.removeListener (&first);
    events.clear();
    // With the last two listeners removed, a range change logs nothing.
    ruler.setRange (juce::Range<float> (0.0f, 1.0f));
    EXPECT_TRUE (events.isEmpty());
}

TEST (Ruler, ChangesOfSharedValuesReachTheListeners)
{
    Ruler ruler;
    juce::StringArray events;
    RecordingListener listener (events, "grid");
    ruler.addListener (&listener);

    juce::Value outside;
    // The Value shares the ruler's zoom, so writing it from outside changes the zoom as setZoom
    // would, and the listener hears it once the message loop runs.
    outside.referTo (ruler.getZoomValue());
    outside = 3.0;
    TestSupport::pumpMessages (20);

    EXPECT_FLOAT_EQ (ruler.getZoom(), 3.0f);
    EXPECT_EQ (events.joinIntoString (", "), "zoom grid");
    ruler.removeListener (&listener);
}

TEST (Ruler, MouseDragsPanAndZoom)
{
    struct Case
    {
        const char* name;
        Axis axis;
        juce::ModifierKeys button;
        juce::Point<float> from, to;
        // Pan moves by the drag over the ruler's length on its axis, with the sign flipped when
        // inverted. A right drag of 200 px adds 200/200 = 1 to the zoom. The pan then becomes
        // -0.25, so the value pressed at x 50 (view 0.25) stays put: -0.25 + 2 × 0.25 = 0.25.
        float expectedZoom, expectedPan;
    };

    // A 200 x 100 ruler over 0..1.
    const Case cases[] = {
        {"left drag right by the width", {}, leftButton, {20, 50}, {220, 50}, 1.0f, 1.0f},
        {"left drag left by half", {}, leftButton, {150, 50}, {50, 50}, 1.0f, -0.5f},
        {"inverted: the other way", {Ruler::horizontal, true}, leftButton, {20, 50}, {220, 50}, 1.0f, -1.0f},
        {"vertical: down by the height",
         {Ruler::vertical, false},
         leftButton,
         {50, 0},
         {50, 100},
         1.0f,
         1.0f},
        {"vertical inverted: down lowers",
         {Ruler::vertical, true},
         leftButton,
         {50, 0},
         {50, 100},
         1.0f,
         -1.0f},
        {"right drag by the width zooms about the press", {}, rightButton, {50, 50}, {250, 50}, 2.0f, -0.25f},
    };

    for (const auto& c : cases)
    {
        Ruler ruler;
        ruler.setOrientation (c.axis.orientation, c.axis.inverted);
        ruler.setBounds (0, 0, 200, 100);
        Mouse mouse (ruler);

        // Press, then drag, then release: each drag event carries the stored press position that
        // the ruler measures from.
        mouse.press (c.from, c.button);
        mouse.drag (c.to, c.button);
        mouse.release (c.to);

        EXPECT_NEAR (ruler.getZoom(), c.expectedZoom, tolerance) << c.name;
        EXPECT_NEAR (ruler.getPan(), c.expectedPan, tolerance) << c.name;
    }
}

TEST (Ruler, AZoomDragKeepsThePointUnderTheMouseInPlaceFromAnyView)
{
    struct Case
    {
        const char* name;
        bool inverted;
        float zoom, pan, pressX, dragBy;
    };

    const Case cases[] = {
        {"from the default view", false, 1.0f, 0.0f, 50.0f, 200.0f},
        {"from a zoomed view", false, 2.0f, -0.25f, 100.0f, 200.0f},
        {"from a panned view, zooming out", false, 1.0f, 0.2f, 100.0f, -100.0f},
        {"inverted, zoomed and panned", true, 2.0f, -0.5f, 60.0f, 100.0f},
    };

    for (const auto& c : cases)
    {
        Ruler ruler;
        ruler.setOrientation (Ruler::horizontal, c.inverted);
        ruler.setBounds (0, 0, 200, 100);
        ruler.setZoom (c.zoom);
        ruler.setPan (c.pan);

        // The value under the press: the view position x / width, back through the view.
        const float view = c.pressX / 200.0f;
        // Undoes the inversion, then the pan and the zoom. For example, inverted with zoom 2 and
        // pan -0.5, a press at 60 px gives view 0.3, q 0.7 and value (0.7 + 0.5)/2 = 0.6.
        const float q = c.inverted ? 1.0f - view : view;
        const float value = (q - c.pan) / c.zoom;
        // Confirms the formula against the ruler before any drag, so a later failure points at the
        // drag itself.
        ASSERT_NEAR (ruler.getPositionInView (value), view, tolerance) << c.name;

        Mouse mouse (ruler);
        mouse.press ({c.pressX, 50.0f}, rightButton);
        mouse.drag ({c.pressX + c.dragBy, 50.0f}, rightButton);

        // Zoom grows by the drag over the width: 200 px on 200 adds 1, and a leftward drag of 100
        // px takes 0.5 off.
        EXPECT_NEAR (ruler.getZoom(), c.zoom + c.dragBy / 200.0f, tolerance) << c.name;
        // The pan is solved again so that the pressed value keeps its view position.
        EXPECT_NEAR (ruler.getPositionInView (value), view, tolerance) << c.name;
    }
}

TEST (Ruler, ClicksAndWheelRestoreZoomAndPan)
{
    Ruler ruler;
    ruler.setOrientation (Ruler::vertical, false);
    ruler.setBounds (0, 0, 30, 200);
    Mouse mouse (ruler);

    // A press that has not moved yet does not drag.
    mouse.press ({10, 10}, leftButton);
    ruler.mouseDrag (mouse.event ({10, 110}, leftButton, false));
    EXPECT_EQ (ruler.getPan(), 0.0f);

    // Double click restores the defaults.
    ruler.setZoom (3.0f);
    ruler.setPan (0.4f);
    ruler.mouseDoubleClick (mouse.event ({10, 10}, leftButton, false));
    EXPECT_EQ (ruler.getZoom(), 1.0f);
    EXPECT_EQ (ruler.getPan(), 0.0f);

    // Alt-click restores them too and stops dragging until the button comes up.
    ruler.setZoom (3.0f);
    mouse.press ({10, 10}, leftButton.withFlags (juce::ModifierKeys::altModifier));
    EXPECT_EQ (ruler.getZoom(), 1.0f);
    mouse.drag ({10, 110}, leftButton);
    EXPECT_EQ (ruler.getPan(), 0.0f);
    mouse.release ({10, 110});
    mouse.press ({10, 10}, leftButton);
    mouse.drag ({10, 110}, leftButton);
    // An ordinary drag of 100 px down a 200 px vertical ruler pans by 100/200 = 0.5.
    EXPECT_NEAR (ruler.getPan(), 0.5f, tolerance);
    mouse.release ({10, 110});

    // The wheel: shift zooms by deltaY on a vertical ruler, otherwise it pans.
    ruler.setPan (0.0f);
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = 0.7f;
    wheel.deltaY = 0.25f;
    ruler.mouseWheelMove (mouse.event ({10, 10}, juce::ModifierKeys::shiftModifier, false), wheel);
    // Shift on a vertical ruler adds deltaY to the zoom: 1 + 0.25.
    EXPECT_FLOAT_EQ (ruler.getZoom(), 1.25f);
    ruler.mouseWheelMove (mouse.event ({10, 10}, {}, false), wheel);
    // Without shift, the vertical ruler pans by deltaY: 0 + 0.25.
    EXPECT_FLOAT_EQ (ruler.getPan(), 0.25f);

    // Not while a button is held.
    ruler.mouseWheelMove (mouse.event ({10, 10}, leftButton, false), wheel);
    EXPECT_FLOAT_EQ (ruler.getPan(), 0.25f);

    // Inverted rulers subtract; horizontal ones take deltaX.
    ruler.setOrientation (Ruler::horizontal, true);
    ruler.mouseWheelMove (mouse.event ({10, 10}, {}, false), wheel);
    // Horizontal and inverted: the pan becomes 0.25 - 0.7.
    EXPECT_FLOAT_EQ (ruler.getPan(), 0.25f - 0.7f);

    ruler.mouseMagnify (mouse.event ({10, 10}, {}, false), 2.0f);
    // The zoom goes from 1.25 to 2.5, which is 1.25 × 2.
    EXPECT_FLOAT_EQ (ruler.getZoom(), 2.5f);
}

TEST (Ruler, PlacesMarkerLabelsAndLeavesOutThoseOutsideTheView)
{
    struct Case
    {
        const char* name;
        bool gain; // the gain ruler, else the frequency ruler
        const char* marker;
        float pan;
        float expectedCentre; // along the axis, in pixels; negative: not drawn
    };

    const float kilohertz = std::log (50.0f) / std::log (1000.0f);

    // Label centres in pixels. The gain ruler maps dB top-down over 152 px, so 0 dB sits at 152 ×
    // 10/110 ≈ 13.8. The frequency ruler spreads 20 Hz to 20 kHz logarithmically over 548 px.
    // Label "20" stands at 22.5 Hz, and "20k" at 17.5 kHz, which is 548 × log(875)/log(1000) ≈
    // 538. Pan 0.7 pushes 1 kHz past the right edge and -0.2 pushes 20 Hz past the left, so both
    // get empty bounds.
    const Case cases[] = {
        {"0 dB", true, "0", 0.0f, 152.0f * (1.0f - 100.0f / 110.0f)},
        {"-80 dB", true, "-80", 0.0f, 152.0f * (1.0f - 20.0f / 110.0f)},
        {"1 kHz", false, "1k", 0.0f, 548.0f * kilohertz},
        {"20 Hz label at 22.5 Hz", false, "20", 0.0f, 548.0f * std::log (22.5f / 20.0f) / std::log (1000.0f)},
        {"1 kHz panned far right", false, "1k", 0.7f, -1.0f},
        {"20 Hz panned left of the view", false, "20", -0.2f, -1.0f},
        {"20k label at 17.5 kHz", false, "20k", 0.0f, 548.0f * std::log (875.0f) / std::log (1000.0f)},
    };

    for (const auto& c : cases)
    {
        Ruler ruler;

        if (c.gain)
        {
            AnalyserPanel::setUpGainRuler (ruler);
            ruler.setBounds (0, 0, 28, 152);
        }
        else
        {
            AnalyserPanel::setUpFrequencyRuler (ruler);
            ruler.setBounds (0, 0, 548, 28);
        }

        // Forced, since the forced-pan case above shows force overrides a disabled pan switch.
        ruler.setPan (c.pan, true);
        const auto* marker = ruler.getMarkers (true)->getMarker (juce::String (c.marker));
        ASSERT_NE (marker, nullptr) << c.name;
        const auto area = ruler.getLabelBounds (*marker);

        if (c.expectedCentre < 0.0f)
        {
            EXPECT_TRUE (area.isEmpty()) << c.name;
            continue;
        }

        ASSERT_FALSE (area.isEmpty()) << c.name;

        if (c.gain)
        {
            EXPECT_NEAR (area.getCentreY(), c.expectedCentre, 1.0e-3f) << c.name;
            // Gain labels span the full 28 px width and are 12 px tall.
            EXPECT_EQ (area.getWidth(), 28.0f) << c.name;
            EXPECT_EQ (area.getHeight(), 12.0f) << c.name;
        }
        else
        {
            EXPECT_NEAR (area.getCentreX(), c.expectedCentre, 1.0e-2f) << c.name;
            // Frequency labels span the full 28 px height; their width varies, so only a lower
            // bound is checked.
            EXPECT_EQ (area.getHeight(), 28.0f) << c.name;
            EXPECT_GT (area.getWidth(), 5.0f) << c.name;
        }
    }

    // A range without extent places markers at their raw values.
    Ruler flat;
    flat.setRange (juce::Range<float> (0.0f, 0.0f));
    flat.setBounds (0, 0, 100, 20);
    flat.getMarkers (true)->setMarker ("m", juce::RelativeCoordinate (0.3));
    // Nothing to normalise by, so 0.3 of the 100 px width puts the centre at 30.
    EXPECT_NEAR (flat.getLabelBounds (*flat.getMarkers (true)->getMarker (0)).getCentreX(), 30.0f, 1.0e-3f);
}

TEST (Ruler, RoundsOnlyTheCornersOfItsFreeEdges)
{
    struct Case
    {
        const char* name;
        int connectedEdges;
        juce::Colour background;
        bool topLeftFilled, topRightFilled;
    };

    // ConnectedOnRight squares the right corners, so only the top-right corner pixel is filled,
    // and ConnectedOnLeft does the opposite. 15 squares all four corners and 0 rounds them all.
    const Case cases[] = {
        {"connected on the right", juce::Button::ConnectedOnRight, juce::Colours::red, false, true},
        {"connected on the left", juce::Button::ConnectedOnLeft, juce::Colours::red, true, false},
        {"connected all round", 15, juce::Colours::red, true, true},
        {"free all round", 0, juce::Colours::red, false, false},
    };

    for (const auto& c : cases)
    {
        Ruler ruler;
        ruler.setBounds (0, 0, 40, 40);
        ruler.setConnectedEdges (c.connectedEdges);
        ruler.setColour (Ruler::backgroundColourId, c.background);
        ruler.setColour (Ruler::markerColourId, juce::Colours::white);

        // Drawn at scale 1, so (0, 0) and (39, 0) are the top corner pixels of the 40 px ruler.
        const auto image = ruler.createComponentSnapshot (ruler.getLocalBounds(), false, 1.0f);
        // A rounded corner leaves its corner pixel empty; a square one fills it (up to the edge's smoothing).
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() > 200, c.topLeftFilled) << c.name;
        EXPECT_EQ (image.getPixelAt (39, 0).getAlpha() > 200, c.topRightFilled) << c.name;
        // The centre pixel must show the plain background, with nothing drawn over it.
        EXPECT_EQ (image.getPixelAt (20, 20), c.background) << c.name;
    }

    // Disabled, the background loses its colour and most of its brightness.
    Ruler ruler;
    ruler.setBounds (0, 0, 40, 40);
    ruler.setColour (Ruler::backgroundColourId, juce::Colours::red);
    ruler.setEnabled (false);
    const auto image = ruler.createComponentSnapshot (ruler.getLocalBounds(), false, 1.0f);
    // The expected colour comes from the look-and-feel's disabled form of red, not from a fixed
    // value.
    EXPECT_EQ (image.getPixelAt (20, 20), Tessark::LookAndFeel::getDisabledColour (juce::Colours::red));
}

TEST (Ruler, InvitesTheMouseOnlyWhileItCanZoomOrPanAndTakesNoClicksWhileDisabled)
{
    Ruler ruler;
    EXPECT_EQ (ruler.getMouseCursor(), juce::MouseCursor::PointingHandCursor);

    ruler.zoomEnabled = false;
    // With pan still enabled the hand stays; only with both switches off does the cursor fall back
    // to normal.
    EXPECT_EQ (ruler.getMouseCursor(), juce::MouseCursor::PointingHandCursor);
    ruler.panEnabled = false;
    EXPECT_EQ (ruler.getMouseCursor(), juce::MouseCursor::NormalCursor);

    // A cursor of the component's own wins.
    ruler.setMouseCursor (juce::MouseCursor::CrosshairCursor);
    EXPECT_EQ (ruler.getMouseCursor(), juce::MouseCursor::CrosshairCursor);

    bool self = false, children = false;
    // Enabled, the ruler takes clicks for itself and its children; disabling it turns both off.
    ruler.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);
    ruler.setEnabled (false);
    ruler.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}
