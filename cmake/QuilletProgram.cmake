# The build output folder is the program: quillet, its two libraries, models, translations and config side by side.
set(QUILLET_PROGRAM_DIR "${CMAKE_BINARY_DIR}/program" CACHE PATH "Folder that receives the runnable program")

# Puts a target into the program folder under its platform's file name (libengine.so here, engine.dll on Windows).
function(quillet_program_target target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${QUILLET_PROGRAM_DIR}"
        LIBRARY_OUTPUT_DIRECTORY "${QUILLET_PROGRAM_DIR}")
    if(WIN32)
        set_target_properties(${target} PROPERTIES PREFIX "")
    endif()
endfunction()

# The compiler's runtime linked into a mingw-built binary, so it runs where no mingw DLL is at hand: the two libraries
# (whatever program loads them) and the test programs run under Wine from the build folder. The Qt program itself
# shares the runtime DLLs with Qt, which needs them anyway: two C++ runtimes in one process do not mix.
set(QUILLET_MINGW_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
function(quillet_static_mingw_runtime target)
    if(MINGW)
        target_link_options(${target} PRIVATE ${QUILLET_MINGW_STATIC_RUNTIME})
    endif()
endfunction()
