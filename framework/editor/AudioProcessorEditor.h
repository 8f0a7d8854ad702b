#pragma once

#include "framework/processor/AudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

namespace Tessark
{

class ParameterAttachment;
class RenderView;

// Base of both plug-ins' panels: the processor, the OpenGL context the frame paints through, the
// render views and attachments, the bookkeeping of host change gestures, one tooltip window shared
// by every editor of the process, and the host's control highlighting.
class AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    enum ColourIds
    {
        controlHighlightColourId = 0xffffff4
    };

    explicit AudioProcessorEditor (AudioProcessor& processor);
    ~AudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void setControlHighlight (ParameterControlHighlightInfo) override;
    int getControlParameterIndex (juce::Component&) override;

    AudioProcessor& getProcessor() noexcept { return audioProcessor; }
    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }
    const juce::Array<RenderView*>& getRenderViews() const noexcept { return renderViews; }
    const juce::OwnedArray<ParameterAttachment>& getAttachments() const noexcept { return attachments; }

    // Takes ownership.
    ParameterAttachment* addAttachment (ParameterAttachment* attachment);
    void addRenderView (RenderView* view);

    // Gesture bookkeeping, shared by the attachments.
    bool isGestureActive() const noexcept { return gestureActive; }
    void armGesture();
    void beginGestureIfArmed (juce::AudioProcessorParameter& parameter);
    void endPendingGestures();
    void startWheelGesture();
    void stopGestureTimer();
    int numPendingGestures() const noexcept { return pendingGestures.size(); }

    // Editors currently sharing the tooltip window (for tests).
    static int getSharedTooltipCount();
    static juce::TooltipWindow* getSharedTooltipWindow();

protected:
    // The controls that the host highlights, each with the colour it asked for, in attachment order.
    juce::Array<std::pair<juce::Component*, juce::Colour>> getHighlightedControls() const;

    AudioProcessor& audioProcessor;
    juce::OpenGLContext openGLContext;
    juce::Array<RenderView*> renderViews;
    juce::OwnedArray<ParameterAttachment> attachments;

private:
    struct GestureTimer : juce::Timer
    {
        explicit GestureTimer (AudioProcessorEditor& editor) : owner (editor) {}
        void timerCallback() override;
        AudioProcessorEditor& owner;
    };

    juce::TooltipWindow* tooltipWindow = nullptr;
    bool gestureActive = false;
    GestureTimer gestureTimer { *this };
    juce::Array<juce::AudioProcessorParameter*> pendingGestures;

    static std::unique_ptr<juce::TooltipWindow> sharedTooltipWindow;
    static int sharedTooltipCount;
    static juce::SpinLock sharedTooltipLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorEditor)
};

} // namespace Tessark
