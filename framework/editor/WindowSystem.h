#pragma once

namespace Tessark
{

// Whether JUCE holds a connection to a window system. Without one (no X server to reach, as in a
// validator or render job with no DISPLAY) components still build and lay out, and get a peer with
// no window behind it, but an OpenGL context must never be attached: it would ask GLX for a pixel
// format on a null display.
bool hasWindowSystem();

} // namespace Tessark
