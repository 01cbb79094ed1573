# Runs the resource generator twice into fresh folders; both runs and the build's own output
# must be the same bytes.
file(REMOVE_RECURSE "${WORK}")
foreach(run first second)
    execute_process(COMMAND "${GENERATOR}" "${FONT}" "${WORK}/${run}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the generator failed: ${status}")
    endif()
endforeach()
foreach(file EmbeddedResourceData.cpp BitmapFontTables.cpp)
    foreach(other "${WORK}/second" "${REFERENCE}")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                                "${WORK}/first/${file}" "${other}/${file}"
                        RESULT_VARIABLE different)
        if(different)
            message(FATAL_ERROR "${file} differs from ${other}")
        endif()
    endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
