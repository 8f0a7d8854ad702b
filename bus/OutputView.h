#pragma once

#include "SegmentedMeter.h"

#include "framework/widgets/Button.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/VUMeter.h"

class PluginProcessor;

// The output section: the needle VU meter of the output level, the limiter's gain reduction as a
// row of eight lamps, the LIMIT switch and the output trim. The editor binds the switch and the
// trim and feeds the two meters.
class OutputView : public juce::Component
{
public:
    explicit OutputView (PluginProcessor& processor);

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    Tessark::VUMeter vuMeter;
    Tessark::Button limitButton;
    SegmentedMeter segmentedMeter;
    Tessark::Slider trimKnob;
    Tessark::Label trimLabel;
    juce::GroupComponent trimGroup;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputView)
};
