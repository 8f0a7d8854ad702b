// The gallery draws the bus plug-in's controls, so it links the framework as the bus plug-in would.
#include "framework/BuildInfo.h"

namespace Tessark::BuildInfo
{
extern const char pluginName[] = "Tarvo Bus";
extern const int versionCode = 0x10000;
extern const char versionString[] = "1.0.0";
extern const char buildTime[] = "2024-03-01T09:30:00Z";
} // namespace Tessark::BuildInfo
