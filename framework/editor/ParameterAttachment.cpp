/*
 * Two-way binding between controls and processor parameters. The base listens to the parameter
 * tree for each ID, keeps the latest value per existing ID in an atomic, and moves changes to the
 * message thread through an async update that calls updateControl. setValue sends user changes
 * back and begins a host gesture on demand, and the updating flag stops a control update from
 * echoing back as a new value. ValueDragger turns mouse movement into a value for the label
 * binding.
 */
#include "framework/editor/ParameterAttachment.h"

#include "framework/widgets/Slider.h"

#include <cmath>

namespace Tessark
{

namespace
{
// Left button with Ctrl and Alt: reserved for the host, never acted on.
constexpr int hostReservedModifiers = 22;

// The raw flags must match exactly, so any further modifier or button makes the click an ordinary
// one.
bool isHostReserved (const juce::MouseEvent& event)
{
    return event.mods.getRawFlags() == hostReservedModifiers;
}
} // namespace

ParameterAttachment::ParameterAttachment (AudioProcessorEditor& owner, const juce::StringArray& parameterIDs,
                                          juce::Component& boundControl)
    : editor (owner)
    , parameters (owner.getProcessor().getParameterTree())
{
    for (const auto& id : parameterIDs)
    {
        if (id.isEmpty())
            continue;

        parameters.addParameterListener (id, this);

        if (parameters.getParameter (id) != nullptr)
        {
            auto entry = std::make_unique<Entry>();
            entry->parameterID = id;
            // Seeded with the current value, so a first change to that same value is not passed
            // on.
            entry->latest = parameters.getRawParameterValue (id)->load();
            entries.push_back (std::move (entry));
        }
    }

    control = &boundControl;
    boundControl.addComponentListener (this);
}

ParameterAttachment::~ParameterAttachment()
{
    cancelPendingUpdate();
    detach();

    if (auto* c = control.getComponent())
        c->removeComponentListener (this);
}

void ParameterAttachment::detach()
{
    for (const auto& entry : entries)
        parameters.removeParameterListener (entry->parameterID, this);

    entries.clear();
}

juce::StringArray ParameterAttachment::getParameterIDs() const
{
    juce::StringArray ids;

    for (const auto& entry : entries)
        ids.add (entry->parameterID);

    return ids;
}

void ParameterAttachment::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: keep the value and let the message thread pick it up. Only a change of the kept
    // value is passed on, so repeating a value costs nothing.
    for (const auto& entry : entries)
        if (entry->parameterID == parameterID)
        {
            // exchange returns the previous value: with 0.5 kept, another 0.5 flags nothing, while
            // 0.7 flags the entry and queues an update.
            if (entry->latest.exchange (newValue) != newValue)
            {
                entry->pending = true;
                triggerAsyncUpdate();
            }

            return;
        }
}

void ParameterAttachment::handleAsyncUpdate()
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto& entry = *entries[i];

        // The pending flag is cleared even when updating is set, so that change is dropped rather
        // than retried.
        if (! entry.pending.exchange (false) || updating)
            continue;

        // While the control is updated, any value change it reports back reaches setValue and
        // stops there.
        updating = true;
        updateControl (entry.parameterID, entry.latest.load());
        updating = false;
    }
}

void ParameterAttachment::componentBeingDeleted (juce::Component&)
{
    // After the control is gone, no queued update can reach it, and the listeners for this
    // attachment's entries are removed.
    updating = true;
    cancelPendingUpdate();
    detach();
    updating = false;
}

void ParameterAttachment::setValue (const juce::String& parameterID, bool normalised, float value)
{
    if (updating)
        return;

    auto* parameter = parameters.getParameter (parameterID);
    auto* current = parameters.getRawParameterValue (parameterID);

    if (parameter == nullptr || current == nullptr)
        return;

    const float inUnits = normalised ? parameter->convertFrom0to1 (value) : value;

    // Compared in parameter units against the raw value, so a control that reports the value it
    // already has begins no gesture.
    if (inUnits == current->load())
        return;

    updating = true;
    // The gesture begins only if a press or wheel armed one; any setValue reached while this one
    // runs returns at once.
    editor.beginGestureIfArmed (*parameter);
    parameter->setValueNotifyingHost (normalised ? value : parameter->convertTo0to1 (value));
    updating = false;
}

