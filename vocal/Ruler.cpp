/*
 * Implements the ruler: zoom and pan live in two juce::Values that the ruler listens to, so every
 * change, whether from the mouse handlers, setZoom/setPan or other code sharing the Values, lands
 * in valueChanged. valueChanged runs the owner's callback, then the listeners, then repaints.
 * Mouse gestures go through two ValueDraggers, whose direction, pixel span and limits are
 * refreshed by updateDraggers whenever orientation, size or limits change. getOffset combines the
 * anchor's proportion with zoom and pan, and getTransform, getPositionInView and the label layout
 * in paint all build on it.
 */
#include "Ruler.h"

#include "framework/lookandfeel/LookAndFeel.h"
#include "framework/resources/Resources.h"

#include <cmath>

namespace Tessark
{

Ruler::Ruler()
{
    // These settings hold only until updateDraggers, called from resized, setOrientation and the
    // limit setters, gives each dragger the ruler's real orientation and pixel length.
    for (auto* dragger : {&zoomDragger, &panDragger})
    {
        dragger->direction = 2;
        dragger->pixelsPerRange = 0.0f;
        dragger->velocityModifiers = juce::ModifierKeys (-1); // shift or ctrl
    }

    // Listening to its own Values routes every zoom or pan change, including writes through
    // getZoomValue or getPanValue, into valueChanged.
    zoom.addListener (this);
    pan.addListener (this);
    setRepaintsOnMouseActivity (true);
    // Clicks are taken only while enabled; enablementChanged keeps this in step later.
    setInterceptsMouseClicks (isEnabled(), isEnabled());
}

Ruler::~Ruler()
{
    zoom.removeListener (this);
    pan.removeListener (this);
}

void Ruler::setOrientation (int newOrientation, bool shouldBeInverted)
{
    if (newOrientation == orientation && shouldBeInverted == inverted)
        return;

    orientation = newOrientation;
    inverted = shouldBeInverted;
    updateDraggers();
    repaint();
}

void Ruler::setConnectedEdges (int flags)
{
    if (flags == connectedEdges)
        return;

    connectedEdges = flags;
    repaint();
}

void Ruler::setRange (juce::Range<float> newRange)
{
    // Built field by field: a range whose ends meet is kept as given, without the assertion of
    // NormalisableRange's constructor.
    juce::NormalisableRange<float> plain;
    plain.start = newRange.getStart();
    plain.end = newRange.getEnd();
    plain.interval = 0.0f;
    plain.skew = 1.0f;
    plain.symmetricSkew = false;
    setRange (plain);
}

void Ruler::setRange (const juce::NormalisableRange<float>& newRange)
{
    range = newRange;
    // There is no equality check, so listeners hear of every call, even one that repeats the
    // current range.
    callListeners ([this] (Listener& l) { l.rulerRangeChanged (this); });
    repaint();
}

void Ruler::setZoom (float newZoom, bool force)
{
    if (!force && !static_cast<bool> (zoomEnabled.getValue()))
        return;

    // Limits with no extent (the default 0..0) mean no clamping, and then a non-positive zoom,
    // which would collapse or mirror the view, is rejected. With limits 0.5..8, a request of 20 is
    // stored as 8.
    if (!zoomLimits.isEmpty())
        newZoom = zoomLimits.clipValue (newZoom);
    else if (newZoom <= 0.0f)
        return;

    // The assignment is what notifies; valueChanged then tells the callbacks and listeners.
    zoom = static_cast<double> (newZoom);
}

void Ruler::setPan (float newPan, bool force)
{
    if (!force && !static_cast<bool> (panEnabled.getValue()))
        return;

    if (!panLimits.isEmpty())
        newPan = panLimits.clipValue (newPan);

    pan = static_cast<double> (newPan);
}

void Ruler::setZoomLimits (juce::Range<float> limits)
{
    zoomLimits = limits;
    updateDraggers();
}

void Ruler::setPanLimits (juce::Range<float> limits)
{
    panLimits = limits;
    updateDraggers();
}

void Ruler::setAnchor (const juce::String& markerName)
{
    if (markerName == anchorName)
        return;

    // Those who draw a line per marker leave the anchor out.
    anchorName = markerName;
    // Announced as a change of markers, so that the list's listeners rebuild their lines with the
    // new anchor excluded.
    markers.markersHaveChanged();
    repaint();
}

const juce::MarkerList::Marker* Ruler::getAnchor() const noexcept
{
    // Looked up by name, so that a marker removed from the list can never be left dangling here.
    return anchorName.isEmpty() ? nullptr : markers.getMarker (anchorName);
}

float Ruler::proportionOf (const juce::NormalisableRange<float>& axis, float value)
{
    // A range whose end is not above its start, including NaN ends, fails this test and maps every
    // value to 0.
    if (!(axis.end > axis.start))
        return 0.0f;

    // Clamped first: the mapping clamps its result anyway, and asserts on values outside the range.
    return axis.convertTo0to1 (juce::jlimit (axis.start, axis.end, value));
}

float Ruler::getOffset() const
{
    const auto* anchor = getAnchor();
    const float a = anchor != nullptr
                        ? proportionOf (range, static_cast<float> (anchor->position.resolve (nullptr)))
                        : 0.0f;
    // Example: zoom 2, pan 0 and an anchor at proportion 0.5 give offset (1 - 2) * 0.5 = -0.5, so
    // u = 0.5 maps to 2 * 0.5 - 0.5 = 0.5 and the anchor stays in place.
    return (1.0f - getZoom()) * a + getPan();
}

juce::AffineTransform Ruler::getTransform() const
{
    // Only this ruler's own axis is scaled and offset; the other axis keeps the identity, so an x
    // ruler's and a y ruler's transforms can be combined.
    if (orientation == horizontal)
        return juce::AffineTransform().scaled (getZoom(), 1.0f).translated (getOffset(), 0.0f);

    if (orientation == vertical)
        return juce::AffineTransform().scaled (1.0f, getZoom()).translated (0.0f, getOffset());

    return {};
}

float Ruler::getPositionInView (float value) const
{
    // The value is snapped to the range's interval before its proportion is taken. Example: zoom
    // 1, pan 0.1, no anchor and a proportion of 0.3 give 0.4, or 0.6 when inverted.
    const float q = getZoom() * proportionOf (range, range.snapToLegalValue (value)) + getOffset();
    return inverted ? 1.0f - q : q;
}

juce::Font Ruler::getLabelFont() const
{
    return Fonts::get (Fonts::metropolisRegular, labelFontHeight);
}

juce::Rectangle<float> Ruler::getLabelBounds (const juce::MarkerList::Marker& marker) const
{
    const auto bounds = getLocalBounds().toFloat();
    const auto font = getLabelFont();
    const float textWidth = font.getStringWidthFloat (marker.name);

    float v = static_cast<float> (markers.getMarkerPosition (marker, const_cast<Ruler*> (this)));

    // Without extent (and with a non-NaN start), the marker position is used as a view proportion
    // as it stands.
    if (range.end > range.start || std::isnan (range.start))
        v = getPositionInView (v);

    // Label size as a fraction of the axis length. With a width of 200 and text 40 wide, extent is
    // 0.2, and the label is drawn while its centre lies within -0.1..1.1, that is while any part
    // of it overlaps the ruler.
    const float extent =
        orientation == vertical ? font.getHeight() / bounds.getHeight() : textWidth / bounds.getWidth();

    if (v < -extent / 2.0f || v > 1.0f + extent / 2.0f)
        return {};

    if (orientation == vertical)
        return {bounds.getX(), v * bounds.getHeight() - font.getHeight() / 2.0f, bounds.getWidth(),
                font.getHeight()};

    if (orientation == horizontal)
        return {v * bounds.getWidth() - textWidth / 2.0f, bounds.getY(), textWidth, bounds.getHeight()};

    return {};
}

void Ruler::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void Ruler::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

template <typename Callback>
void Ruler::callListeners (Callback&& callback)
{
    // From the last added to the first; a listener may remove itself (or others) during its call.
    for (int i = listeners.size(); --i >= 0;)
    {
        callback (*listeners.getUnchecked (i));
        // After a listener removes itself or others, i is clamped to the new size, so the next --i
        // never reads past the end.
        i = juce::jmin (i, listeners.size());
    }
}

juce::MarkerList* Ruler::getMarkers (bool)
{
    // The axis flag is ignored; both axes share the one list.
    return &markers;
}

//==============================================================================
void Ruler::paint (juce::Graphics& g)
{
    // Restores the clip reduced below once painting ends.
    const juce::Graphics::ScopedSaveState state (g);
    const auto bounds = getLocalBounds().toFloat();

    auto background = findColour (backgroundColourId);
    auto text = findColour (markerColourId);

    if (!isEnabled())
    {
        background = LookAndFeel::getDisabledColour (background);
        text = LookAndFeel::getDisabledColour (text);
    }

    // Clipping is needed only when some edge is free and the background shows. A corner is rounded
    // only where neither adjoining edge is connected: ConnectedOnLeft alone leaves the two right
    // corners rounded.
    if (connectedEdges != allEdges && !background.isTransparent())
    {
        const bool left = (connectedEdges & juce::Button::ConnectedOnLeft) != 0;
        const bool right = (connectedEdges & juce::Button::ConnectedOnRight) != 0;
        const bool top = (connectedEdges & juce::Button::ConnectedOnTop) != 0;
        const bool bottom = (connectedEdges & juce::Button::ConnectedOnBottom) != 0;

        juce::Path shape;
        shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                   cornerSize, cornerSize, !(top || left), !(top || right), !(bottom || left),
                                   !(bottom || right));
        g.reduceClipRegion (shape);
    }

