#pragma once

// The identity of the plug-in that this copy of the framework is linked into. Each deliverable
// (and each test program) defines these once, so the framework itself is compiled only once; a
// plug-in's build time is written by its link step (cmake/BuildTime.cmake).
namespace Tessark::BuildInfo
{
extern const char pluginName[];    // "Tarvo Bus"
extern const int versionCode;      // 0x10000
extern const char versionString[]; // "1.0.0"
extern const char buildTime[];     // "2024-05-01T12:34:56Z": when the plug-in was linked, in UTC
} // namespace Tessark::BuildInfo
