# Compiler settings shared by every own target.

add_library(lumox_warnings INTERFACE)
target_compile_options(lumox_warnings INTERFACE -Wall -Wextra)

# ThreadSanitizer must see every access and every synchronisation of the threads it watches, so it
# instruments everything compiled here, JUCE's modules included. -O1 keeps the reports' stacks
# readable (it comes after the build type's own optimisation flag).
if(LUMOX_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -O1 -g -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
# The address sanitizer instruments everything compiled here, JUCE's modules included: the tests
# and the load paths under fuzzing run through JUCE's code as well. The undefined-behaviour
# sanitizer instruments the project's own code and tests (JUCE's modules pass null pointers with
# zero lengths to the C library's memory functions, which it reports). With clang the same build
# carries libFuzzer's coverage and builds the fuzz programs of the load paths (tests/fuzz), so
# that one instrumented build serves the tests and the fuzzing.
elseif(LUMOX_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address -fno-omit-frame-pointer -gline-tables-only)
    target_compile_options(lumox_warnings INTERFACE -fsanitize=undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-fsanitize=fuzzer-no-link)
        set(LUMOX_FUZZ_PROGRAMS ON)
    endif()
elseif(LUMOX_SANITIZE)
    message(FATAL_ERROR "LUMOX_SANITIZE is OFF, address or thread, not ${LUMOX_SANITIZE}")
endif()

# Adds an own static library whose headers are included as "<folder>/<File>.h" from the repository root.
function(lumox_add_library target)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE lumox_warnings)
endfunction()
