#pragma once

#include "framework/editor/AudioProcessorEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace Tessark
{

class Slider;

// Binds one control to parameters of the processor's tree, both ways. Parameter changes arrive on
// any thread and reach the control asynchronously on the message thread; user actions set the
// parameter through setValue, which also opens host change gestures while the editor is armed.
class ParameterAttachment : private juce::ComponentListener,
                            private juce::AudioProcessorValueTreeState::Listener,
                            private juce::AsyncUpdater
{
public:
    ParameterAttachment (AudioProcessorEditor& editor, const juce::StringArray& parameterIDs, juce::Component& control);
    ~ParameterAttachment() override;

    // Writes a parameter value (in the parameter's own units) into the control.
    virtual void updateControl (const juce::String& parameterID, float value) = 0;

    // The one way an attachment changes a parameter.
    void setValue (const juce::String& parameterID, bool normalised, float value);

    juce::Component* getControl() const noexcept { return control.getComponent(); }
    juce::StringArray getParameterIDs() const;

protected:
    AudioProcessorEditor& editor;
    juce::AudioProcessorValueTreeState& parameters;
    bool updating = false;

private:
    // The latest value of one bound parameter, handed from whichever thread changed it.
    struct Entry
    {
        juce::String parameterID;
        std::atomic<float> latest { 0.0f };
        std::atomic<bool> pending { false };
    };

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void componentBeingDeleted (juce::Component&) override;
    void detach();

    std::vector<std::unique_ptr<Entry>> entries;
    juce::Component::SafePointer<juce::Component> control;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAttachment)
};

//==============================================================================
class SliderAttachment : public ParameterAttachment, private juce::Slider::Listener, private juce::MouseListener
{
public:
    SliderAttachment (AudioProcessorEditor& editor, const juce::String& parameterID, Slider& slider);
    ~SliderAttachment() override;

    void updateControl (const juce::String& parameterID, float value) override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    const juce::String parameterID;
    juce::Component::SafePointer<juce::Slider> slider;
};

//==============================================================================
class ButtonAttachment : public ParameterAttachment, private juce::Button::Listener
{
public:
    ButtonAttachment (AudioProcessorEditor& editor, const juce::String& parameterID, juce::Button& button);
    ~ButtonAttachment() override;

    void updateControl (const juce::String& parameterID, float value) override;

private:
    void buttonClicked (juce::Button*) override;

    const juce::String parameterID;
    juce::Component::SafePointer<juce::Button> button;
};

//==============================================================================
// The drag arithmetic shared by value labels and rulers: mouse travel to a proportion of a range,
// linearly, by velocity, or along a curve that slows down above 0.18.
struct ValueDragger
{
    float minimum = 0.0f, maximum = 0.0f;
    float pixelsPerRange = 100.0f;
    int direction = 1; // 0 horizontal, 1 vertical, otherwise both (right and up increase)
    bool inverted = false;
    juce::ModifierKeys velocityModifiers;
    juce::Point<float> startPosition, lastPosition;
    float startValue = 0.0f, value = 0.0f;

    void startDrag (float currentValue, const juce::MouseEvent& event);
    float mouseDrag (const juce::MouseEvent& event, bool curved, float scale);

private:
    bool wantsVelocityMode (const juce::ModifierKeys& modifiers) const;
};

} // namespace Tessark
