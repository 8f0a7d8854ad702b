#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The input section's needle meter of how hard the saturator works (0..1). Its face is rendered once
// into an image, again only when the meter is enabled or disabled; each paint draws the needle, its
// glow and the glass over that image.
class DriveMeter : public juce::Component
{
public:
    DriveMeter();

    // Clamped to 0..1; repaints only when the needle moves.
    void setValue (float newValue);
    void reset();
    float getValue() const noexcept { return value; }

    // Whether the face is cached (for tests).
    bool hasFace() const noexcept { return face.isValid(); }

    void paint (juce::Graphics&) override;
    void enablementChanged() override;

private:
    void renderFace();

    float minimum = 0.0f;
    float maximum = 1.0f;
    float value = 0.0f;
    juce::Image face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveMeter)
};
