#pragma once

#include "framework/widgets/Button.h"
#include "framework/resources/Resources.h"

namespace Tessark
{

// A button that paints the outline of an SVG icon in a colour chosen by its state. The icon colours
// count only when set on the button itself; the look-and-feel is never asked for them.
class IconButton : public Button
{
public:
    enum ColourIds
    {
        iconColourId = 0xa200000,
        iconOverColourId = 0xa200001,
        iconDownColourId = 0xa200002,
        iconDisabledColourId = 0xa200003,
        iconOnColourId = 0xa200004,
        iconOnOverColourId = 0xa200005,
        iconOnDownColourId = 0xa200006,
        iconOnDisabledColourId = 0xa200007
    };

    IconButton() = default;

    // Bytes that make no drawable leave the icon empty.
    void setIcon (ResourceRecord record);
    const juce::Path& getIcon() const noexcept { return icon; }

    // The state's colour before the hover brightening or the disabled dimming.
    juce::Colour getIconColour() const;

protected:
    void paintButton (juce::Graphics&, bool, bool) override;

private:
    juce::Path icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};

} // namespace Tessark
