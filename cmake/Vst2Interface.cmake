# JUCE's VST 2 wrapper includes pluginterfaces/vst2.x/{aeffect,aeffectx}.h; Debian's fst-dev
# provides the same interface as pluginterfaces/fst. Build a tiny include directory of the name
# JUCE expects. configure_file only rewrites a file whose content changed, so re-running CMake does
# not touch the headers and does not rebuild anything.

find_path(FST_INCLUDE_DIR pluginterfaces/fst/fst.h REQUIRED)

set(TARVO_VST2_DIR "${CMAKE_BINARY_DIR}/vst2-interface")
set(_vst2_out "${TARVO_VST2_DIR}/pluginterfaces/vst2.x")
set(_vst2_tmp "${CMAKE_BINARY_DIR}/vst2-interface-staging")

file(READ "${FST_INCLUDE_DIR}/pluginterfaces/fst/fst.h" _fst)

# fst numbers the effect opcodes it has no number for as 100000 plus their line in its own header.
# A host built on that header sends those numbers; the tests check that they reach nothing here.
set(TARVO_FST_PLACEHOLDER_OPCODES)
string(REGEX MATCHALL "\n *FST_EFFECT_OPCODE_UNKNOWN\\([A-Za-z0-9]+\\)" _unknown "${_fst}")
foreach(_use IN LISTS _unknown)
    # The match begins with the newline that ends the line before the opcode's own.
    string(FIND "${_fst}" "${_use}" _at)
    string(SUBSTRING "${_fst}" 0 ${_at} _before)
    string(REGEX MATCHALL "\n" _newlines "${_before}")
    list(LENGTH _newlines _lines_before)
    math(EXPR _placeholder "100000 + ${_lines_before} + 2")
    list(APPEND TARVO_FST_PLACEHOLDER_OPCODES ${_placeholder})
endforeach()

# The #warning lines only say that fst's authors want to document a name; they drown the build log.
string(REGEX REPLACE "#if defined\\(__GNUC__\\) \\|\\| defined\\(__clang__\\)\n# warning[^\n]*\n#endif\n" "" _fst "${_fst}")
# fst declares a flexible array here; JUCE's hosting code assumes eight entries (same layout).
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];" _fst "${_fst}")
string(REPLACE "#ifndef FST_fst_h_\n#define FST_fst_h_\n"
               "#ifndef FST_fst_h_\n#define FST_fst_h_\n#ifndef FST_DONT_DEPRECATE_UNKNOWN\n#define FST_DONT_DEPRECATE_UNKNOWN 1\n#endif\n"
               _fst "${_fst}")

# Replaces text that must be there; fails the configuration when fst has changed under us.
function(tarvo_fst_replace old new)
    string(FIND "${_fst}" "${old}" _at)
    if(_at LESS 0)
        message(FATAL_ERROR "fst.h: \"${old}\" not found")
    endif()
    string(REPLACE "${old}" "${new}" _fst "${_fst}")
    set(_fst "${_fst}" PARENT_SCOPE)
endfunction()

# Numbers each name=number entry: <kind>_UNKNOWN(name) becomes <kind>(name, number). A name fst
# does not have fails the configuration, unless MISSING_INTO names a variable that collects its
# enumerator line instead.
function(tarvo_fst_number kind)
    cmake_parse_arguments(PARSE_ARGV 1 _arg "" "MISSING_INTO" "")
    set(_missing "")
    foreach(_entry IN LISTS _arg_UNPARSED_ARGUMENTS)
        string(REPLACE "=" ";" _entry "${_entry}")
        list(GET _entry 0 _name)
        list(GET _entry 1 _number)
        string(FIND "${_fst}" "${kind}_UNKNOWN(${_name})" _at)
        if(_at LESS 0 AND DEFINED _arg_MISSING_INTO)
            string(APPEND _missing "  ${kind}(${_name}, ${_number}),\n")
        else()
            tarvo_fst_replace("${kind}_UNKNOWN(${_name})" "${kind}(${_name}, ${_number})")
        endif()
    endforeach()
    if(DEFINED _arg_MISSING_INTO)
        set(${_arg_MISSING_INTO} "${_missing}" PARENT_SCOPE)
    endif()
    set(_fst "${_fst}" PARENT_SCOPE)
