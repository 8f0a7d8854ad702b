// JUCE declares its X11 window system only for translation units that ask for the X headers, which
// bring Xlib's macros along; this one holds nothing else.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "framework/editor/WindowSystem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tessark
{

bool hasWindowSystem()
{
   #if JUCE_LINUX || JUCE_BSD
    // False when the X library could not be loaded or no display could be opened.
    return juce::XWindowSystem::getInstance()->isX11Available();
   #else
    return true;
   #endif
}

} // namespace Tessark
