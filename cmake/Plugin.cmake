# tarvo_add_plugin(<target> PRODUCT <file name> NAME <plug-in name> CODE <4cc> VERSION <x.y.z>
#                  SOURCES ... LIBRARIES ...)
#
# JUCE's juce_add_plugin gives each plug-in its identity macros and its VST 2 wrapper; the JUCE
# modules themselves come precompiled from tessark_juce, so a plug-in compiles only its own
# sources and the wrapper.
set(TARVO_EXPORTS_MAP "${CMAKE_CURRENT_LIST_DIR}/vst2-exports.map")
set(TARVO_BUILD_TIME_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/BuildTime.cmake")

function(tarvo_add_plugin target)
    cmake_parse_arguments(ARG "" "PRODUCT;NAME;CODE;VERSION" "SOURCES;LIBRARIES" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${ARG_PRODUCT}"
        PLUGIN_NAME "${ARG_NAME}"
        DESCRIPTION "${ARG_NAME}"
        COMPANY_NAME "Tessark Sonics"
        PLUGIN_MANUFACTURER_CODE Tssk
        PLUGIN_CODE "${ARG_CODE}"
        VERSION "${ARG_VERSION}"
        FORMATS VST
        VST2_CATEGORY kPlugCategEffect
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT FALSE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        COPY_PLUGIN_AFTER_BUILD FALSE)

    target_sources(${target} PRIVATE ${ARG_SOURCES})
    # In the module itself, so the framework's references to it resolve whatever the link order.
    target_sources(${target}_VST PRIVATE "${PROJECT_SOURCE_DIR}/framework/PluginBuildInfo.cpp")
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} tessark_framework tessark_juce)

    # The wrapper sees the same JUCE configuration as the precompiled modules.
    set_target_properties(${target}_VST PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${ARG_PRODUCT}"
        LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/plugins")
    target_link_options(${target}_VST PRIVATE "-Wl,--version-script=${TARVO_EXPORTS_MAP}")
    set_property(TARGET ${target}_VST APPEND PROPERTY LINK_DEPENDS "${TARVO_EXPORTS_MAP}")

    # The moment of linking, which the settings menu shows as the build date: compiled by the link
    # step itself, so it is new with every new plug-in, however many objects came from the cache.
    # A link option rather than a source, so the build graph never waits for the file.
    set(build_time "${CMAKE_CURRENT_BINARY_DIR}/${target}BuildTime")
    add_custom_command(TARGET ${target}_VST PRE_LINK
        COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${build_time}.cpp" "-DOBJECT=${build_time}.o"
                "-DCOMPILER=${CMAKE_CXX_COMPILER}" "-DINCLUDE=${PROJECT_SOURCE_DIR}"
                -P "${TARVO_BUILD_TIME_SCRIPT}"
        VERBATIM)
    target_link_options(${target}_VST PRIVATE "${build_time}.o")
endfunction()