endfunction()

# Effect opcodes at their published numbers. fst leaves these without a number (or out), and JUCE's
# wrapper dispatches on several of them (set-bypass, tail size, keyboard focus, MIDI channels): with a
# placeholder number a host's request would never arrive, and the placeholders move with every line
# this file adds or removes.
set(_effect_opcodes
    EditDraw=16 EditMouse=17 EditTop=20 EditSleep=21 GetNumProgramCategories=28 CopyProgram=30
    ConnectInput=31 ConnectOutput=32 GetCurrentPosition=36 GetDestinationBuffer=37 OfflineNotify=38
    OfflinePrepare=39 OfflineRun=40 ProcessVarIo=41 SetBlockSizeAndSampleRate=43 SetBypass=44
    GetErrorText=46 GetTailSize=52 Idle=53 GetIcon=54 SetViewPosition=55 GetParameterProperties=56
    KeysRequired=57 EditKeyDown=59 EditKeyUp=60 SetEditKnobMode=61 GetMidiProgramName=62
    GetMidiProgramCategory=64 HasMidiProgramsChanged=65 GetMidiKeyName=66 BeginSetProgram=67
    EndSetProgram=68 SetPanLaw=74 BeginLoadBank=75 BeginLoadProgram=76 GetNumMidiInputChannels=78
    GetNumMidiOutputChannels=79)

# fst knows 66 by what it does but under a name of its own; one name per number.
string(REGEX REPLACE "[^\n]*FST_DEPRECATE_UNKNOWN\\(fst_effGetMidiNoteName\\) = 66,[^\n]*\n" "" _fst "${_fst}")

tarvo_fst_number(FST_EFFECT_OPCODE ${_effect_opcodes} MISSING_INTO _added_opcodes)

# The end marker follows the highest number, so it names no opcode of its own.
string(REGEX MATCH "typedef enum {\n  FST_EFFECT_OPCODE\\(Open, 0\\)[^}]*} t_fstPluginOpcode;" _effect_enum "${_fst}")
if(NOT _effect_enum)
    message(FATAL_ERROR "fst.h: the effect opcode enumeration was not found")
endif()
string(REGEX MATCHALL "FST_EFFECT_OPCODE(_EXPERIMENTAL)?\\([A-Za-z0-9]+, [0-9]+\\)" _numbered "${_effect_enum}${_added_opcodes}")
set(_numbers)
set(_last -1)
foreach(_opcode IN LISTS _numbered)
    string(REGEX REPLACE ".*\\(([A-Za-z0-9]+), ([0-9]+)\\)" "\\2" _number "${_opcode}")
    if(_number IN_LIST _numbers)
        message(FATAL_ERROR "fst.h: two effect opcodes share the number ${_number}")
    endif()
    list(APPEND _numbers ${_number})
    if(_number GREATER _last)
        set(_last ${_number})
    endif()
endforeach()
math(EXPR _end "${_last} + 1")
string(REPLACE "  fst_effLast, /* the enum */" "${_added_opcodes}\n  fst_effLast = ${_end}" _fst "${_fst}")

string(REGEX MATCH "typedef enum {\n  FST_EFFECT_OPCODE\\(Open, 0\\)[^}]*} t_fstPluginOpcode;" _effect_enum "${_fst}")
if(_effect_enum MATCHES "UNKNOWN" OR NOT _effect_enum MATCHES "fst_effLast = ${_end}\n")
    message(FATAL_ERROR "fst.h: an effect opcode is left without its published number")
endif()

