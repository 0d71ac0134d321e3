# The macros page, its dialogs, the settings dialog and backup and restore (included by this folder's list).

# The recording dialog alone loads the recorder from its program's folder, so its test sits beside the library.
quillet_widget_test(test_macro_dialog SOURCES test_macro_dialog.cpp)
set_target_properties(test_macro_dialog PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${macro_dialog_dir}")

quillet_widget_test(test_macro_dialog_nolib SOURCES test_macro_dialog_nolib.cpp)
quillet_widget_test(test_macro_dialog_frames SOURCES test_macro_dialog_frames.cpp)
quillet_widget_test(test_script_dialog SOURCES test_script_dialog.cpp)
quillet_widget_test(test_macros_page SOURCES test_macros_page.cpp)

quillet_widget_test(test_settings_dialog SOURCES test_settings_dialog.cpp)
target_compile_definitions(test_settings_dialog PRIVATE QUILLET_VERSION="${PROJECT_VERSION}")
set_source_files_properties(test_settings_dialog.ts PROPERTIES OUTPUT_LOCATION "${CMAKE_CURRENT_BINARY_DIR}")
qt5_add_translation(settings_dialog_qm test_settings_dialog.ts)
add_custom_target(test_settings_dialog_qm DEPENDS ${settings_dialog_qm})
add_dependencies(test_settings_dialog test_settings_dialog_qm)

quillet_widget_test(test_settings_window SOURCES test_settings_window.cpp)
target_compile_definitions(test_settings_window PRIVATE QUILLET_TEST_TRANSLATION="${settings_dialog_qm}")
add_dependencies(test_settings_window test_settings_dialog_qm)

quillet_widget_test(test_backup_window SOURCES test_backup_window.cpp)
quillet_widget_test(test_startup_database SOURCES test_startup_database.cpp)
