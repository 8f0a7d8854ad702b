/*
 * Implements a value label. When its parent is a Slider, it forwards presses, drags, releases and
 * wheel moves to that slider, and opens its editor only on a plain release without a drag.
 * parentHierarchyChanged keeps parentSlider pointed at the current parent, so forwarding begins
 * once the label sits in a slider. During an edit the earlier text is kept and restored if the
 * editor is left empty. The slider is repainted when its text box overlaps its drawing area.
 */
#include "framework/widgets/Label.h"

#include "framework/widgets/Slider.h"
#include "framework/widgets/Widgets.h"

namespace Tessark
{

Label::Label()
    : juce::Label ({}, {})
{
    // This runs before setEditable, so the cursor it sets is the non-editable one until mouseEnter
    // recomputes it.
    enablementChanged();
    // Editing starts on a single click, and the typed text is kept when focus leaves.
    setEditable (true, false, false);
    setRepaintsOnMouseActivity (true);
    setMouseClickGrabsKeyboardFocus (true);
}

void Label::enablementChanged()
{
    juce::Label::enablementChanged(); // the disabled look needs a repaint

    const bool enabled = isEnabled();
    // A disabled label stops intercepting clicks for itself and its children.
    setInterceptsMouseClicks (enabled, enabled);
    setMouseCursor (enabled && isEditable() ? juce::MouseCursor::IBeamCursor
                                            : juce::MouseCursor::NormalCursor);
}

void Label::mouseEnter (const juce::MouseEvent&)
{
    // Editability may have changed since the last enablement change; the cursor should follow it.
    enablementChanged();
}

void Label::parentHierarchyChanged()
{
    juce::Label::parentHierarchyChanged();
    // The cast gives null when the parent is not a Slider, which turns the forwarding off.
    parentSlider = dynamic_cast<Slider*> (getParentComponent());
}

void Label::mouseDown (const juce::MouseEvent& e)
{
    // A standalone label does nothing on press; its editor opens in mouseUp.
    if (parentSlider == nullptr)
        return;

    if (Widgets::isHostModifierClick (e))
    {
        unfocusAllComponents();
        return;
    }

    parentSlider->mouseDown (e.getEventRelativeTo (parentSlider));
}

void Label::mouseDrag (const juce::MouseEvent& e)
{
    if (parentSlider == nullptr)
        return;

    if (Widgets::isHostModifierClick (e))
    {
        unfocusAllComponents();
        return;
    }

    if (!parentSlider->isEnabled())
        return;

    // The pointing-hand cursor stays until the next enablementChanged, for example on mouseEnter,
    // sets the cursor again.
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    parentSlider->mouseDrag (e.getEventRelativeTo (parentSlider));
}

void Label::mouseUp (const juce::MouseEvent& e)
{
    if (parentSlider != nullptr)
    {
        if (Widgets::isHostModifierClick (e))
        {
            unfocusAllComponents();
            return;
        }

        // After a drag, focus is dropped before the slider sees the release.
        if (e.mouseWasDraggedSinceMouseDown())
            unfocusAllComponents();

        parentSlider->mouseUp (e.getEventRelativeTo (parentSlider));
    }

    if (!isEditable())
        return;

    // A drag or an Alt release does not open the editor.
    if (e.mouseWasDraggedSinceMouseDown() || e.mods.isAltDown())
    {
        if (hasKeyboardFocus (false))
            unfocusAllComponents();

        return;
    }

    showEditor();

    // A right-button release opens the editor's own context menu.
    if (e.mods.isRightButtonDown())
        if (auto* editor = getCurrentTextEditor())
            editor->mouseDown (e.getEventRelativeTo (editor));
}

void Label::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (parentSlider != nullptr)
        parentSlider->mouseWheelMove (e.getEventRelativeTo (parentSlider), wheel);
    else
        juce::Label::mouseWheelMove (e, wheel);
}

void Label::repaintSliderIfBoxOverlaps()
{
    const auto layout = parentSlider->getLookAndFeel().getSliderLayout (*parentSlider);
    const auto& box = layout.textBoxBounds;
    const auto& area = layout.sliderBounds;

    // A repaint happens only when both areas are non-empty and actually overlap.
    if (!box.isEmpty() && !area.isEmpty() && box.intersects (area))
        parentSlider->repaint();
}

void Label::editorShown (juce::TextEditor* editor)
{
    // Saved so that an edit left empty can put this text back.
    textBeforeEdit = getText();

    if (parentSlider != nullptr)
        repaintSliderIfBoxOverlaps();

    juce::Label::editorShown (editor);
}

void Label::editorAboutToBeHidden (juce::TextEditor* editor)
{
    if (parentSlider != nullptr)
    {
        if (editor != nullptr && editor->getText().isEmpty())
        {
            setText (textBeforeEdit, juce::dontSendNotification);
            // JUCE copies the editor's text into the label once this returns; give it the old text
            // too, or the emptied editor would still blank the label.
            editor->setText (textBeforeEdit, false);
        }

        repaintSliderIfBoxOverlaps();
        // Leaving the editor inside a slider also drops keyboard focus.
        unfocusAllComponents();
    }

    juce::Label::editorAboutToBeHidden (editor);
}

} // namespace Tessark
