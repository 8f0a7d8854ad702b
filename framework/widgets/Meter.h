#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

// A level meter: a recessed vertical well in which one or more bars, all in the same column, show
// levels in decibels against a fixed range, with optional tick marks at marker levels. Levels
// arrive from the editor's timer; a meter that is not showing ignores them.
class Meter : public juce::Component, public juce::MarkerList::MarkerListHolder
{
public:
    enum ColourIds
    {
        backgroundColourId = 0xa300000,
        markerColourId = 0xa300001,
        barColourId = 0xa300002
    };

    Meter();

    // Sets a bar's level in decibels, clamped to the range. A bar index past the end adds a bar;
    // a negative one is ignored. Repaints only the strip the bar moved through.
    void setLevel (int bar, float decibels);
    // The same for a linear gain (20 log10, floored at -100 dB).
    void setGain (int bar, float gain);
    // Every bar back to nothing.
    virtual void reset();

    // A bar's length as a proportion of the meter's height, 0 for a bar that does not exist.
    float getLevel (int bar) const noexcept;
    int getNumBars() const noexcept { return levels.size(); }

    void setRange (juce::Range<float> decibels);
    juce::Range<float> getRange() const noexcept { return range; }

    // Non-zero makes the bars hang from the top, as a gain-reduction display.
    void setInverted (int shouldBeInverted);
    int getInverted() const noexcept { return inverted; }

    // A transparent colour (the default) draws the bar in barColourId.
    void setBarColour (int bar, juce::Colour colour);
    juce::Colour getBarColour (int bar) const noexcept;

    // Replaces the markers with the standard set: 0 dB (only when the range reaches above 0),
    // -3, -6, -12, -24 and -48 dB, named by their number, with "dB" appended when asked.
    void setDecibelMarkers (bool withUnit);
    // The pixel row of a marker, in the meter (local) or in its parent; 0 for no such marker.
    int getMarkerPosition (int marker, bool local) const;

    juce::MarkerList* getMarkers (bool xAxis) override;
    juce::MarkerList& getMarkerList() noexcept { return markers; }

    void paint (juce::Graphics&) override;

private:
    void clearLevels();
    float proportionOf (float decibels) const noexcept;
    int rowOf (float decibels) const noexcept;

    juce::Array<float> levels{0.0f};
    juce::Array<juce::Colour> barColours{juce::Colours::transparentBlack};
    juce::MarkerList markers;
    juce::Range<float> range{-60.0f, 0.0f};
    int inverted = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
};

} // namespace Tessark
