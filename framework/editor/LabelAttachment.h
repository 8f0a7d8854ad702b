#pragma once

#include "framework/editor/ParameterAttachment.h"

namespace Tessark
{

// Binds a value label to one parameter: the label shows the parameter's text, and the user drags
// on it (right and up increase; Shift or Ctrl for velocity mode), turns the wheel over it, types a
// new value into it, or Alt-clicks it back to the default. A press arms the host gesture before
// the first change, so every change of a drag or wheel burst lies inside the gesture. While the
// label's text editor is open the mouse inside it edits the text only, and an empty (or blank) entry
// leaves the parameter as it was.
class LabelAttachment : public ParameterAttachment, private juce::Label::Listener, private juce::MouseListener
{
public:
    LabelAttachment (AudioProcessorEditor& editor, const juce::String& parameterID, juce::Label& label);
    ~LabelAttachment() override;

    void updateControl (const juce::String& parameterID, float value) override;

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void labelTextChanged (juce::Label*) override;

    const juce::String parameterID;
    juce::RangedAudioParameter* parameter = nullptr;
    bool dragEnabled = true;    // cleared by an Alt-click until the release
    bool pressInEditor = false; // the press went into the open text editor: it belongs to the text
    ValueDragger dragger;
    juce::Component::SafePointer<juce::Label> label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelAttachment)
};

} // namespace Tessark
