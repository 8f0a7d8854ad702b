#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark::Widgets
{
// Ctrl + Alt + left button is reserved for the host (it highlights the control's parameter), so no
// control of ours acts on a mouse event with exactly these flags.
inline bool isHostModifierClick (const juce::MouseEvent& e) noexcept
{
    constexpr int hostClickFlags = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier |
                                   juce::ModifierKeys::altModifier;
    return e.mods.getRawFlags() == hostClickFlags;
}

// An enabled control takes clicks and shows the pointing hand; a disabled one lets clicks through.
inline void applyEnablement (juce::Component& c, juce::MouseCursor enabledCursor)
{
    const bool enabled = c.isEnabled();
    c.setInterceptsMouseClicks (enabled, enabled);
    c.setMouseCursor (enabled ? enabledCursor : juce::MouseCursor::NormalCursor);
}

inline bool hasFocusWithin (const juce::Component& c)
{
    return c.hasKeyboardFocus (true);
}
} // namespace Tessark::Widgets
