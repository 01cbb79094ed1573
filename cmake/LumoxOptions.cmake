# Compiler settings shared by every own target.

add_library(lumox_warnings INTERFACE)
target_compile_options(lumox_warnings INTERFACE -Wall -Wextra)

# ThreadSanitizer must see every access and every synchronisation of the threads it watches, so it
# instruments everything compiled here, JUCE's modules included. -O1 keeps the reports' stacks
# readable (it comes after the build type's own optimisation flag).
if(LUMOX_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -O1 -g -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
# The address and undefined-behaviour sanitizers instrument the project's own code and tests;
# JUCE's modules are compiled once without them (instrumenting them would multiply the build time
# and they are not under test here).
elseif(LUMOX_SANITIZE)
    set(lumox_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_compile_options(lumox_warnings INTERFACE ${lumox_sanitize_flags})
    add_link_options(${lumox_sanitize_flags})
endif()

# The fuzz build instruments everything it compiles, JUCE's modules included, since the load paths
# under test run through JUCE's code as well: coverage for libFuzzer, address and undefined-behaviour
# checks. The fuzz programs themselves link libFuzzer (tests/fuzz).
if(LUMOX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "LUMOX_FUZZ needs clang (see scripts/fuzz)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -gline-tables-only)
    add_link_options(-fsanitize=address,undefined)
endif()

# Adds an own static library whose headers are included as "<folder>/<File>.h" from the repository root.
function(lumox_add_library target)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE lumox_warnings)
endfunction()
