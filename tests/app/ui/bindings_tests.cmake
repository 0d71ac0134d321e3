# Device models, profiles and button bindings on the main window, and the profile dialog (included by this
# folder's list).
quillet_widget_test(profile_dialog_test SOURCES profile_dialog_test.cpp)
quillet_widget_test(models_window_test SOURCES models_window_test.cpp)
quillet_widget_test(profiles_window_test SOURCES profiles_window_test.cpp)
quillet_widget_test(bindings_window_test SOURCES bindings_window_test.cpp)
quillet_widget_test(gestures_window_test SOURCES gestures_window_test.cpp LIBS engine_core)
