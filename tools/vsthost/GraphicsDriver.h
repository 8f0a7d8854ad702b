#pragma once

namespace TarvoHost
{

// Under AddressSanitizer: keeps Mesa's software OpenGL driver loaded for the life of the process.
// It leaks a little on every context it creates and is unloaded with the last display, after which
// LeakSanitizer can no longer name it and no suppression can match. Does nothing in other builds.
void keepGraphicsDriverResident();

} // namespace TarvoHost
