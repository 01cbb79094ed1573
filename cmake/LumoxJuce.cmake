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

# The rest of JUCE, compiled once on top of the core layer: every module the processor, widgets,
# editor, plug-in and host use. Only the listed modules' sources are compiled here; the modules
# below them come from the base layer.
set(LUMOX_JUCE_ALL_MODULES
    juce_core juce_audio_basics juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_gui_extra juce_audio_processors juce_audio_formats juce_audio_devices juce_audio_utils
    juce_opengl juce_audio_plugin_client)

# lumox_add_juce_layer(<target> BASE <base layer> MODULES <module>...)
function(lumox_add_juce_layer target)
    cmake_parse_arguments(ARG "" "BASE" "MODULES;DEFINITIONS" ${ARGN})
    add_library(${target} STATIC)
    foreach(module IN LISTS ARG_MODULES)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        get_target_property(definitions ${module} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(links ${module} INTERFACE_LINK_LIBRARIES)
        target_sources(${target} PRIVATE ${sources})
        target_compile_definitions(${target} PUBLIC ${definitions})
        foreach(link IN LISTS links)
            if(NOT link IN_LIST LUMOX_JUCE_ALL_MODULES)
                target_link_libraries(${target} PUBLIC ${link})
            endif()
        endforeach()
    endforeach()
    target_compile_definitions(${target} PUBLIC ${ARG_DEFINITIONS})
    target_link_libraries(${target} PUBLIC ${ARG_BASE})
    target_link_libraries(${target} PRIVATE juce::juce_recommended_config_flags)
    set_target_properties(${target} PROPERTIES
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

lumox_add_juce_layer(lumox_juce_gui_audio
    BASE lumox_juce_audio_basics
    MODULES juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
            juce_audio_processors juce_audio_formats juce_audio_devices juce_audio_utils
            juce_opengl
    DEFINITIONS
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_JACK=1
        JUCE_ALSA=1
        JUCE_PLUGINHOST_VST=1
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=0
        JUCE_PLUGINHOST_LADSPA=0)
# Debian's JUCE decodes images with the system's libpng and libjpeg.
target_link_libraries(lumox_juce_gui_audio PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
# VST2 hosting compiles against the project's own VST2 declaration.
target_link_libraries(lumox_juce_gui_audio PUBLIC juce_vst2_sdk)
