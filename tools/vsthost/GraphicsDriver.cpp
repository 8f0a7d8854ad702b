/*
 * Two set-up steps, each guarded by a function-local static so that it runs at most once per
 * process: one pins a software OpenGL driver in memory under AddressSanitizer, the other creates
 * window-manager atoms on a display connection that is deliberately never closed.
 */
#include "GraphicsDriver.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <initializer_list>

namespace TarvoHost
{

void keepGraphicsDriverResident()
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool done = []
    {
        // Tries the bare name first and then a fixed path, stopping at the first that loads.
        // RTLD_NODELETE keeps the library mapped even after its last dlclose.
        for (const char* driver : { "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
            if (dlopen (driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr)
                break;
        return true;
    }();
    (void) done;
#endif
}

void makeWindowManagerAtoms()
{
    static const bool made = []
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                     "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
                XInternAtom (display, name, False);

            XSync (display, False);
            return true;
        }

        // Without a display the static records false, so later calls do not retry.
        return false;
    }();
    (void) made;
}

} // namespace TarvoHost
