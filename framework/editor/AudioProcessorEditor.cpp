/*
 * Editor base that keeps one tooltip window for all its instances, counted under a spin lock. It
 * also brokers host change gestures for the attachments: a press arms, the first change of each
 * parameter begins that parameter's gesture, and a release or the wheel timer ends every open one.
 * Host highlight requests are stored as a colour on each attached control and drawn as outlines
 * over the children.
 */
#include "framework/editor/AudioProcessorEditor.h"

#include "framework/editor/ParameterAttachment.h"
#include "framework/editor/RenderView.h"

namespace Tessark
{

namespace
{
constexpr int tooltipDelayMs = 700;
// The timer starts only when no gesture is open, so a wheel burst's gestures end this long after
// its first notch, not its last.
constexpr int wheelGestureMs = 750;
} // namespace

std::unique_ptr<juce::TooltipWindow> AudioProcessorEditor::sharedTooltipWindow;
int AudioProcessorEditor::sharedTooltipCount = 0;
juce::SpinLock AudioProcessorEditor::sharedTooltipLock;

AudioProcessorEditor::AudioProcessorEditor (AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
    , audioProcessor (processor)
{
    {
        const juce::SpinLock::ScopedLockType lock (sharedTooltipLock);

        // The first editor creates the window; later ones reuse it.
        if (++sharedTooltipCount == 1)
            sharedTooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);

        tooltipWindow = sharedTooltipWindow.get();
    }

    setResizable (true, false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (true);
    setOpaque (true);

    // Room for one pending gesture per parameter, so a drag across many parameters does not grow
    // the array.
    pendingGestures.ensureStorageAllocated (processor.getParameters().size());
}

AudioProcessorEditor::~AudioProcessorEditor()
{
    // An editor closed during a drag still ends the host's gestures.
    for (auto* parameter : pendingGestures)
        parameter->endChangeGesture();

    pendingGestures.clear();
    gestureTimer.stopTimer();

    {
        const juce::SpinLock::ScopedLockType lock (sharedTooltipLock);

        // Post-decrement: the editor that brings the count from 1 to 0 destroys the window.
        if (sharedTooltipCount-- == 1)
            sharedTooltipWindow.reset();

        tooltipWindow = nullptr;
    }

    attachments.clear (true); // last first
    // Render views are only referenced, not owned.
    renderViews.clear();
}

ParameterAttachment* AudioProcessorEditor::addAttachment (ParameterAttachment* attachment)
{
    return attachments.add (attachment);
}

void AudioProcessorEditor::addRenderView (RenderView* view)
{
    renderViews.addIfNotAlreadyThere (view);
}

void AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

juce::Array<std::pair<juce::Component*, juce::Colour>> AudioProcessorEditor::getHighlightedControls() const
{
    juce::Array<std::pair<juce::Component*, juce::Colour>> highlighted;

    // Only a colour set on the control itself counts, not one it would inherit from a parent.
    for (auto* attachment : attachments)
        if (auto* control = attachment->getControl())
            if (control->isColourSpecified (controlHighlightColourId))
                highlighted.add ({ control, control->findColour (controlHighlightColourId) });

    return highlighted;
}

void AudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    for (const auto& [control, colour] : getHighlightedControls())
    {
        // Each colour the host suggests is drawn as a translucent palette colour; the outline is
        // the control's bounds mapped into editor coordinates.
        if (colour == juce::Colour (0xffff0000))
            g.setColour (juce::Colours::red.withAlpha (0.35f));
        else if (colour == juce::Colour (0xff008000))
            g.setColour (juce::Colours::green.withAlpha (0.65f));
        else if (colour == juce::Colour (0xffffff00))
            g.setColour (juce::Colours::yellow.withAlpha (0.35f));
        else if (colour == juce::Colour (0xff0000ff))
            g.setColour (juce::Colours::deepskyblue.withAlpha (0.5f));

        g.drawRect (getLocalArea (control->getParentComponent(), control->getBounds()), 1);
    }
}

void AudioProcessorEditor::setControlHighlight (ParameterControlHighlightInfo info)
{
    juce::String parameterID;

    // The host names a parameter by index; an index that no parameter with an ID carries leaves
    // every highlight as it was.
    for (auto* parameter : audioProcessor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withID->getParameterIndex() == info.parameterIndex)
            {
                parameterID = withID->getParameterID();
                break;
            }

    if (parameterID.isEmpty())
        return;

    juce::Array<juce::Component*> controls;

    // Each control is touched once, even when several attachments share it.
    for (auto* attachment : attachments)
        if (attachment->getParameterIDs().contains (parameterID))
            if (auto* control = attachment->getControl())
                controls.addIfNotAlreadyThere (control);

    for (auto* control : controls)
    {
        if (info.isHighlighted)
            control->setColour (controlHighlightColourId, info.suggestedColour);
        else
            control->removeColour (controlHighlightColourId);
    }

    repaint();
}

int AudioProcessorEditor::getControlParameterIndex (juce::Component& control)
{
    const auto id = control.getComponentID();

    // Attachments set a control's ID to its parameter ID; a control with no ID, or with an unknown
    // one, maps to -1.
    if (id.isEmpty())
        return -1;

    if (auto* parameter = audioProcessor.getParameterTree().getParameter (id))
        return parameter->getParameterIndex();

    return -1;
}

void AudioProcessorEditor::armGesture()
{
    // Gestures that a wheel burst already began stay open and end with this press's release,
    // because their timer is stopped here.
    stopGestureTimer();
    gestureActive = true;
}

void AudioProcessorEditor::beginGestureIfArmed (juce::AudioProcessorParameter& parameter)
{
    // At most one gesture per parameter is open until endPendingGestures runs.
    if (gestureActive && ! pendingGestures.contains (&parameter))
    {
        parameter.beginChangeGesture();
        pendingGestures.add (&parameter);
    }
}

void AudioProcessorEditor::endPendingGestures()
{
    for (auto* parameter : pendingGestures)
        parameter->endChangeGesture();

    // clearQuick keeps the storage reserved in the constructor.
    pendingGestures.clearQuick();
    gestureActive = false;
}

void AudioProcessorEditor::startWheelGesture()
{
    gestureTimer.startTimer (wheelGestureMs);
    gestureActive = true;
}

void AudioProcessorEditor::stopGestureTimer()
{
    if (gestureTimer.isTimerRunning())
        gestureTimer.stopTimer();
}

void AudioProcessorEditor::GestureTimer::timerCallback()
{
    stopTimer();
    owner.endPendingGestures();
}

int AudioProcessorEditor::getSharedTooltipCount()
{
    const juce::SpinLock::ScopedLockType lock (sharedTooltipLock);
    return sharedTooltipCount;
}

juce::TooltipWindow* AudioProcessorEditor::getSharedTooltipWindow()
{
    const juce::SpinLock::ScopedLockType lock (sharedTooltipLock);
    return sharedTooltipWindow.get();
}

} // namespace Tessark
