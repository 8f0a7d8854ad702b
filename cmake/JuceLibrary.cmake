# JUCE's modules are CMake interface libraries whose sources compile into every target that links
# them. Compile them once here, into one position-independent static library with hidden
# visibility, and let the plug-ins, the tests and the tools link that instead.

add_library(tessark_juce STATIC)

target_link_libraries(tessark_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_opengl
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_audio_processors
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(tessark_juce
    PUBLIC
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_USE_LAME_AUDIO_FORMAT=0
        JUCE_USE_WINDOWS_MEDIA_FORMAT=0)

# Consumers see the module headers and the module definitions (JUCE_MODULE_AVAILABLE_..., the
# build type's DEBUG/NDEBUG) but none of the module sources.
target_include_directories(tessark_juce INTERFACE
    $<TARGET_PROPERTY:tessark_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tessark_juce INTERFACE
    $<TARGET_PROPERTY:tessark_juce,COMPILE_DEFINITIONS>)
target_compile_features(tessark_juce PUBLIC cxx_std_17)

tarvo_library_defaults(tessark_juce)
set_target_properties(tessark_juce PROPERTIES C_VISIBILITY_PRESET hidden)
