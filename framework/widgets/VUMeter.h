#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

// An analogue needle meter: a cream dial with a green, yellow and red scale arc, dB ticks and
// labels and an optional logo, and a black needle swinging through 90 degrees with a warm glow and
// a glass reflection over it. The dial is rendered once, at the first paint, into a cached image
// that later paints only stretch; so markers and the logo must be set before the meter shows.
class VUMeter : public juce::Component, public juce::MarkerList::MarkerListHolder
{
public:
    VUMeter();

    // A linear gain; repaints only when the needle moves.
    void setLevel (float gain);
    // The needle back to the start of the scale.
    void reset();
    // The needle's position as a proportion of the scale.
    float getNeedle() const noexcept { return needle; }

    void setShowLogo (bool shouldShowLogo) { showLogo = shouldShowLogo; }
    bool getShowLogo() const noexcept { return showLogo; }

    // Each marker is a dB value (its position) with a label (its name).
    juce::MarkerList* getMarkers (bool xAxis) override;
    juce::MarkerList& getMarkerList() noexcept { return markers; }

    // The cached dial; invalid until the first paint.
    const juce::Image& getFace() const noexcept { return face; }

    // Where the scale's proportion t points: radians clockwise from straight up, as JUCE's arcs
    // count them, from -45 degrees at 0 to +45 degrees at 1 (as 315 to 405 degrees).
    static float angleOf (float proportion) noexcept;

    // What every paint draws over a dial in the bounds: the needle at the scale's proportion with
    // its shadow and highlight, the lamp's glow, and the glass.
    static void paintNeedle (juce::Graphics&, juce::Rectangle<float> bounds, float proportion);

    void paint (juce::Graphics&) override;

private:
    void renderFace();

    bool showLogo = false;
    juce::NormalisableRange<float> range{-60.0f, 0.0f};
    float needle = 0.0f;
    juce::MarkerList markers;
    juce::Image face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};

} // namespace Tessark
