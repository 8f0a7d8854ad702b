#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The vocal plug-in's needle meter of its output level: a fixed -24 .. 0 dB scale without dB
// markers, with the logo on its cream face. The face is drawn once, at the size of the first paint;
// each repaint draws it and the needle layers over it.
class VUMeter : public juce::Component
{
public:
    VUMeter();
    ~VUMeter() override;

    // A linear gain; repaints only when the needle moves.
    void setLevel (float gain);
    // The needle back to the start of the scale.
    void reset();

    float getNeedlePosition() const noexcept { return needlePosition; }
    const juce::Image& getFaceImage() const noexcept { return faceImage; }

    void paint (juce::Graphics&) override;

    // Replaces the cached face with one drawn at the current size.
    void drawFace();

private:
    juce::NormalisableRange<float> range{-24.0f, 0.0f};
    float yellowFrom = -12.0f; // dB
    float redFrom = -8.0f;     // dB
    float needlePosition = 0.0f;
    juce::Image faceImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeter)
};
