# Device models, profiles and button bindings on the main window, and the profile dialog (included by this
# folder's list).
quillet_widget_test(test_profile_dialog SOURCES test_profile_dialog.cpp)
quillet_widget_test(test_models_window SOURCES test_models_window.cpp)
quillet_widget_test(test_profiles_window SOURCES test_profiles_window.cpp)
quillet_widget_test(test_bindings_window SOURCES test_bindings_window.cpp)
