# JUCE's VST 2 wrapper includes pluginterfaces/vst2.x/{aeffect,aeffectx}.h; Debian's fst-dev
# provides the same interface as pluginterfaces/fst. Build a tiny include directory of the name
# JUCE expects. configure_file only rewrites a file whose content changed, so re-running CMake does
# not touch the headers and does not rebuild anything.

find_path(FST_INCLUDE_DIR pluginterfaces/fst/fst.h REQUIRED)

set(TARVO_VST2_DIR "${CMAKE_BINARY_DIR}/vst2-interface")
set(_vst2_out "${TARVO_VST2_DIR}/pluginterfaces/vst2.x")
set(_vst2_tmp "${CMAKE_BINARY_DIR}/vst2-interface-staging")

file(READ "${FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h" _fst)
# The #warning lines only say that fst's authors want to document a name; they drown the build log.
string(REGEX REPLACE "#if defined\\(__GNUC__\\) \\|\\| defined\\(__clang__\\)\n# warning[^\n]*\n#endif\n" "" _fst "${_fst}")
# fst declares a flexible array here; JUCE's hosting code assumes eight entries (same layout).
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];" _fst "${_fst}")
string(REPLACE "#ifndef FST_fst_h_\n#define FST_fst_h_\n"
               "#ifndef FST_fst_h_\n#define FST_fst_h_\n#ifndef FST_DONT_DEPRECATE_UNKNOWN\n#define FST_DONT_DEPRECATE_UNKNOWN 1\n#endif\n"
               _fst "${_fst}")
file(WRITE "${_vst2_tmp}/fst.h" "${_fst}")
configure_file("${_vst2_tmp}/fst.h" "${_vst2_out}/fst.h" COPYONLY)
configure_file("${FST_INCLUDE_DIR}/pluginterfaces/fst/aeffect.h" "${_vst2_out}/aeffect.h" COPYONLY)
configure_file("${FST_INCLUDE_DIR}/pluginterfaces/fst/aeffectx.h" "${_vst2_out}/aeffectx.h" COPYONLY)

juce_set_vst2_sdk_path("${TARVO_VST2_DIR}")

# The same headers describe the ABI for our own host.
add_library(tarvo_vst2_interface INTERFACE)
target_include_directories(tarvo_vst2_interface INTERFACE "${TARVO_VST2_DIR}")
target_compile_definitions(tarvo_vst2_interface INTERFACE FST_DONT_DEPRECATE_UNKNOWN=1)
