#pragma once

#include "DriveMeter.h"

#include "framework/widgets/Button.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Slider.h"

class PluginProcessor;

// The input section: the drive meter, the drive knob with its IN switch, and the input trim knob
// with its value label, in two framed groups. The editor binds the controls and feeds the meter.
class InputView : public juce::Component
{
public:
    explicit InputView (PluginProcessor& processor);

    void paint (juce::Graphics&) override;
    void resized() override;

    DriveMeter driveMeter;
    Tessark::Slider driveKnob;
    Tessark::Button inButton;
    Tessark::Slider trimKnob;
    Tessark::Label trimLabel;
    juce::GroupComponent driveGroup, trimGroup;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputView)
};
