#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TarvoGallery
{

// Puts a component into a window of its own on the desktop and drives it through JUCE's real mouse
// input path (the window's peer, with the X pointer moved along), so hover, press and drag reach it
// exactly as a user's would, with times that the caller controls. Needs an X display.
class Stage
{
public:
    Stage (juce::Component& content, juce::LookAndFeel& lookAndFeel);
    ~Stage();

    // Positions are in the content's coordinates; times advance by the given milliseconds.
    void move (juce::Point<float> position, int afterMs = 1);
    void press (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                int afterMs = 1);
    void drag (juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
               int afterMs = 1);
    void release (juce::Point<float> position, juce::ModifierKeys mods = {}, int afterMs = 1);
    void wheel (juce::Point<float> position, float deltaY, int afterMs = 1);
    void leave();

    juce::Point<float> centre() const;
    juce::Image snapshot();

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods, int afterMs);

    struct Window : juce::Component
    {
    };

    // The X pointer is one for the whole display; test programs that run side by side under one
    // X server take turns with it.
    juce::InterProcessLock pointerLock{"TarvoStagePointer"};
    juce::InterProcessLock::ScopedLockType pointerTurn{pointerLock};

    juce::Component& content;
    Window window;
    juce::int64 time;

    JUCE_DECLARE_NON_COPYABLE (Stage)
};

// Where the pointer is while a control is photographed.
enum class Pointer
{
    away,
    over,
    pressed
};

// A picture of the control on a stage of its own, drawn by the look-and-feel, with the pointer away,
// over its centre or pressed there (and released once the picture is taken).
juce::Image shoot (juce::Component&, juce::LookAndFeel&, Pointer);

} // namespace TarvoGallery
