#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

class Slider;

// A value text box. Inside a slider (as its text box) it hands its mouse gestures to the slider, so
// dragging the value text moves the slider.
class Label : public juce::Label
{
public:
    Label();

    Slider* getParentSlider() const noexcept { return parentSlider; }
    const juce::String& getTextBeforeEdit() const noexcept { return textBeforeEdit; }

    // Read by the label attachment's drag: a multiplier of the linear drag distance, and whether the
    // drag follows the value-dependent curve.
    float dragSpeed = 1.0f;
    bool curvedDrag = false;

    void enablementChanged() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

protected:
    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;

private:
    bool isEditable() const noexcept { return isEditableOnSingleClick() || isEditableOnDoubleClick(); }
    void repaintSliderIfBoxOverlaps();

    juce::String textBeforeEdit;
    Slider* parentSlider = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label)
};

} // namespace Tessark
