# The macros page, its dialogs, the settings dialog, the interface language and backup and restore (included by
# this folder's list).

# The recording dialog alone loads the recorder from its program's folder, so its test sits beside the library.
quillet_widget_test(macro_dialog_test SOURCES macro_dialog_test.cpp)
set_target_properties(macro_dialog_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${macro_dialog_dir}")

quillet_widget_test(macro_dialog_nolib_test SOURCES macro_dialog_nolib_test.cpp)
quillet_widget_test(macro_dialog_frames_test SOURCES macro_dialog_frames_test.cpp)
quillet_widget_test(script_dialog_test SOURCES script_dialog_test.cpp)
quillet_widget_test(macros_page_test SOURCES macros_page_test.cpp)

quillet_widget_test(settings_dialog_test SOURCES settings_dialog_test.cpp)
target_compile_definitions(settings_dialog_test PRIVATE QUILLET_VERSION="${PROJECT_VERSION}")
set_source_files_properties(settings_dialog_sample.ts PROPERTIES OUTPUT_LOCATION "${CMAKE_CURRENT_BINARY_DIR}")
qt5_add_translation(settings_dialog_qm settings_dialog_sample.ts)
add_custom_target(settings_dialog_sample_qm DEPENDS ${settings_dialog_qm})
add_dependencies(settings_dialog_test settings_dialog_sample_qm)

quillet_widget_test(settings_window_test SOURCES settings_window_test.cpp)
target_compile_definitions(settings_window_test PRIVATE QUILLET_TEST_TRANSLATION="${settings_dialog_qm}")
add_dependencies(settings_window_test settings_dialog_sample_qm)

quillet_widget_test(backup_window_test SOURCES backup_window_test.cpp)
quillet_widget_test(startup_database_test SOURCES startup_database_test.cpp)

# A first start's language, and every text of the window after a language change, Qt's own included.
quillet_widget_test(language_window_test SOURCES language_window_test.cpp)

# Trying a macro through the engine's own player over the fake desktop.
if(TARGET engine_on_fake_desktop)
    quillet_widget_test(macro_play_test SOURCES macro_play_test.cpp)
    target_compile_definitions(macro_play_test PRIVATE
        QUILLET_TEST_FAKE_DESKTOP_ENGINE="$<TARGET_FILE:engine_on_fake_desktop>")
    add_dependencies(macro_play_test engine_on_fake_desktop)
endif()
quillet_widget_test(dialog_keys_test SOURCES dialog_keys_test.cpp)