    g.fillAll (background);

    if (paintBackground != nullptr)
        paintBackground (g);

    g.setColour (text);
    g.setFont (getLabelFont());

    for (int i = 0; i < markers.getNumMarkers(); ++i)
    {
        const auto* marker = markers.getMarker (i);
        const auto area = getLabelBounds (*marker);

        if (!area.isEmpty())
            g.drawText (marker->name, area, juce::Justification::centred, true);
    }

    // The hover overlay appears only while zoom or pan is interactive and no button is held.
    if (isMouseOver() && !isMouseButtonDown() &&
        (static_cast<bool> (zoomEnabled.getValue()) || static_cast<bool> (panEnabled.getValue())))
        g.fillAll (Palette::hoverOverlay);
}

void Ruler::updateDraggers()
{
    for (auto* dragger : {&zoomDragger, &panDragger})
    {
        dragger->direction = orientation;

        // Any other orientation keeps the previous pixel span.
        if (orientation == horizontal)
            dragger->pixelsPerRange = static_cast<float> (getWidth());
        else if (orientation == vertical)
            dragger->pixelsPerRange = static_cast<float> (getHeight());
    }

    zoomDragger.minimum = zoomLimits.getStart();
    zoomDragger.maximum = zoomLimits.getEnd();
    panDragger.minimum = panLimits.getStart();
    panDragger.maximum = panLimits.getEnd();
}

