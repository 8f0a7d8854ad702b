#pragma once

#include "framework/widgets/Button.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Slider.h"

class PluginProcessor;

// The equaliser section: the PRE COMP switch and the knobs of the three bands (high gain and
// frequency, mid gain, low gain) with their value labels, band-shape icons and range captions. The
// editor binds the controls and enables the whole view with the EQ's In and Solo switches.
class EqualizerView : public juce::Component
{
public:
    explicit EqualizerView (PluginProcessor& processor);

    void paint (juce::Graphics&) override;
    void resized() override;

    Tessark::Button preCompButton;
    Tessark::Slider hiGainKnob, hiFreqKnob, midGainKnob, lowGainKnob;
    Tessark::Label hiGainLabel, hiFreqLabel, midGainLabel, lowGainLabel;

private:
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqualizerView)
};
