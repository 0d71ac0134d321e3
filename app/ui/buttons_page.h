#pragma once
// The buttons page of the main window: the chosen model's picture and logo with a marker per key, and the action
// panel of the selected key: the gesture it binds (click, hold, double click) and the list through which that
// gesture's action is chosen and written.

#include "app/controllers/bindings_controller.h"
#include "app/controllers/models_controller.h"
#include "app/ui/button_markers.h"
#include "app/ui/gesture_buttons.h"
#include "app/ui/window_dialogs.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace Ui {
class MainDialog;
}

class ButtonsPage {
    Q_DECLARE_TR_FUNCTIONS(ButtonsPage)

public:
    // `show_profile_again` shows the shown profile's bindings anew (the panel closed, the markers as stored); a
    // marker press calls `on_marker`. The shortcut dialog's recorder is loaded from `program_folder`.
    ButtonsPage(Ui::MainDialog& form, const WindowDialogs& dialogs, quillet::controllers::ModelsController& models,
                quillet::controllers::BindingsController& bindings, std::function<void()> show_profile_again,
                std::function<void()> on_marker, QString program_folder);

    // The model the device selector stands on: its picture, logo and markers. false when there is none to show.
    bool show_model();
    // At start, in two steps: first the home page's picture and logo and the model's keys, all the first frame
    // shows (false when there is no model to show), then the hidden buttons page's picture and markers, with the
    // shown profile's bindings on them. Until then the bindings are shown on no marker.
    bool show_model_home();
    void show_model_markers();
    // Before another profile's bindings are shown: the panel closes.
    void close_panel();
    // Every marker in the look of its key in the shown profile.
    void show_bindings();

    // After a language change: the markers' tooltips, the panel's gesture buttons and action rows (its macro and
    // profile rows are names and stay).
    void retranslate();
    // A marker is held down: its panel opens beside it.
    void press_marker();
    // The panel opens for `key`, or closes when it was open for that key already.
    void select_key(int key);
    // A press on one of the panel's gesture buttons: the panel lists that gesture's actions.
    void choose_gesture(quillet::window_model::Gesture gesture);
    // A click on a row of the panel.
    void choose_item(int item);
    // The action with this Action code for the selected key, asking first what it needs.
    void apply_action(quillet::ActionCode action);
    void apply_macro(int macro_row);

private:
    QStringList marker_tips() const;
    void finish(quillet::controllers::BindingsController::Write write);
    void apply_path(quillet::ActionCode action, const QString& path);
    void apply_program(const QString& bound_program, const QString& bound_arguments);
    void show_action_rows(int key);

    Ui::MainDialog& ui;
    const WindowDialogs& dialogs;
    quillet::controllers::ModelsController& models;
    quillet::controllers::BindingsController& bindings;
    std::function<void()> show_profile_again;
    std::function<void()> on_marker;
    const QString program_folder;
    ButtonMarkers markers;
    GestureButtons gesture_buttons;
    bool markers_placed = false;
};
