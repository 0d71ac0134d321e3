/*
 * Keeps the macro list, the steps of the macro last selected and the state of one recording, and
 * stores changes through the store functions. reload empties the shown steps, so select has to
 * follow before pause_at or edit_step has steps to work on. A recording goes from begin_recording
 * through take_code, code by code, to end_recording. It holds its own macro id and table name, so
 * it does not look at the list's rows on the way. Edits answer with an outcome and the id to
 * select once the list is rebuilt.
 */
#include "app/controllers/macros_controller.h"

#include "app/macro_text/macro_line_text.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/macro_uses.h"
#include "app/store/table_names.h"

#include <algorithm>

namespace quillet::controllers {

namespace {

// One list line per script line; tabs would show as wide gaps in the list.
QStringList script_lines(QString script) {
    // Done before the split so that no line keeps a "\r". Blank lines count: "a\r\nb\n" gives "a",
    // "b" and an empty third line.
    script.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = script.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (QString& line : lines) {
        line.replace(QLatin1Char('\t'), QStringLiteral("   "));
    }
    return lines;
}

Outcome outcome_of(bool written) { return written ? Outcome::done : Outcome::failed; }

} // namespace

MacrosController::MacrosController(QSqlDatabase& db) : db(db) {}

int MacrosController::reload(int select_id) {
    shown_lines = 0;
    steps.clear();
    return macros.reset(store::list_macros(db), select_id);
}

QStringList MacrosController::select(int row) {
    shown_lines = 0;
    steps.clear();
    if (!macros.is_row(row)) {
        return {};
    }
    // A copy, so these values stay as read while set_data_table changes the row.
    const store::MacroRow macro = macros.at(row);
    QString table = macro.data;
    if (store::usable_macro_data_table(table).isEmpty()) {
        table = store::create_macro_data_table(db, macro.id);
        macros.set_data_table(row, table);
    }
    QStringList lines;
    if (!macro.script.isEmpty()) {
        lines = script_lines(macro.script);
    } else {
        const store::MacroDataContents contents = store::load_macro_data(db, macro.id, table);
        // Loading can answer with another table than the one asked for. The row must follow it,
        // because edit_step, drop_steps and begin_recording take the table name from there.
        if (contents.table != table) {
            macros.set_data_table(row, contents.table);
        }
        for (const store::MacroDataRow& step : contents.rows) {
            lines.append(macro_text::macro_line_text(step.type, step.code));
        }
        // Filled only for recorded steps; with a script `steps` stays empty, and pause_at then
        // answers nothing for every line.
        steps = contents.rows;
    }
    shown_lines = lines.size();
    return lines;
}

std::optional<uint32_t> MacrosController::pause_at(int line) const {
    if (line < 0 || line >= steps.size() || steps[line].type != store::kDelayStep) {
        return std::nullopt;
    }
    return steps[line].code;
}

Change MacrosController::edit_step(int row, int& line, window_model::StepEdit edit, uint32_t pause_ms) {
    if (!macros.is_row(row) || !macros.at(row).script.isEmpty()) {
        return {};
    }
    // The edit works on a copy, so a refused edit or a failed write leaves `steps` matching the
    // lines shown. After a successful one `steps` still has the old order until select reads the
    // macro again.
    QVector<store::MacroDataRow> mended = steps;
    const std::optional<int> selected = window_model::edit_steps(mended, line, edit, pause_ms);
    if (!selected) {
        return {Outcome::nothing, macros.at(row).id};
    }
    if (!store::replace_macro_steps(db, macros.at(row).data, mended)) {
        return {Outcome::failed, macros.at(row).id};
    }
    line = *selected;
    return {Outcome::done, macros.at(row).id};
}

Change MacrosController::add(const QString& name) {
    if (macros.name_taken(name)) {
        return {Outcome::name_taken, -1};
    }
    const int id = store::add_macro(db, name);
    return {id < 0 ? Outcome::failed : Outcome::done, id};
}

QString MacrosController::uses_text(int row) const {
    QVector<store::MacroUse> uses;
    if (!macros.is_row(row) || !store::find_macro_uses(db, macros.at(row).name, uses) || uses.isEmpty()) {
        return QString();
    }
    // With 3 buttons in "Games" and 1 in "Work" the list reads "3 in Games, 1 in Work".
    QStringList places;
    for (const store::MacroUse& use : uses) {
        places << tr("%1 in %2").arg(use.buttons).arg(use.profile);
    }
    return tr("Buttons that play it: %1. They go back to their default behavior.")
        .arg(places.join(QStringLiteral(", ")));
}

Change MacrosController::remove(int row) {
    if (!macros.is_row(row)) {
        return {};
    }
    const store::MacroRow& macro = macros.at(row);
    if (!store::delete_macro(db, macro.id, macro.name, macro.data)) {
        // The list shows what is stored, on the macro the user meant, when it is still there.
        return {Outcome::failed, macro.id};
    }
    // Asked while the list still holds the deleted row; only reload takes it out.
    return {Outcome::done, macros.id_after_delete(row)};
}

Change MacrosController::drop_script(int row) {
    if (!macros.is_row(row)) {
        return {};
    }
    // The listed row loses its script at once, so edit_step no longer turns it away as a script
    // macro before a reload.
    macros.set_script(row, QString());
    const int id = macros.at(row).id;
    return {outcome_of(store::clear_macro_script(db, id)), id};
}

Change MacrosController::drop_steps(int row) {
    if (!macros.is_row(row)) {
        return {};
    }
    macros.set_script(row, QString());
    return {outcome_of(store::clear_macro_data(db, macros.at(row).data)), macros.at(row).id};
}

void MacrosController::begin_recording(int row) {
    recording_id = macros.is_row(row) ? macros.at(row).id : -1;
    recording_table = macros.is_row(row) ? macros.at(row).data : QString();
    recorded.begin();
    recording_failed = false;
    recording = true;
}

bool MacrosController::take_code(int32_t code) {
    if (!recording) {
        return false;
    }
    const window_model::RecordedCodes::Decision decision = recorded.take(code);
    switch (decision.kind) {
    case window_model::RecordedCodes::Kind::start:
        // The old steps are emptied here and not in begin_recording, so they last until the
        // recorder reports its start code.
        if (!store::clear_macro_data(db, recording_table)) {
            recording_failed = true;
        }
        break;
    case window_model::RecordedCodes::Kind::stop:
        return true;
    case window_model::RecordedCodes::Kind::step:
        // After one failed write no further step is stored, but codes still pass through
        // `recorded`, so the stop code is still recognized.
        if (!recording_failed && !store::append_macro_step(db, recording_table, decision.type, decision.value)) {
            recording_failed = true;
        }
        break;
    case window_model::RecordedCodes::Kind::drop:
        break;
    }
    return false;
}

Change MacrosController::end_recording(bool by_done) {
    // Cleared first: from here take_code drops whatever the recorder still sends.
    recording = false;
    // The steps of the "Done" click are already in the table, so they are read back, cut off and
    // the rest stored again. With 10 steps and a trailing click of 2, the first 8 stay; the lower
    // bound of 0 covers a table with fewer steps than the click.
    if (!recording_failed && by_done && recorded.trailing_click() > 0) {
        QVector<store::MacroDataRow> kept;
        recording_failed = !store::read_macro_steps(db, recording_table, kept);
        if (!recording_failed) {
            kept.resize(std::max(0, static_cast<int>(kept.size()) - recorded.trailing_click()));
            recording_failed = !store::replace_macro_steps(db, recording_table, kept);
        }
    }
    if (recording_failed) {
        store::clear_macro_data(db, recording_table);
        return {Outcome::failed, recording_id};
    }
    return {Outcome::done, recording_id};
}

Change MacrosController::save_script(int row, const QString& script) {
    if (!macros.is_row(row)) {
        return {};
    }
    const int id = macros.at(row).id;
    // Only the database gets the script; the listed row keeps its old one until reload.
    return {outcome_of(store::set_macro_script(db, id, script)), id};
}

} // namespace quillet::controllers
