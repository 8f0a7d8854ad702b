#pragma once

#include "framework/editor/AudioProcessorEditor.h"
#include "framework/widgets/IconButton.h"

#include <juce_opengl/juce_opengl.h>

#include <optional>

namespace Tessark
{

// The editor the host sees: a 40-pixel top bar (mark, plug-in name, momentary-bypass and settings
// buttons) above the plug-in's panel, which it owns and scales as a whole. It keeps the size within
// the display and the panel's aspect ratio, remembers it in the state, offers the settings menu, and
// renders the panel's render views through the panel's OpenGL context.
class TopLevelEditor : public juce::AudioProcessorEditor, public juce::OpenGLRenderer
{
public:
    static constexpr int barHeight = 40;

    // Menu item ids.
    enum MenuItem
    {
        smallerItem = 1,
        largerItem,
        fitToScreenItem,
        resetItem,
        documentationItem,
        versionItem,
        builtItem,
        copyToClipboardItem,
        firstThemeItem
    };

    TopLevelEditor (Tessark::AudioProcessorEditor* panel, bool bigLogo);
    ~TopLevelEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void setControlHighlight (ParameterControlHighlightInfo) override;
    int getControlParameterIndex (juce::Component&) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;
    void hostMIDIControllerIsAvailable (bool controllerIsAvailable) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void displaySettings();
    void updateConstraints();
    void resizeEditor (float step);

    // The settings menu as it would be shown now.
    juce::PopupMenu createSettingsMenu();
    void handleMenuResult (int result);

    Tessark::AudioProcessorEditor* getPanel() const noexcept { return innerEditor.get(); }
    IconButton& getMomentaryBypassButton() noexcept { return momentaryBypassButton; }
    IconButton& getSettingsButton() noexcept { return settingsButton; }
    bool isMenuOpen() const noexcept { return menuOpen; }
    float getScale() const noexcept { return static_cast<float> (getWidth()) / baseWidth; }

    // "Version v1.0.0 - <build date>", as "Copy To Clipboard" puts it.
    static juce::String getVersionText();
    // When the plug-in was linked, in local time to the minute, as "Built" shows it.
    static juce::String getBuildDateText();

    // Milliseconds to wait before drawing a frame that starts at `now`, given when the previous one
    // started: frames start at least 16 ms apart, and a clock that went backwards never makes the
    // wait longer than 16 ms.
    static int framePacingDelay (juce::int64 now, juce::int64 previous) noexcept;

private:
    // The render thread swaps its buffers over the X connection that JUCE's message loop reads, and
    // a swap can take input events off the socket into Xlib's queue. The loop waits on the socket
    // and leaves them there until more input arrives, so a click could wait for seconds; this
    // drains the queue on the message thread as well.
    struct InputPump : juce::Timer
    {
        void timerCallback() override;
    };

    static void setFocusOrder (juce::Component& component);
    // The user area of the display that holds the frame; none when no display is known.
    std::optional<juce::Rectangle<int>> findDisplayArea() const;
    void momentaryBypassClicked();

    std::unique_ptr<Tessark::AudioProcessorEditor> innerEditor;
    juce::ComponentBoundsConstrainer constrainer;
    float baseWidth = 0.0f, baseHeight = 0.0f;
    bool canGrow = true, canShrink = true, isResized = false;
    std::unique_ptr<juce::Drawable> logo;
    IconButton momentaryBypassButton, settingsButton;
    bool menuOpen = false;
    juce::int64 lastRenderTime = 0; // render thread only
    const bool bigLogo;
    InputPump inputPump;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopLevelEditor)
};

} // namespace Tessark
