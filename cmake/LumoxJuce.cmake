# JUCE's modules are compiled once into static libraries that every target links, so no target
# compiles the modules again. Consumers see JUCE's headers as system headers.

set(LUMOX_JUCE_DEFINITIONS
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_FLAC=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# lumox_add_juce_library(<target> MODULES <module>...)
function(lumox_add_juce_library target)
    cmake_parse_arguments(ARG "" "" "MODULES" ${ARGN})
    add_library(${target} STATIC)
    foreach(module IN LISTS ARG_MODULES)
        target_link_libraries(${target} PRIVATE juce::${module})
    endforeach()
    target_link_libraries(${target} PUBLIC juce::juce_recommended_config_flags)
    target_compile_definitions(${target}
        PUBLIC ${LUMOX_JUCE_DEFINITIONS}
        INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_include_directories(${target} SYSTEM INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    set_target_properties(${target} PROPERTIES
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

lumox_add_juce_library(lumox_juce_audio_basics MODULES juce_core juce_audio_basics)
