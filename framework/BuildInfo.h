#pragma once

// The identity of the plug-in that this copy of the framework is linked into. Each deliverable
// (and each test program) defines these once, so the framework itself is compiled only once.
namespace Tessark::BuildInfo
{
extern const char pluginName[];    // "Tarvo Bus"
extern const int versionCode;      // 0x10000
extern const char versionString[]; // "1.0.0"
} // namespace Tessark::BuildInfo
