# The macros page, its dialogs, the settings dialog and backup and restore (included by this folder's list).

# A recorder library the recording dialog's test drives, in that test's program folder under the real name.
set(macro_dialog_dir "${CMAKE_CURRENT_BINARY_DIR}/macro_dialog_program")
add_library(test_macro_dialog_hooklet SHARED test_macro_dialog_hooklet.cpp)
target_link_libraries(test_macro_dialog_hooklet PRIVATE quillet_shared)
set_target_properties(test_macro_dialog_hooklet PROPERTIES OUTPUT_NAME hooklet
    LIBRARY_OUTPUT_DIRECTORY "${macro_dialog_dir}" RUNTIME_OUTPUT_DIRECTORY "${macro_dialog_dir}")
if(WIN32)
    set_target_properties(test_macro_dialog_hooklet PROPERTIES PREFIX "")
endif()
quillet_widget_test(test_macro_dialog SOURCES test_macro_dialog.cpp)
set_target_properties(test_macro_dialog PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${macro_dialog_dir}")
add_dependencies(test_macro_dialog test_macro_dialog_hooklet)

quillet_widget_test(test_macro_dialog_nolib SOURCES test_macro_dialog_nolib.cpp)
quillet_widget_test(test_macro_dialog_frames SOURCES test_macro_dialog_frames.cpp)
quillet_widget_test(test_script_dialog SOURCES test_script_dialog.cpp)

quillet_widget_test(test_settings_dialog SOURCES test_settings_dialog.cpp)
target_compile_definitions(test_settings_dialog PRIVATE QUILLET_VERSION="${PROJECT_VERSION}")
set_source_files_properties(test_settings_dialog.ts PROPERTIES OUTPUT_LOCATION "${CMAKE_CURRENT_BINARY_DIR}")
qt5_add_translation(settings_dialog_qm test_settings_dialog.ts)
add_custom_target(test_settings_dialog_qm DEPENDS ${settings_dialog_qm})
add_dependencies(test_settings_dialog test_settings_dialog_qm)

# The window's own tests start it in the test program's folder, so the cases of one program run one after the
# other in one process rather than as parallel tests sharing that folder.
function(quillet_window_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;FOLDER" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quillet_ui Qt5::Test GTest::gtest GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ARG_FOLDER}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS unit)
endfunction()

quillet_window_test(test_macros_page SOURCES test_macros_page.cpp FOLDER "${macro_dialog_dir}")
add_dependencies(test_macros_page test_macro_dialog_hooklet)

quillet_window_test(test_settings_window SOURCES test_settings_window.cpp
    FOLDER "${CMAKE_CURRENT_BINARY_DIR}/settings_window_program")
target_compile_definitions(test_settings_window PRIVATE QUILLET_TEST_TRANSLATION="${settings_dialog_qm}")
add_dependencies(test_settings_window test_settings_dialog_qm)

quillet_window_test(test_backup_window SOURCES test_backup_window.cpp
    FOLDER "${CMAKE_CURRENT_BINARY_DIR}/backup_window_program")
