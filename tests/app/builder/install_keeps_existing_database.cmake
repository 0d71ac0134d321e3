# The step that installs the shipped database must put it into an empty program folder and must never replace a
# database that is already there.
# cmake -DINSTALL_SCRIPT=... -DSOURCE=<made database> -DWORK=<scratch folder> -P install_keeps_existing_database.cmake
file(REMOVE_RECURSE "${WORK}")
set(target "${WORK}/program/config/db.sqlite")

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${SOURCE} -DTARGET=${target} -P "${INSTALL_SCRIPT}"
                RESULT_VARIABLE result)
file(SHA256 "${SOURCE}" shipped)
file(SHA256 "${target}" installed)
if(NOT result EQUAL 0 OR NOT shipped STREQUAL installed)
    message(FATAL_ERROR "an empty program folder did not receive the shipped database")
endif()

file(WRITE "${target}" "the user's own data")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${SOURCE} -DTARGET=${target} -P "${INSTALL_SCRIPT}"
                RESULT_VARIABLE result)
file(READ "${target}" kept)
if(NOT result EQUAL 0 OR NOT kept STREQUAL "the user's own data")
    message(FATAL_ERROR "an existing database was replaced")
endif()
file(REMOVE_RECURSE "${WORK}")
