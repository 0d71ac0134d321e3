#pragma once
// The macros page of the main window: the list of the user's macros, the lines of the selected one, and creating,
// deleting, recording (through the recording dialog) and scripting (through the script dialog) a macro.

#include "app/controllers/macros_controller.h"
#include "app/engine_library/engine_library.h"
#include "app/ui/window_dialogs.h"
#include "common/exports.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <cstdint>

class Macro;

namespace Ui {
class MainDialog;
}

class MacrosPage {
    Q_DECLARE_TR_FUNCTIONS(MacrosPage)

public:
    // The recording dialog loads the recorder from `program_folder`; the recorder calls `callback` with `owner`,
    // which hands each code to take_code on the window's thread.
    MacrosPage(Ui::MainDialog& form, const WindowDialogs& dialogs, quillet::controllers::MacrosController& macros,
               const QString& program_folder, quillet::RecordCallback callback, std::intptr_t owner);

    // Rebuilds the list from the database, selecting the macro with this id, or the first for -1.
    void fill(int select_id);
    // The list's current row changed: its lines, and the buttons that need a selected macro.
    void show_selected();

    // After a language change: a recorded macro's step lines, made in the interface language (a script's lines are
    // the script's own), where the user had scrolled them.
    void retranslate();

    void add();
    void remove();
    void record();
    // `check` is the engine's script check, null without the engine; `check_ex` the one that hands back what the
    // script printed, null with an engine older than it.
    void edit_script(quillet::CheckScriptFn check, quillet::CheckScriptExFn check_ex);

    // One code of the recording under way.
    void take_code(int32_t code);

    // The selected step changed: the step buttons and the pause's length follow it.
    void show_step();
    // Mends the selected step; the pause's length comes from the pause box.
    void edit_step(quillet::window_model::StepEdit edit);

    // Plays the selected recorded macro once through `engine` after a countdown, into whatever window is in front
    // by then; the line above the steps says how far it is.
    void play(quillet::engine_library::EngineLibrary& engine);
    // The window goes to the tray or away: a countdown under way ends without playing (the engine's start ends a
    // macro that plays).
    void stop_playing();

private:
    // The list shows what the controller's change left, telling the user when a write failed.
    void fill_after(const quillet::controllers::Change& change);
    // The row's item data after the controller changed what its macro holds.
    void update_row(int row);
    // Before a recording or a script replaces what the macro of `row` holds: the user's word, and the old content
    // dropped. false when the user said no or the drop failed (the list then shows what is stored).
    bool replace_content(int row, bool steps);

    Ui::MainDialog& ui;
    const WindowDialogs& dialogs;
    quillet::controllers::MacrosController& macros;
    QString program_folder;
    quillet::RecordCallback callback;
    std::intptr_t owner;
    // The recording dialog while it runs, to be told of the recording's end.
    Macro* recording = nullptr;

    // Steps of the macro to play once, linked, kept while the engine reads them; the seconds still to count.
    void count_down();
    void show_played(bool finished);
    QTimer countdown;
    int seconds_left = 0;
    bool playing = false;
    quillet::engine_library::EngineLibrary* player = nullptr;
    QVector<quillet::store::MacroDataRow> to_play;
};
