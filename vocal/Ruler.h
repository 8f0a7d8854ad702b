#pragma once

#include "framework/editor/ParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tessark
{

// An axis along the analyser: a value range laid horizontally or vertically, with the names of its
// markers drawn at their places. The user zooms (right-button drag, shift-wheel, pinch) and pans
// (left-button drag, wheel) the axis; the renderers that follow it read the view through
// getTransform and hear of every change as listeners. Message thread only.
//
// Positions: p(v) is the range's proportion of a value (its mapping functions or skew, clamped to
// 0..1). The view maps a unit coordinate u to zoom * u + offset, offset = (1 - zoom) * a + pan,
// where a is p of the anchor marker (0 without one). A view position of 0 is the left (top) edge.
class Ruler : public juce::Component,
              public juce::SettableTooltipClient,
              public juce::MarkerList::MarkerListHolder,
              public juce::Value::Listener,
              public juce::MarkerList::Listener
{
public:
    enum ColourIds
    {
        backgroundColourId = 0xa700000,
        markerColourId = 0xa700001
    };

    enum Orientation
    {
        horizontal = 0,
        vertical = 1
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void rulerZoomChanged (Ruler*) = 0;
        virtual void rulerPanChanged (Ruler*) = 0;
        virtual void rulerRangeChanged (Ruler*) = 0;
    };

    Ruler();
    ~Ruler() override;

    // Any orientation other than horizontal or vertical gives no axis. An inverted ruler counts its
    // positions from the far end.
    void setOrientation (int orientation, bool inverted);
    int getOrientation() const noexcept { return orientation; }
    bool isInverted() const noexcept { return inverted; }

    // The edges that touch a neighbour, as juce::Button's edge flags; only free corners are rounded.
    void setConnectedEdges (int flags);
    int getConnectedEdges() const noexcept { return connectedEdges; }

    // A plain linear range, or a copy of one with its skew and mapping functions. Tells the listeners.
    void setRange (juce::Range<float>);
    void setRange (const juce::NormalisableRange<float>&);
    const juce::NormalisableRange<float>& getRange() const noexcept { return range; }

    // Ignored while zooming (panning) is disabled, unless forced. With equal limits a zoom of 0 or
    // less is ignored and the pan is free; otherwise both are clamped to their limits.
    void setZoom (float newZoom, bool force = false);
    void setPan (float newPan, bool force = false);
    float getZoom() const { return static_cast<float> (static_cast<double> (zoom.getValue())); }
    float getPan() const { return static_cast<float> (static_cast<double> (pan.getValue())); }

    // Other code may share the values; every change reaches the callbacks and listeners.
    juce::Value& getZoomValue() noexcept { return zoom; }
    juce::Value& getPanValue() noexcept { return pan; }

    void setZoomLimits (juce::Range<float> limits);
    void setPanLimits (juce::Range<float> limits);
    // What a double click and an alt-click restore.
    void setDefaultZoom (float newDefault) noexcept { defaultZoom = newDefault; }
    void setDefaultPan (float newDefault) noexcept { defaultPan = newDefault; }

    // The marker that zooming keeps in place; an empty name (or one no marker has) sets none.
    void setAnchor (const juce::String& markerName);
    const juce::MarkerList::Marker* getAnchor() const noexcept;

    // p(v) of a range: its proportion of the value, clamped to 0..1 (0 for a range without extent).
    static float proportionOf (const juce::NormalisableRange<float>&, float value);

    // For renderers: the view along this ruler's axis as unit coordinates, u -> zoom * u + offset.
    juce::AffineTransform getTransform() const;
    // Where a value of the range lies in the view (0..1 across the component when unzoomed).
    float getPositionInView (float value) const;
    // Where paint draws a marker's label, in local coordinates; empty when it is not drawn.
    juce::Rectangle<float> getLabelBounds (const juce::MarkerList::Marker&) const;

    void addListener (Listener*);
    void removeListener (Listener*);

    // The ruler's own markers, whatever the axis asked for; the owner fills them with setMarker.
    juce::MarkerList* getMarkers (bool xAxis) override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;
    void enablementChanged() override;
    juce::MouseCursor getMouseCursor() override;
    void colourChanged() override;
    void valueChanged (juce::Value&) override;
    void markersChanged (juce::MarkerList*) override;

    //==============================================================================
    // Set directly by the owner.
    bool zoomAboutMouse = true;
    juce::Value zoomEnabled{juce::var (true)};
    juce::Value panEnabled{juce::var (true)};
    std::function<void()> onZoomChange;
    std::function<void()> onPanChange;
    // Paints over the background fill, before the labels.
    std::function<void (juce::Graphics&)> paintBackground;

private:
    static constexpr float labelFontHeight = 12.0f;
    static constexpr float cornerSize = 8.0f;
    static constexpr int allEdges = 15;

    float getOffset() const;
    juce::Font getLabelFont() const;
    void updateDraggers();
    template <typename Callback>
    void callListeners (Callback&&);

    int orientation = horizontal;
    bool inverted = false;
    juce::NormalisableRange<float> range;
    juce::MarkerList markers;
    juce::Value zoom{juce::var (1.0)};
    float defaultZoom = 1.0f;
    juce::Range<float> zoomLimits;
    juce::String anchorName;
    ValueDragger zoomDragger;
    juce::Value pan{juce::var (0.0)};
    float defaultPan = 0.0f;
    juce::Range<float> panLimits;
    ValueDragger panDragger;
    juce::Array<Listener*> listeners;
    int connectedEdges = allEdges;
    bool dragEnabled = true;
    float mouseDownProportion = 0.0f, panAtMouseDown = 0.0f, zoomAtMouseDown = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Ruler)
};

} // namespace Tessark
