#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

// JUCE's combo box with an optional icon that the look-and-feels draw in place of the text.
class ComboBox : public juce::ComboBox
{
public:
    ComboBox() = default;

    void setComboIcon (std::unique_ptr<juce::Drawable> newIcon)
    {
        comboIcon = std::move (newIcon);
        repaint();
    }

    const juce::Drawable* getComboIcon() const noexcept { return comboIcon.get(); }

    // Left indent of the text; only the vocal look-and-feel reads it.
    int textIndent = 0;

private:
    std::unique_ptr<juce::Drawable> comboIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox)
};

} // namespace Tessark