void Ruler::resized()
{
    updateDraggers();
}

void Ruler::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition().toFloat();
    // The press position as a fraction along the axis, counted from the far end when inverted.
    // mouseDrag uses it with the zoom and pan saved here to zoom about the mouse.
    mouseDownProportion = orientation == vertical ? position.y / static_cast<float> (getHeight())
                                                  : position.x / static_cast<float> (getWidth());

    if (inverted)
        mouseDownProportion = 1.0f - mouseDownProportion;

    panAtMouseDown = getPan();
    zoomAtMouseDown = getZoom();

    if (e.mods.isAltDown())
    {
        setZoom (defaultZoom, false);
        setPan (defaultPan, false);
        // Dragging is disabled until mouseUp, so the rest of this gesture cannot undo the reset.
        dragEnabled = false;
    }
    else if (e.mods.isRightButtonDown())
    {
        zoomDragger.startDrag (getZoom(), e);
    }
    else if (e.mods.isLeftButtonDown())
    {
        // When inverted, the drag starts from the negated pan and mouseDrag negates the result
        // back, so the view follows the mouse in the inverted direction.
        panDragger.startDrag (inverted ? -getPan() : getPan(), e);
    }
}

void Ruler::mouseDrag (const juce::MouseEvent& e)
{
    if (!dragEnabled || !e.mouseWasDraggedSinceMouseDown())
        return;

    if (e.mods.isRightButtonDown())
    {
        setZoom (zoomDragger.mouseDrag (e, false, 1.0f), false);

        // Skipped with an anchor, whose term in getOffset already fixes the view, and when the
        // zoom at the press was 0, which would divide by zero.
        if (getAnchor() == nullptr && zoomAboutMouse && zoomAtMouseDown != 0.0f)
        {
            // Keep the unit coordinate that was under the mouse at the press where it was.
            const float underMouse = (mouseDownProportion - panAtMouseDown) / zoomAtMouseDown;
            // Example: a press at 0.5 with pan 0 and zoom 1 gives underMouse 0.5. A zoom to 2 then
            // sets the pan to 0.5 - 2 * 0.5 = -0.5, and 2 * 0.5 - 0.5 = 0.5 keeps that point under
            // the mouse.
            setPan (mouseDownProportion - getZoom() * underMouse, false);
        }
    }
    else if (e.mods.isLeftButtonDown())
    {
        const float dragged = panDragger.mouseDrag (e, false, 1.0f);
        setPan (inverted ? -dragged : dragged, false);
    }
}

