#pragma once

#include "CompressorView.h"
#include "EqualizerView.h"
#include "InputView.h"
#include "OutputView.h"

#include "framework/editor/AudioProcessorEditor.h"
#include "framework/widgets/IconButton.h"

class PluginProcessor;

// The bus plug-in's panel: the input, compressor, equaliser and output sections side by side as
// titled panels. It owns what crosses the sections: the compressor's and equaliser's In, Solo and
// Reset buttons, the binding of every control to its parameter, the enablement of the two middle
// sections, the 40 Hz meter feed, and host highlights shaped by the kind of control.
class PluginEditor : public Tessark::AudioProcessorEditor, private juce::Button::Listener, private juce::Timer
{
public:
    static constexpr int defaultWidth = 830, defaultHeight = 350;
    static constexpr int meterRateHz = 40;

    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    InputView& getInputView() noexcept { return inputView; }
    CompressorView& getCompressorView() noexcept { return compressorView; }
    EqualizerView& getEqualizerView() noexcept { return equalizerView; }
    OutputView& getOutputView() noexcept { return outputView; }

private:
    // Whatever the button, null included: the sections' enablement from the In and Solo switches.
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;
    static void resetIfShowingLevels (Tessark::Meter& meter);

    template <typename Attachment, typename Control>
    void bind (Control& control, const char* parameterID);
    // A knob or fader and its value label, in this order.
    void bindWithLabel (Tessark::Slider& slider, Tessark::Label& label, const char* parameterID);
    void setUpSwitchButtons (juce::Component& panel, Tessark::IconButton& reset, Tessark::IconButton& solo,
                             Tessark::IconButton& in, const juce::String& section,
                             const juce::String& resetTooltip);
    void resetToDefaults (std::initializer_list<const char*> parameterIDs);
    void layOutSwitchPanel (juce::Component& panel, Tessark::IconButton& reset, Tessark::IconButton& solo,
                            Tessark::IconButton& in, juce::Component& view);

    PluginProcessor& processor;

    juce::Component inputPanel, compressorPanel, eqPanel, outputPanel;
    InputView inputView;
    CompressorView compressorView;
    EqualizerView equalizerView;
    OutputView outputView;
    Tessark::IconButton compressorInButton, compressorSoloButton, compressorResetButton;
    Tessark::IconButton eqInButton, eqSoloButton, eqResetButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
