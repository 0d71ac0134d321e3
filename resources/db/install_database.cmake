# Puts the shipped database into the program folder unless one is already there: the user's data is never replaced.
# cmake -DSOURCE=<made database> -DTARGET=<program folder>/config/db.sqlite -P install_database.cmake
if(EXISTS "${TARGET}")
    return()
endif()
get_filename_component(target_dir "${TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${target_dir}")
file(COPY_FILE "${SOURCE}" "${TARGET}.part")
file(RENAME "${TARGET}.part" "${TARGET}")
