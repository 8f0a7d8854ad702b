# How the static libraries that go into a plug-in are compiled: position-independent, for the shared
# object, and with hidden symbols, so that the plug-in exports its entry point and nothing else.
# Per target, not global: the test fixture modules must keep their own entry point visible.
function(tarvo_library_defaults target)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN TRUE)
endfunction()
