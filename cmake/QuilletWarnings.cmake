# The warnings our code is compiled with: each target of ours links quillet_warnings privately, so they reach neither
# code built beside ours (GoogleTest's sources in the Windows build) nor the targets that link one of ours.
add_library(quillet_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(quillet_warnings INTERFACE -Wall -Wextra)
endif()

# Every target made from the sources below TOP links quillet_warnings; configuring stops and names any that does not,
# so a new target cannot go without them unseen.
function(quillet_require_warnings top)
    get_property(targets DIRECTORY "${top}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(kind ${target} TYPE)
        if(kind MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            get_target_property(links ${target} LINK_LIBRARIES)
            if(NOT "quillet_warnings" IN_LIST links)
                message(FATAL_ERROR "${target} (${top}) does not link quillet_warnings: "
                    "add target_link_libraries(${target} PRIVATE quillet_warnings)")
            endif()
        endif()
    endforeach()
    get_property(folders DIRECTORY "${top}" PROPERTY SUBDIRECTORIES)
    foreach(folder IN LISTS folders)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${folder}" ours)
        if(ours)
            quillet_require_warnings("${folder}")
        endif()
    endforeach()
endfunction()