//==============================================================================
SliderAttachment::SliderAttachment (AudioProcessorEditor& owner, const juce::String& id, Slider& boundSlider)
    : ParameterAttachment (owner, juce::StringArray (id), boundSlider)
    , parameterID (id)
    , slider (&boundSlider)
{
    auto* parameter = parameters.getParameter (id);
    jassert (parameter != nullptr);

    if (parameter == nullptr)
        return;

    const auto range = parameter->getNormalisableRange();

    // A continuous linear range, such as 0 to 10 with interval 0 and skew 1, gets the parameter's
    // own conversion functions; a stepped or skewed range is copied as range, interval and skew.
    if (range.interval == 0.0f && range.skew == 1.0f)
    {
        // The parameter's own mapping, so that its slider moves exactly as the host sees it.
        using Range = juce::NormalisableRange<float>;
        // The slider's range passes its own start and end to these callbacks, so each call works
        // on a copy of the parameter's range with those ends put in.
        auto withRange = [range] (double start, double end)
        {
            Range copy = range;
            copy.start = static_cast<float> (start);
            copy.end = static_cast<float> (end);
            return copy;
        };

        boundSlider.setNormalisableRange (juce::NormalisableRange<double> (
            range.start, range.end,
            [withRange] (double start, double end, double proportion)
            { return static_cast<double> (withRange (start, end).convertFrom0to1 (static_cast<float> (proportion))); },
            [withRange] (double start, double end, double value)
            { return static_cast<double> (withRange (start, end).convertTo0to1 (static_cast<float> (value))); },
            [withRange] (double start, double end, double value)
            { return static_cast<double> (withRange (start, end).snapToLegalValue (static_cast<float> (value))); }));
    }
    else
    {
        boundSlider.setRange (range.start, range.end, range.interval);
        boundSlider.setSkewFactor (range.skew, range.symmetricSkew);
    }

    // Slider values are in parameter units, so text is made by going from units to normalised to
    // the parameter's text, and parsed the other way.
    boundSlider.textFromValueFunction = [parameter] (double value)
    { return parameter->getText (parameter->convertTo0to1 (static_cast<float> (value)), 1024); };
    boundSlider.valueFromTextFunction = [parameter] (const juce::String& text)
    { return static_cast<double> (parameter->convertFrom0to1 (parameter->getValueForText (text))); };

    // A double-click, or a click with Alt held, returns the slider to the parameter's default
    // converted to units.
    boundSlider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                           juce::ModifierKeys::altModifier);

    boundSlider.setComponentID (id);

    if (boundSlider.getName().isEmpty())
        boundSlider.setName (parameter->getName (1024));

    if (boundSlider.getTooltip().isEmpty())
        boundSlider.setTooltip (parameter->getName (1024));

    // The raw value is already in units; there is no notification, so no setValue runs at
    // construction.
    boundSlider.setValue (parameters.getRawParameterValue (id)->load(), juce::dontSendNotification);
    boundSlider.updateText();

    boundSlider.addMouseListener (this, true);
    boundSlider.addListener (this);
}

SliderAttachment::~SliderAttachment()
{
    if (auto* s = slider.getComponent())
    {
        s->removeListener (this);
        s->removeMouseListener (this);
    }
}

void SliderAttachment::updateControl (const juce::String&, float value)
{
    // The synchronous notification reaches sliderValueChanged while updating is set, so setValue
    // drops it.
    if (auto* s = dynamic_cast<Slider*> (slider.getComponent()))
        s->setValue (value, juce::sendNotificationSync);
}

void SliderAttachment::sliderValueChanged (juce::Slider* changed)
{
    setValue (parameterID, false, static_cast<float> (changed->getValue()));
}

void SliderAttachment::mouseDown (const juce::MouseEvent& event)
{
    if (isHostReserved (event))
        return;

    // This only arms; the first value change that follows begins the gesture in setValue.
    editor.armGesture();
}

void SliderAttachment::mouseUp (const juce::MouseEvent& event)
{
    if (isHostReserved (event))
        return;

    editor.stopGestureTimer();
    editor.endPendingGestures();
}

void SliderAttachment::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // Outside a drag, and with no gesture open, a wheel turn starts a timed gesture that the
    // slider's own value change then begins.
    if (! juce::Component::isMouseButtonDownAnywhere() && ! editor.isGestureActive())
        editor.startWheelGesture();
}

//==============================================================================
ButtonAttachment::ButtonAttachment (AudioProcessorEditor& owner, const juce::String& id, juce::Button& boundButton)
    : ParameterAttachment (owner, juce::StringArray (id), boundButton)
    , parameterID (id)
    , button (&boundButton)
{
    auto* parameter = parameters.getParameter (id);
    jassert (parameter != nullptr);

    boundButton.setComponentID (id);

    if (parameter != nullptr)
    {
        if (boundButton.getName().isEmpty())
            boundButton.setName (parameter->getName (1024));

        if (boundButton.getTooltip().isEmpty())
            boundButton.setTooltip (parameter->getName (1024));

        boundButton.setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
    }

    boundButton.addListener (this);
}

