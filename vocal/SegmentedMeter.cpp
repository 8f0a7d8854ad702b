/*
 * Keeps a column of child lamp components and lights each one by comparing a decibel level with
 * its threshold. setLevel turns a linear gain into decibels and reset passes 0 dB; both go through
 * light, which clamps to the meter's range and repaints only lamps whose state changes. resized
 * stacks the lamps from the top, and lookAndFeelChanged gives each lamp bar colour 0.
 */
#include "SegmentedMeter.h"

#include "framework/widgets/Levels.h"

namespace
{
constexpr float lampCorner = 4.0f;
constexpr int gap = 4;
} // namespace

MeterSegment::MeterSegment (int segmentIndex, const juce::String& segmentLabel, float thresholdDb)
    : index (segmentIndex)
    , threshold (thresholdDb)
    , label (segmentLabel)
{
}

void MeterSegment::paint (juce::Graphics& g)
{
    g.setColour (lit ? colour : juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), lampCorner);
}

//==============================================================================
void SegmentedMeter::addSegment (int index, const juce::String& label, float thresholdDb)
{
    auto* segment = segments.insert (index, new MeterSegment (index, label, thresholdDb));
    addAndMakeVisible (segment);
}

void SegmentedMeter::setLevel (float gain)
{
    light (Tessark::Levels::gainToDecibels (gain));
}

void SegmentedMeter::reset()
{
    light (0.0f);
}

void SegmentedMeter::light (float decibels)
{
    const float level = getRange().clipValue (decibels);

    for (auto* segment : segments)
    {
        // Lit at or below the threshold: at -6 dB, lamps at 0, -3 and -6 dB light and one at -9 dB
        // does not.
        const bool lit = segment->threshold >= level;

        if (lit != segment->lit)
        {
            segment->lit = lit;
            segment->repaint();
        }
    }
}

// Lamps added after this call keep their red default until the next change.
void SegmentedMeter::lookAndFeelChanged()
{
    // The owner sets bar colour 0 before the change reaches the meter; the lamps show it at their
    // next repaint.
    for (auto* segment : segments)
        segment->colour = getBarColour (0);
}

void SegmentedMeter::paint (juce::Graphics&) {}

void SegmentedMeter::resized()
{
    const int n = segments.size();

    if (n < 1)
        return;

    // Stacked from the top with 4-pixel gaps; any remainder stays empty at the bottom.
    const auto bounds = getLocalBounds();
    // 100 px and 3 lamps give (100 - 8) / 3 = 30, so tops at 0, 34 and 68, with 2 px left empty
    // below.
    const int size = (bounds.getHeight() - gap * n + gap) / n;
    int top = bounds.getY();
    int remaining = bounds.getHeight();

    for (int i = 0; i < n; ++i)
    {
        const int height = std::min (remaining, size);
        segments[i]->setBounds (bounds.getX(), top, bounds.getWidth(), height);
        remaining -= height;

        if (i < n - 1)
        {
            top += height + std::min (remaining, gap);
            remaining = std::max (0, remaining - gap);
        }
    }
}