# Host opcodes at their published numbers too: the wrapper reports a changed latency (IOChanged) and
# changed parameter names or programs (UpdateDisplay) through two that fst does not number.
set(_host_opcodes
    Idle=3 PinConnected=4 SetTime=9 GetNumAutomatableParameters=11 GetParameterQuantization=12
    IOChanged=13 NeedIdle=14 GetInputLatency=18 GetOutputLatency=19 GetPreviousPlug=20 GetNextPlug=21
    WillReplaceOrAccumulate=22 GetAutomationState=24 OfflineStart=25 OfflineRead=26 OfflineWrite=27
    OfflineGetCurrentPass=28 OfflineGetCurrentMetaPass=29 SetOutputSampleRate=30
    GetOutputSpeakerArrangement=31 VendorSpecific=35 SetIcon=36 GetLanguage=38 OpenWindow=39
    CloseWindow=40 GetDirectory=41 UpdateDisplay=42 OpenFileSelector=45 CloseFileSelector=46 EditFile=47
    GetChunkFile=48 GetInputSpeakerArrangement=49)

tarvo_fst_number(FST_HOST_OPCODE ${_host_opcodes})
if(_fst MATCHES "FST_HOST_OPCODE_UNKNOWN\\([A-Z]")
    message(FATAL_ERROR "fst.h: a host opcode is left without its published number")
endif()

# The flags the wrapper writes into the host's pin records (fst makes them all 0), the transport's
# automation flags and the SMPTE frame rates the wrapper reads from the host's time record.
tarvo_fst_number(FST_FLAG PinIsActive=0 PinIsStereo=1 PinUseSpeaker=2 AutomationWriting=6 AutomationReading=7)
tarvo_fst_number(FST_CONSTANT Smpte24fps=0 Smpte25fps=1 Smpte2997fps=2 Smpte30fps=3 Smpte2997dfps=4 Smpte30dfps=5
                 SmpteFilm16mm=6 SmpteFilm35mm=7 Smpte239fps=10 Smpte249fps=11 Smpte599fps=12 Smpte60fps=13)

# Records as hosts lay them out. In the time record the SMPTE offset and rate follow the time
# signature; fst puts two made-up fields there and the SMPTE pair past the end of the host's record,
# where the wrapper would read 8 bytes beyond it. The effect and pin records end in reserved bytes
# that fst leaves out (the wrapper writes one byte past the short label).
tarvo_fst_replace("  int FST_UNKNOWN(currentBar), FST_UNKNOWN(magic); /* we just made these fields up, as their values seem to be neither flags nor smtp* */\n"
                  "  int smpteOffset;\n  int smpteFrameRate;\n")
tarvo_fst_replace("  FST_UNKNOWN(int) smpteFrameRate; /* int32 // ? */\n  FST_UNKNOWN(int) smpteOffset; /* int32 // ? */\n" "")
tarvo_fst_replace("  AEffectProcessDoubleProc processDoubleReplacing;\n} FST_UNKNOWN(t_fstEffect);"
                  "  AEffectProcessDoubleProc processDoubleReplacing;\n  char future[56];\n} FST_UNKNOWN(t_fstEffect);")
tarvo_fst_replace("  char shortLabel[8];\n} FST_UNKNOWN(t_fstPinProperties);"
                  "  char shortLabel[8];\n  char future[48];\n} FST_UNKNOWN(t_fstPinProperties);")

file(WRITE "${_vst2_tmp}/fst.h" "${_fst}")
configure_file("${_vst2_tmp}/fst.h" "${_vst2_out}/fst.h" COPYONLY)
configure_file("${FST_INCLUDE_DIR}/pluginterfaces/fst/aeffect.h" "${_vst2_out}/aeffect.h" COPYONLY)
configure_file("${FST_INCLUDE_DIR}/pluginterfaces/fst/aeffectx.h" "${_vst2_out}/aeffectx.h" COPYONLY)

juce_set_vst2_sdk_path("${TARVO_VST2_DIR}")

# The same headers describe the ABI for our own host.
add_library(tarvo_vst2_interface INTERFACE)
target_include_directories(tarvo_vst2_interface INTERFACE "${TARVO_VST2_DIR}")
target_compile_definitions(tarvo_vst2_interface INTERFACE FST_DONT_DEPRECATE_UNKNOWN=1)
