#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tessark
{

// The typefaces that every text of both plug-ins is drawn with. Only Metropolis Regular, Medium and
// Semi Bold and Manrope Regular are drawn with; the rest are kept so the table stays complete.
namespace Fonts
{
enum Face
{
    metropolisThin,
    metropolisThinItalic,
    metropolisExtraLight,
    metropolisExtraLightItalic,
    metropolisLight,
    metropolisLightItalic,
    metropolisRegular,
    metropolisRegularItalic,
    metropolisMedium,
    metropolisMediumItalic,
    metropolisSemiBold,
    metropolisSemiBoldItalic,
    metropolisBold,
    metropolisBoldItalic,
    metropolisExtraBold,
    metropolisExtraBoldItalic,
    metropolisBlack,
    metropolisBlackItalic,
    manropeRegular,
    numFaces
};

// Parses all typefaces from the embedded data; the processor base calls it on construction so that
// no font work is left for the first paint.
void load();

const juce::Font& get (Face face);

inline juce::Font get (Face face, float height) { return get (face).withHeight (height); }
} // namespace Fonts

namespace Palette
{
inline const juce::Colour hoverOverlay { 0x26ffffffu };
inline const juce::Colour shadowOverlay { 0x26000000u };
inline const juce::Colour bezelLight { 0x25ffffffu };
inline const juce::Colour bezelDark { 0x75000000u };
inline const juce::Colour shadeLight { 0x25ffffffu };
inline const juce::Colour shadeDark { 0x40000000u };
inline const juce::Colour lightGrey { 0xffdededeu };
inline const juce::Colour darkGrey { 0xff323133u };
inline const juce::Colour nearBlack { 0xff171618u };
inline const juce::Colour grey { 0xff888888u };
inline const juce::Colour red { 0xffba0707u };
inline const juce::Colour green { 0xff78a518u };
inline const juce::Colour khaki { 0xff9a9a78u };
inline const juce::Colour cream { 0xffccccb2u };
inline const juce::Colour lightRed { 0xffe04141u };
inline const juce::Colour lightGreen { 0xff73b46eu };
} // namespace Palette

namespace Themes
{
inline const juce::StringRef modern { "Modern" };
inline const juce::StringRef vintage { "Vintage" };
} // namespace Themes

namespace Ids
{
// The type of the plug-in's state tree: its name without blanks, e.g. TarvoBus.
extern const juce::Identifier stateType;
extern const juce::Identifier pluginSize;
extern const juce::Identifier pluginTheme;
} // namespace Ids

// An embedded file as handed to the widgets: first byte and size.
struct ResourceRecord
{
    const char* data = nullptr;
    int size = 0;
};

// Embedded PNG images, each decoded on its first request and shared by every instance until JUCE
// shuts down with the last one. Use this rather than juce::ImageCache: the cache keeps a timer
// running, and at the last close JUCE destroys it from the host's thread after its message thread
// has gone.
namespace Images
{
juce::Image get (const ResourceRecord& record);
} // namespace Images

namespace EmbeddedResources
{
// In both plug-ins.
ResourceRecord settingsIcon();
ResourceRecord momentaryBypassIcon();
ResourceRecord productMarkStroked();
ResourceRecord vuMeterLogo();
ResourceRecord makerLogo();
} // namespace EmbeddedResources

} // namespace Tessark
