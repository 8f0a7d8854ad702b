/*
 * Shared fixtures for the editor tests: a four-parameter layout, a processor that exposes its
 * parameters by ID, a host listener that logs gesture and value notifications in order, and a
 * panel whose knobs and switch are attached to three of the parameters. Tests build a
 * TestProcessor first, then a RecordingHost and a Panel or frame on it, act, and compare
 * RecordingHost::summary or count. Parameter indices follow the order in makeLayout, so gain is 0
 * and switch is 3 in every recorded event.
 */
#pragma once

#include "framework/processor/AudioProcessor.h"
#include "framework/editor/AudioProcessorEditor.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/editor/ParameterAttachment.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/Button.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace EditorTests
{

// gain is linear from -24 to 24 dB with default 0, freq is skewed with default 1000, steps is 0 to
// 10 in whole steps with default 5, and switch is a bool that starts off.
inline juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<Tessark::AudioParameterFloat> ("gain", "Gain", "dB",
                                                                juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f,
                                                                new Tessark::UnitTextConverter ("dB", 1, false, true)));
    juce::NormalisableRange<float> frequency (20.0f, 20000.0f);
    // 632.456 is the geometric mean of 20 and 20000, the square root of 400000, so half the
    // normalised range lands there.
    frequency.setSkewForCentre (632.456f);
    layout.add (std::make_unique<Tessark::AudioParameterFloat> ("freq", "Frequency", "", frequency, 1000.0f,
                                                                new Tessark::FrequencyTextConverter()));
    layout.add (std::make_unique<Tessark::AudioParameterFloat> ("steps", "Steps", "",
                                                                juce::NormalisableRange<float> (0.0f, 10.0f, 1.0f), 5.0f,
                                                                nullptr));
    layout.add (std::make_unique<Tessark::AudioParameterBool> ("switch", "Switch", false, "On", "Off", true));
    return layout;
}

class TestProcessor : public Tessark::AudioProcessor
{
public:
    // Stereo in and out; the audio callbacks are empty and there is no editor of its own, since
    // the tests build editors directly.
    explicit TestProcessor (Tessark::LookAndFeel* lookAndFeel = new Tessark::MevoLookAndFeel())
        : Tessark::AudioProcessor (BusesProperties()
                                       .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                   lookAndFeel, makeLayout())
    {
    }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    // id must be one of makeLayout's IDs, since the result of getParameter is dereferenced
    // unchecked.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *parameters.getParameter (id); }
    // The plain value, such as dB for gain, where parameter (id).getValue() gives the normalised 0
    // to 1 value.
    float value (const juce::String& id) { return parameters.getRawParameterValue (id)->load(); }
};

// What the host hears from the plug-in, in order.
struct RecordingHost : juce::AudioProcessorListener
{
    // Registers on construction and unregisters on destruction, so the processor must outlive this
    // listener.
    explicit RecordingHost (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~RecordingHost() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.add ("set " + juce::String (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + juce::String (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ("end " + juce::String (index));
    }

    // Matches the word before the first space against kind, over every event, none folded.
    int count (const juce::String& kind) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.upToFirstOccurrenceOf (" ", false, false) == kind ? 1 : 0;
        return n;
    }

    // The events with runs of "set" folded into one, e.g. "set 0, begin 0, set 0, end 0".
    juce::String summary() const
    {
        // An event is dropped only when it is a set equal to the last kept entry: set 0, set 0,
        // begin 0, set 0 gives "set 0, begin 0, set 0", and sets on different indices stay apart.
        juce::StringArray folded;
        for (const auto& e : events)
            if (folded.isEmpty() || folded[folded.size() - 1] != e || ! e.startsWith ("set"))
                folded.add (e);
        return folded.joinIntoString (", ");
    }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};

// A panel with one knob on "gain", one on "freq" and a switch on "switch".
struct Panel : Tessark::AudioProcessorEditor
{
    // Attachments are added in the order gain, freq, switch, which getAttachments()[0] relies on;
    // setSize comes last and triggers resized.
    explicit Panel (TestProcessor& p) : Tessark::AudioProcessorEditor (p)
    {
        for (auto* knob : { &gainKnob, &frequencyKnob })
        {
            knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            addAndMakeVisible (*knob);
        }

        addAndMakeVisible (toggle);
        addAttachment (new Tessark::SliderAttachment (*this, "gain", gainKnob));
        addAttachment (new Tessark::SliderAttachment (*this, "freq", frequencyKnob));
        addAttachment (new Tessark::ButtonAttachment (*this, "switch", toggle));
        setSize (300, 100);
    }

    // The tests aim at these positions: x 0 is gain's left edge, x 150 lies inside freq, and the
    // toggle is clear of both knobs.
    void resized() override
    {
        gainKnob.setBounds (0, 0, 100, 100);
        frequencyKnob.setBounds (100, 0, 100, 100);
        toggle.setBounds (220, 30, 60, 40);
    }

    Tessark::Slider gainKnob, frequencyKnob;
    Tessark::Button toggle;
};

} // namespace EditorTests