ButtonAttachment::~ButtonAttachment()
{
    if (auto* b = button.getComponent())
        b->removeListener (this);
}

void ButtonAttachment::buttonClicked (juce::Button* clicked)
{
    // Nothing arms a gesture for a click, so unless one is already armed the host sees the change
    // without a gesture.
    setValue (parameterID, true, clicked->getToggleState() ? 1.0f : 0.0f);
}

void ButtonAttachment::updateControl (const juce::String& id, float value)
{
    // Values arrive in units; the toggle state follows the normalised value, so it switches at the
    // middle of any range.
    const float normalised = parameters.getParameterRange (id).convertTo0to1 (value);

    if (auto* b = button.getComponent())
        b->setToggleState (normalised > 0.5f, juce::sendNotification);
}

//==============================================================================
void ValueDragger::startDrag (float currentValue, const juce::MouseEvent& event)
{
    // When minimum equals maximum, the value is taken as a proportion already; otherwise, for a
    // range of 0 to 10, a current value of 5 starts at 0.5.
    startValue = value = minimum != maximum ? (currentValue - minimum) / (maximum - minimum) : currentValue;
    startPosition = lastPosition = event.getPosition().toFloat();
}

bool ValueDragger::wantsVelocityMode (const juce::ModifierKeys& modifiers) const
{
    const int wanted = velocityModifiers.getRawFlags();

    // Flags below zero, as from ModifierKeys (-1), mean Shift or Ctrl; zero never enables velocity
    // mode; other flags need any one of them to be held.
    if (wanted < 0)
        return modifiers.isShiftDown() || modifiers.isCtrlDown();

    return wanted != 0 && (modifiers.getRawFlags() & wanted) != 0;
}

float ValueDragger::mouseDrag (const juce::MouseEvent& event, bool curved, float scale)
{
    const bool velocity = ! curved && wantsVelocityMode (event.mods);
    const auto position = event.getPosition().toFloat();
    // Curved and velocity modes add up the movement since the last event; plain mode measures from
    // the press. Curved wins when both apply.
    const auto from = (curved || velocity) ? lastPosition : startPosition;

    float distance;

    // Direction 0 counts right, 1 counts down, and anything else counts right plus up: 10 px right
    // and 5 px up give 15.
    if (direction == 0)
        distance = position.x - from.x;
    else if (direction == 1)
        distance = position.y - from.y;
    else
        distance = (position.x - from.x) + (from.y - position.y);

    auto source = event.source;

    if (curved)
    {
        value = juce::jlimit (0.0f, 1.0f, value);
        // Gain is about 1 near 0, 0.42 at 0.18 and about 0.13 near 1, so the drag slows toward the
        // top; this mode ignores scale and inverted.
        const auto gain = static_cast<float> (1.0 - 0.87 / (1.0 + 0.5 * std::exp (-50.0 * (value - 0.18))));
        value += gain * distance / pixelsPerRange;

        if (source.isUnboundedMouseMovementEnabled())
            source.enableUnboundedMouseMovement (false, false);
    }
    else if (velocity)
    {
        const float maxSpeed = std::max (200.0f, pixelsPerRange);
        const float speed = std::min (std::abs (distance), maxSpeed);

        if (speed > 0.0f)
        {
            // Each event moves by at most 0.2: a speed of 1 px or less gives 0, and a proportion
            // of 0.5 gives 0.2 times (1 + sin 2π), which is 0.2.
            const float proportion = std::min (0.5f, std::max (speed - 1.0f, 0.0f) / maxSpeed);
            const float step = std::copysign (
                0.2f * (1.0f + std::sin (juce::MathConstants<float>::pi * (1.5f + proportion))), distance);
            value += inverted ? -step : step;
        }

        if (! source.isUnboundedMouseMovementEnabled())
            source.enableUnboundedMouseMovement (true, false);
    }
    else
    {
        // With pixelsPerRange at 300 and scale at 1, 30 px adds 0.1 to the start value;
        // pixelsPerRange must be positive here and in curved mode.
        const float delta = distance * scale / pixelsPerRange;
        value = inverted ? startValue - delta : startValue + delta;

        if (source.isUnboundedMouseMovementEnabled())
            source.enableUnboundedMouseMovement (false, false);
    }

    lastPosition = position;
    return minimum == maximum ? value : value * (maximum - minimum) + minimum;
}

} // namespace Tessark
