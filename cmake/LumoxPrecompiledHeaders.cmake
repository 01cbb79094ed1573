# JUCE's headers, compiled once for the own targets above its GUI layer: reading them takes about
# half of each such file's compile time. A precompiled header serves only compilations with the
# same code-generation flags, so there are two: one for libraries (position-independent code)
# and one for the test programs (position-independent executables, with GoogleTest's headers).

option(LUMOX_PRECOMPILED_HEADERS "Compile JUCE's headers once for the own targets above its GUI layer" ON)

set(LUMOX_PRECOMPILED_JUCE_HEADERS
    <juce_audio_utils/juce_audio_utils.h>
    <juce_opengl/juce_opengl.h>)

# lumox_add_precompiled_headers(<target> [EXECUTABLE] HEADERS <header>... LIBRARIES <lib>...)
# A target that only holds the precompiled headers, compiled with the flags the libraries give;
# EXECUTABLE: as a program's code.
function(lumox_add_precompiled_headers target)
    cmake_parse_arguments(ARG "EXECUTABLE" "" "HEADERS;LIBRARIES" ${ARGN})
    if(NOT LUMOX_PRECOMPILED_HEADERS)
        return()
    endif()
    set(anchor "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
    file(CONFIGURE OUTPUT "${anchor}" CONTENT "// Holds the precompiled headers of ${target}.\n")
    add_library(${target} OBJECT "${anchor}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} lumox_warnings)
    target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
    if(ARG_EXECUTABLE)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${target} PRIVATE -fPIE)
    endif()
endfunction()

# lumox_use_precompiled_headers(<target> <holder> [SKIP <source>...]): the target's files are
# compiled with the holder's headers, but for the sources named (ones that set JUCE's options
# before they include its headers).
function(lumox_use_precompiled_headers target holder)
    cmake_parse_arguments(ARG "" "" "SKIP" ${ARGN})
    if(NOT LUMOX_PRECOMPILED_HEADERS OR NOT TARGET ${target})
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${holder})
    if(ARG_SKIP)
        set_source_files_properties(${ARG_SKIP} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

lumox_add_precompiled_headers(lumox_juce_headers
    HEADERS ${LUMOX_PRECOMPILED_JUCE_HEADERS}
    LIBRARIES lumox_juce_gui_audio)
