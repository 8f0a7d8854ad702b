#include "GraphicsDriver.h"

#include <dlfcn.h>

#include <initializer_list>

namespace TarvoHost
{

void keepGraphicsDriverResident()
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool done = []
    {
        for (const char* driver : { "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
            if (dlopen (driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr)
                break;
        return true;
    }();
    (void) done;
#endif
}

} // namespace TarvoHost
