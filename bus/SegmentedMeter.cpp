#include "SegmentedMeter.h"

#include "framework/widgets/Levels.h"

namespace
{
constexpr int gap = 4;
constexpr float lampCorner = 4.0f;
constexpr int horizontal = 1;
} // namespace

MeterSegment::MeterSegment (int segmentIndex, const juce::String& caption, float thresholdDecibels)
    : index (segmentIndex)
    , threshold (thresholdDecibels)
    , label (caption)
{
}

void MeterSegment::paint (juce::Graphics& g)
{
    g.setColour (lit ? colour : juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), lampCorner);
}

//==============================================================================
void SegmentedMeter::addSegment (int index, const juce::String& label, float thresholdDecibels)
{
    auto* segment = segments.insert (index, new MeterSegment (index, label, thresholdDecibels));
    addAndMakeVisible (segment);
}

void SegmentedMeter::setOrientation (int newOrientation)
{
    orientation = newOrientation;
}

void SegmentedMeter::light (float decibels)
{
    const float level = getRange().clipValue (decibels);

    for (auto* segment : segments)
    {
        const bool lit = segment->threshold >= level;

        if (lit != segment->lit)
        {
            segment->lit = lit;
            segment->repaint();
        }
    }
}

void SegmentedMeter::setLevel (float gain)
{
    if (isShowing())
        light (Tessark::Levels::gainToDecibels (gain));
}

void SegmentedMeter::reset()
{
    light (0.0f);
}

void SegmentedMeter::lookAndFeelChanged()
{
    // The owner sets bar colour 0 before the change reaches the meter; the lamps show it when they
    // next repaint.
    for (auto* segment : segments)
        segment->colour = getBarColour (0);
}

void SegmentedMeter::paint (juce::Graphics&) {}

void SegmentedMeter::resized()
{
    const int n = segments.size();

    if (n == 0)
        return;

    const bool across = orientation == horizontal;
    const int length = across ? getWidth() : getHeight();
    const int size = std::max (0, (length - gap * n + gap) / n);
    int remaining = length;

    // Lamp 0 sits at the right end of a row or the top of a column; what the division leaves over
    // stays empty at the far end.
    for (int i = 0; i < n; ++i)
    {
        const int lampSize = std::min (remaining, size);

        if (across)
            segments[i]->setBounds (remaining - lampSize, 0, lampSize, getHeight());
        else
            segments[i]->setBounds (0, length - remaining, getWidth(), lampSize);

        remaining -= lampSize;

        if (i < n - 1)
            remaining = std::max (remaining - gap, 0);
    }
}
