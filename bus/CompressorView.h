#pragma once

#include "framework/widgets/Button.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Meter.h"
#include "framework/widgets/MeterThumb.h"
#include "framework/widgets/Slider.h"

class PluginProcessor;

// The compressor section: the input level meter with the threshold thumb riding on it, the
// gain-reduction meter, the ratio, attack and release knobs with value labels and name tabs, the
// sidechain high-pass group and the makeup fader. The editor binds the controls, feeds the meters
// and enables the view with the compressor's In and Solo switches; the view itself only enables the
// high-pass frequency while the high-pass is in.
class CompressorView : public juce::Component
{
public:
    explicit CompressorView (PluginProcessor& processor);

    void lookAndFeelChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    Tessark::Meter inputLevelMeter;
    Tessark::Meter gainReductionMeter;
    Tessark::MeterThumb thresholdThumb;
    Tessark::Slider ratioKnob, attackKnob, releaseKnob, hpfFreqKnob, makeupSlider;
    Tessark::Label ratioLabel, attackLabel, releaseLabel, hpfFreqLabel, makeupLabel;
    Tessark::Button hpfButton;
    juce::GroupComponent knobGroup, sidechainGroup;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorView)
};
