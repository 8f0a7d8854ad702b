# Run by each plug-in's link step (cmake -P): writes and compiles the definition of
# Tessark::BuildInfo::buildTime, the moment the plug-in was linked. Compiled here, outside the
# compiler cache and outside the build graph, so that the time is that of this link, and nothing
# else is ever rebuilt for it.
#
#   cmake -DSOURCE=<.cpp to write> -DOBJECT=<.o to write> -DCOMPILER=<C++ compiler>
#         -DINCLUDE=<project root> -P BuildTime.cmake

# SOURCE_DATE_EPOCH, when set, stands in for now (reproducible builds).
string(TIMESTAMP now "%Y-%m-%dT%H:%M:%SZ" UTC)

file(WRITE "${SOURCE}" "// Written at link time by cmake/BuildTime.cmake.
#include \"framework/BuildInfo.h\"

namespace Tessark::BuildInfo
{
extern const char buildTime[] = \"${now}\";
} // namespace Tessark::BuildInfo
")

execute_process(
    COMMAND "${COMPILER}" -std=c++17 -fPIC -I "${INCLUDE}" -c "${SOURCE}" -o "${OBJECT}"
    RESULT_VARIABLE failed)

if(failed)
    message(FATAL_ERROR "cannot compile the build time in ${SOURCE}")
endif()
