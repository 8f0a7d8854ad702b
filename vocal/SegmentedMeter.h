#pragma once

#include "framework/widgets/Meter.h"

// One lamp of a segmented meter. It does not draw its caption; the owning view does.
class MeterSegment : public juce::Component
{
public:
    MeterSegment (int index, const juce::String& label, float threshold);

    void paint (juce::Graphics&) override;

    bool lit = false;
    const int index;
    const float threshold; // dB
    const juce::String label;
    juce::Colour colour{juce::Colours::red};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterSegment)
};

// A column of lamps, each lit while the level is at or below its threshold: the leveler's stepped
// gain-reduction display. Of the meter it uses only the range (which the level is clamped to) and
// bar colour 0, the lit lamps' colour. Lamp 0 is at the top.
class SegmentedMeter : public Tessark::Meter
{
public:
    SegmentedMeter() = default;

    // An index past the end appends. The lamps are laid out at the next resize.
    void addSegment (int index, const juce::String& label, float thresholdDb);

    // A linear gain. Repaints only the lamps that change, also while the meter is not showing.
    void setLevel (float gain);
    // Every lamp as it is at 0 dB (clamped to the range).
    void reset() override;

    int getNumSegments() const noexcept { return segments.size(); }
    MeterSegment* getSegment (int index) const noexcept { return segments[index]; }

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void light (float decibels);

    juce::OwnedArray<MeterSegment> segments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedMeter)
};
