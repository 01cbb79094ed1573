# Compiler settings shared by every own target.

add_library(lumox_warnings INTERFACE)
target_compile_options(lumox_warnings INTERFACE -Wall -Wextra)

# Sanitizers instrument the project's own code and tests; JUCE's modules are compiled once without
# them (instrumenting them would multiply the build time and they are not under test here).
if(LUMOX_SANITIZE)
    set(lumox_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_compile_options(lumox_warnings INTERFACE ${lumox_sanitize_flags})
    add_link_options(${lumox_sanitize_flags})
endif()

# Adds an own static library whose headers are included as "<folder>/<File>.h" from the repository root.
function(lumox_add_library target)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE lumox_warnings)
endfunction()
