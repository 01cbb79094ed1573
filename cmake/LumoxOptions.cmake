# Compiler settings shared by every own target.

add_library(lumox_warnings INTERFACE)
target_compile_options(lumox_warnings INTERFACE -Wall -Wextra)

if(LUMOX_SANITIZE)
    set(lumox_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_compile_options(${lumox_sanitize_flags})
    add_link_options(${lumox_sanitize_flags})
endif()

# Adds an own static library whose headers are included as "<folder>/<File>.h" from the repository root.
function(lumox_add_library target)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE lumox_warnings)
endfunction()
