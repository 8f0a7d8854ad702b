// Test and benchmark programs of the vocal modules link the framework as the vocal plug-in does.
#include "framework/BuildInfo.h"

namespace Tessark::BuildInfo
{
extern const char pluginName[] = "Tarvo Zolvanic";
extern const int versionCode = 0x10001;
extern const char versionString[] = "1.0.1";
extern const char buildTime[] = "2024-03-01T09:30:00Z";
} // namespace Tessark::BuildInfo
