#include "framework/editor/LabelAttachment.h"

#include "framework/widgets/Label.h"
#include "framework/widgets/Widgets.h"

namespace Tessark
{

namespace
{
constexpr int maximumTextLength = 1024;
constexpr float pixelsPerHeight = 15.0f; // a drag over the whole range is 15 label heights
constexpr float wheelStepDivisor = 5.0f; // a wheel delta of 0.1 moves the value by 0.02
constexpr int bothDirections = 2;        // right and up increase

juce::ModifierKeys shiftOrCtrl()
{
    return juce::ModifierKeys (-1);
}
} // namespace

LabelAttachment::LabelAttachment (AudioProcessorEditor& owner, const juce::String& id,
                                  juce::Label& boundLabel)
    : ParameterAttachment (owner, juce::StringArray (id), boundLabel)
    , parameterID (id)
    , parameter (parameters.getParameter (id))
    , label (&boundLabel)
{
    // The proportion the dragger returns is the parameter's normalised value itself.
    dragger.minimum = dragger.maximum = 0.0f;
    dragger.pixelsPerRange = 0.0f;
    dragger.direction = bothDirections;
    dragger.inverted = false;
    dragger.velocityModifiers = shiftOrCtrl();

    jassert (parameter != nullptr);
    boundLabel.setComponentID (id);

    if (parameter != nullptr)
    {
        if (boundLabel.getName().isEmpty())
            boundLabel.setName (parameter->getName (maximumTextLength));

        if (boundLabel.getTooltip().isEmpty())
            boundLabel.setTooltip (parameter->getName (maximumTextLength));

        boundLabel.setText (parameter->getText (parameter->getValue(), maximumTextLength),
                            juce::dontSendNotification);
    }

    boundLabel.addListener (this);
    boundLabel.addMouseListener (this, true);
}

LabelAttachment::~LabelAttachment()
{
    if (auto* l = label.getComponent())
    {
        l->removeMouseListener (this);
        l->removeListener (this);
    }
}

void LabelAttachment::updateControl (const juce::String&, float value)
{
    if (auto* l = dynamic_cast<Label*> (label.getComponent()); l != nullptr && parameter != nullptr)
        l->setText (parameter->getText (parameter->convertTo0to1 (value), maximumTextLength),
                    juce::sendNotification);
}

void LabelAttachment::mouseDown (const juce::MouseEvent& event)
{
    // The attachment hears the mouse of the label's text editor too; while that is open, a press,
    // and the drag and release that follow it, select or place text and set nothing.
    pressInEditor = label != nullptr && label->isBeingEdited();

    if (pressInEditor || Widgets::isHostModifierClick (event) || parameter == nullptr || label == nullptr)
        return;

    if (event.mods.isAltDown())
    {
        dragEnabled = false;
        setValue (parameterID, true, parameter->getDefaultValue());
        return;
    }

    editor.armGesture();
    dragger.startDrag (parameter->getValue(), event.getEventRelativeTo (label));
}

void LabelAttachment::mouseDrag (const juce::MouseEvent& event)
{
    auto* l = dynamic_cast<Label*> (label.getComponent());

    if (Widgets::isHostModifierClick (event) || !event.mouseWasDraggedSinceMouseDown() || !dragEnabled ||
        l == nullptr || parameter == nullptr || pressInEditor || l->isBeingEdited())
        return;

    float value;

    if (event.mods.isAltDown())
    {
        value = parameter->getDefaultValue();
    }
    else
    {
        dragger.pixelsPerRange = (float) l->getHeight() * pixelsPerHeight;

        if (dragger.pixelsPerRange <= 0.0f)
            return;

        value = juce::jlimit (0.0f, 1.0f,
                              dragger.mouseDrag (event.getEventRelativeTo (l), l->curvedDrag, l->dragSpeed));
    }

    setValue (parameterID, true, value);
}

void LabelAttachment::mouseUp (const juce::MouseEvent& event)
{
    if (Widgets::isHostModifierClick (event))
        return;

    // A press into the open editor armed nothing, so its release has nothing to end. A press that
    // armed a gesture is ended here even when its release has just opened the editor.
    if (pressInEditor)
    {
        pressInEditor = false;
        dragEnabled = true;
        return;
    }

    if (dragEnabled)
    {
        editor.stopGestureTimer();
        editor.endPendingGestures();
    }

    dragEnabled = true;
}

void LabelAttachment::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    auto* l = dynamic_cast<Label*> (label.getComponent());

    if (l == nullptr || l->isMouseButtonDown() || l->isBeingEdited() || parameter == nullptr)
        return;

    if (!juce::Component::isMouseButtonDownAnywhere() && !editor.isGestureActive())
        editor.startWheelGesture();

    const float step = (wheel.isReversed ? -wheel.deltaY : wheel.deltaY) / wheelStepDivisor;

    if (step == 0.0f)
        return;

    const float current = parameter->getValue();
    float target = juce::jlimit (0.0f, 1.0f, current + step);

    // A step too small to reach the next legal value moves by one interval instead, so that every
    // wheel notch changes a stepped parameter.
    const auto range = parameter->getNormalisableRange();
    const float from = range.snapToLegalValue (range.convertFrom0to1 (current));
    float to = range.snapToLegalValue (range.convertFrom0to1 (target));

    if (from == to)
    {
        to = juce::jlimit (range.start, std::max (range.start, range.end),
                           to + (step > 0.0f ? range.interval : -range.interval));
        target = range.convertTo0to1 (to);
    }

    if (target != current)
        setValue (parameterID, true, target);
}

void LabelAttachment::labelTextChanged (juce::Label* changed)
{
    if (parameter == nullptr)
        return;

    // An empty or blank entry is no value: the parameter stays as it was and shows its text again,
    // as a slider's value box does.
    if (changed->getText().trim().isEmpty())
    {
        changed->setText (parameter->getText (parameter->getValue(), maximumTextLength),
                          juce::dontSendNotification);
        return;
    }

    // Typed text is shown again in the parameter's own format.
    const float value = parameter->getValueForText (changed->getText());
    changed->setText (parameter->getText (value, maximumTextLength), juce::dontSendNotification);
    setValue (parameterID, true, value);
}

} // namespace Tessark