void Ruler::mouseUp (const juce::MouseEvent&)
{
    dragEnabled = true;
}

void Ruler::mouseDoubleClick (const juce::MouseEvent&)
{
    setZoom (defaultZoom, false);
    setPan (defaultPan, false);
}

void Ruler::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored during a drag, so it cannot fight the dragger.
    if (e.mods.isAnyMouseButtonDown())
        return;

    float delta = orientation == vertical ? wheel.deltaY : wheel.deltaX;

    if (inverted)
        delta = -delta;

    // Shift-wheel adds the delta to the zoom, while a pinch multiplies it.
    if (e.mods.isShiftDown())
        setZoom (getZoom() + delta, false);
    else
        setPan (getPan() + delta, false);
}

void Ruler::mouseMagnify (const juce::MouseEvent&, float scaleFactor)
{
    setZoom (getZoom() * scaleFactor, false);
}

void Ruler::enablementChanged()
{
    setInterceptsMouseClicks (isEnabled(), isEnabled());
}

juce::MouseCursor Ruler::getMouseCursor()
{
    const auto own = Component::getMouseCursor();

    // A cursor set explicitly on the component wins over the pointing hand shown while zoom or pan
    // is interactive.
    if (own != juce::MouseCursor::NormalCursor)
        return own;

    if (static_cast<bool> (zoomEnabled.getValue()) || static_cast<bool> (panEnabled.getValue()))
        return juce::MouseCursor::PointingHandCursor;

    return juce::MouseCursor::NormalCursor;
}

void Ruler::colourChanged()
{
    repaint();
}

void Ruler::valueChanged (juce::Value& value)
{
    // refersToSameSourceAs also matches Values that share the source, so changes made through
    // getZoomValue or getPanValue land here too.
    if (value.refersToSameSourceAs (zoom))
    {
        if (onZoomChange != nullptr)
            onZoomChange();

        callListeners ([this] (Listener& l) { l.rulerZoomChanged (this); });
    }
    else if (value.refersToSameSourceAs (pan))
    {
        if (onPanChange != nullptr)
            onPanChange();

        callListeners ([this] (Listener& l) { l.rulerPanChanged (this); });
    }

    repaint();
}

void Ruler::markersChanged (juce::MarkerList* list)
{
    // Its own list and null are ignored; another list's markers are copied in whole, replacing the
    // current ones.
    if (list == nullptr || list == &markers)
        return;

    markers = *list;
    repaint();
}

} // namespace Tessark
