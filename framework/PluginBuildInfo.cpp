// Compiled into each plug-in target, where JUCE's plug-in macros describe that plug-in.
#include "framework/BuildInfo.h"

namespace Tessark::BuildInfo
{
extern const char pluginName[] = JucePlugin_Name;
extern const int versionCode = JucePlugin_VersionCode;
extern const char versionString[] = JucePlugin_VersionString;
} // namespace Tessark::BuildInfo
