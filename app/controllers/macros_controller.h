#pragma once
// The macros as the window works on them: the list of the user's macros, the lines the selected one shows (its
// script's lines or its steps), adding and deleting, a recording from its start code to its end, and a script
// stored as it was tested.

#include "app/controllers/change.h"
#include "app/store/macro_data_store.h"
#include "app/window_model/macro_list.h"
#include "app/window_model/macro_step_edit.h"
#include "app/window_model/recorded_codes.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace quillet::controllers {

class MacrosController {
    Q_DECLARE_TR_FUNCTIONS(MacrosController)

public:
    explicit MacrosController(QSqlDatabase& db);

    const window_model::MacroList& list() const { return macros; }

    // Reads the macros anew; the row to make current (see MacroList::reset), -1 when none is listed.
    int reload(int select_id);

    // The lines the macro of `row` shows: one a script line (tabs widened), or one a recorded step. A macro whose
    // data table is missing or not of the program's form gets one made first (its row keeps the new name). Nothing
    // for a row that is not listed. What it returns is what the macro holds for the questions below.
    QStringList select(int row);

    Change add(const QString& name);
    // What deleting the macro of `row` does to the buttons that play it, for the question before: which profiles'
    // buttons, how many in each, and that they go back to their own job. Empty when no button plays it.
    QString uses_text(int row) const;
    // Deletes the macro of `row` and its data table, and sends the buttons that play it back to their own job, all
    // or nothing; the list then selects as MacroList::id_after_delete says.
    Change remove(int row);

    // Whether the macro last selected holds anything a recording or a script would replace: the lines it showed.
    bool holds_content() const { return shown_lines > 0; }
    // The recorded steps the macro last selected showed, one a line; none for a script.
    const QVector<store::MacroDataRow>& shown_steps() const { return steps; }
    // The length of the pause on `line` of those steps; nothing when that line is an input or no step.
    std::optional<uint32_t> pause_at(int line) const;

    // Mends the steps of the recorded macro of `row`, shown last, at `line` (window_model::edit_steps) and stores
    // them in their new order, all or nothing. `line` becomes the line to select afterwards. Outcome nothing when
    // the edit does not apply there; failed when the store refused it (what is stored is shown again).
    Change edit_step(int row, int& line, window_model::StepEdit edit, uint32_t pause_ms = 0);

    // A recording replaces a script: the macro becomes a recorded one again.
    Change drop_script(int row);
    // A script replaces recorded steps: they are emptied.
    Change drop_steps(int row);

    // A recording of the macro of `row` begins; the codes come through take_code.
    void begin_recording(int row);
    // One code from the recorder: the start code empties the steps, each kept code is stored as the next step.
    // true for the stop code (F12): the recording dialog is to show its end.
    bool take_code(int32_t code);
    // The recording ended; `by_done` when the user ended it with "Done" while it ran, whose click the recorder saw
    // first and which is then taken off its end. After one lost step the rest would play a different macro, and
    // half a recording could press a key it never releases: then no step is kept and the outcome is failed. Codes
    // the recorder still reports afterwards are dropped.
    Change end_recording(bool by_done = false);

    // Stores the script exactly as it was tested.
    Change save_script(int row, const QString& script);

private:
    QSqlDatabase& db;
    window_model::MacroList macros;
    int shown_lines = 0;
    QVector<store::MacroDataRow> steps;
    // The recording under way.
    window_model::RecordedCodes recorded;
    int recording_id = -1;
    QString recording_table;
    bool recording_failed = false;
    bool recording = false;
};

} // namespace quillet::controllers
