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
