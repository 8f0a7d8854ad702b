#pragma once

#include "framework/widgets/Meter.h"

// One lamp of a segmented meter. It draws only itself; the owning view captions it.
class MeterSegment : public juce::Component
{
public:
    MeterSegment (int index, const juce::String& label, float thresholdDecibels);

    bool isLit() const noexcept { return lit; }
    int getIndex() const noexcept { return index; }
    float getThreshold() const noexcept { return threshold; }
    const juce::String& getLabel() const noexcept { return label; }
    juce::Colour getColour() const noexcept { return colour; }

    void paint (juce::Graphics&) override;

private:
    friend class SegmentedMeter;

    bool lit = false;
    int index;
    float threshold;
    juce::String label;
    juce::Colour colour{juce::Colours::red};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterSegment)
};

// A row of lamps, each lit while the level is at or below its threshold: a stepped gain-reduction
// display. Of its meter base it uses the dB range and bar colour 0 (the lit lamps' colour).
class SegmentedMeter : public Tessark::Meter
{
public:
    SegmentedMeter() = default;

    // An index past the end appends. Laid out at the next resize.
    void addSegment (int index, const juce::String& label, float thresholdDecibels);
    // 1 lays the lamps out horizontally from the right, anything else vertically from the top.
    void setOrientation (int newOrientation);
    int getOrientation() const noexcept { return orientation; }

    // A linear gain; repaints only the lamps that change.
    void setLevel (float gain);
    // Every lamp as it would be at 0 dB.
    void reset() override;

    int getNumSegments() const noexcept { return segments.size(); }
    MeterSegment* getSegment (int index) const noexcept { return segments[index]; }

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void light (float decibels);

    juce::OwnedArray<MeterSegment> segments;
    int orientation = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedMeter)
};
