/*
 * Connects the macro list, the step lines and their buttons to the macros controller, which holds
 * the data. User actions read the current row, hand it to the controller and pass the returned
 * Change to fill_after, which rebuilds the list; a successful step edit refreshes only the lines.
 * show_selected is the common refresh and ends in show_step. Playing runs beside this as a small
 * state machine: play starts the countdown, count_down hands the steps to the engine, and
 * show_played or stop_playing ends the try.
 */
#include "app/ui/macros_page.h"

#include "app/builder/engine_config_builder.h"
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "ui_tavo.h"

#include <QIcon>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QSignalBlocker>

using quillet::controllers::Change;
using quillet::controllers::Outcome;

namespace {

// Item data of list_macros.
constexpr int kMacroIdRole = Qt::UserRole;
constexpr int kMacroTableRole = Qt::UserRole + 1;
constexpr int kMacroScriptRole = Qt::UserRole + 2;

// Time to bring the window to play into to the front.
constexpr int kPlayCountdownSeconds = 3;

// A macro counts as scripted when its script is not empty; a new macro without content therefore
// gets the keymap picture.
QIcon macro_icon(const QString& script) {
    return QIcon(script.isEmpty() ? QStringLiteral(":/bg/img/keymap.png") : QStringLiteral(":/bg/img/script.png"));
}

void set_item_data(QListWidgetItem* item, const quillet::store::MacroRow& macro) {
    item->setData(kMacroIdRole, macro.id);
    item->setData(kMacroTableRole, macro.data);
    item->setData(kMacroScriptRole, macro.script);
}

} // namespace

MacrosPage::MacrosPage(Ui::MainDialog& form, const WindowDialogs& dialogs,
                       quillet::controllers::MacrosController& macros, const QString& program_folder,
                       quillet::RecordCallback callback, std::intptr_t owner)
    : ui(form), dialogs(dialogs), macros(macros), program_folder(program_folder), callback(callback), owner(owner) {
    countdown.setInterval(1000);
    QObject::connect(&countdown, &QTimer::timeout, [this] { count_down(); });
}

void MacrosPage::fill(int select_id) {
    const int current = macros.reload(select_id);
    {
        // Clearing and refilling would otherwise report row changes while the list is half built.
        // The inner scope lifts the block before show_selected runs.
        const QSignalBlocker blocker(ui.list_macros);
        ui.list_macros->clear();
        ui.list_macros_data->clear();
        ui.button_del_macro->setEnabled(false);
        ui.button_rec_macro->setEnabled(false);
        ui.button_script_macro->setEnabled(false);
        const quillet::window_model::MacroList& list = macros.list();
        for (int row = 0; row < list.count(); ++row) {
            auto* item = new QListWidgetItem(macro_icon(list.at(row).script), list.at(row).name);
            set_item_data(item, list.at(row));
            ui.list_macros->addItem(item);
        }
        if (current >= 0) {
            ui.list_macros->setCurrentRow(current);
        }
    }
    // Making a row current while the signals were blocked told nobody.
    show_selected();
}

// Refreshes the item data only; the icon is chosen when fill builds the row.
void MacrosPage::update_row(int row) {
    if (macros.list().is_row(row) && ui.list_macros->item(row) != nullptr) {
        set_item_data(ui.list_macros->item(row), macros.list().at(row));
    }
}

void MacrosPage::show_selected() {
    const int row = ui.list_macros->currentRow();
    // Has to come before the rest: the row's data, the step count and the pause read below are
    // those of the macro selected here.
    const QStringList lines = macros.select(row);
    update_row(row);
    const bool selected = macros.list().is_row(row);
    ui.list_macros_data->clear();
    ui.list_macros_data->addItems(lines);
    ui.button_del_macro->setEnabled(selected);
    ui.button_rec_macro->setEnabled(selected);
    ui.button_script_macro->setEnabled(selected);
    // A try covers both the countdown and the playing. Selecting another macro meanwhile must
    // neither enable the play button nor wipe the progress text.
    const bool trying = countdown.isActive() || playing;
    ui.button_play_macro->setEnabled(!macros.shown_steps().isEmpty() && !trying);
    if (!trying) {
        // What the last try came to belongs to the macro it tried.
        ui.label_play->clear();
    }
    show_step();
}

void MacrosPage::show_step() {
    const int line = ui.list_macros_data->currentRow();
    const int count = macros.shown_steps().size();
    const bool step = line >= 0 && line < count;
    ui.button_step_up->setEnabled(step && line > 0);
    ui.button_step_down->setEnabled(step && line + 1 < count);
    ui.button_step_delete->setEnabled(step);
    const std::optional<uint32_t> pause = macros.pause_at(line);
    // Filling the box is not an edit by the user, so its change handlers must not run.
    const QSignalBlocker blocker(ui.spin_pause);
    ui.spin_pause->setEnabled(pause.has_value());
    // Without a pause selected the box shows no length: the one below its range, which reads "Pause".
    ui.spin_pause->setSpecialValueText(pause ? QString() : tr("Pause"));
    // The minimum goes first, because a spin box clamps its value: with the minimum still 0, -1
    // would become 0. A box shows its special text at its minimum, which is why that text is
    // emptied for a real pause; a pause of 0 then reads as a number.
    ui.spin_pause->setMinimum(pause ? 0 : -1);
    ui.spin_pause->setValue(pause ? static_cast<int>(*pause) : -1);
}

void MacrosPage::edit_step(quillet::window_model::StepEdit edit) {
    const int row = ui.list_macros->currentRow();
    int line = ui.list_macros_data->currentRow();
    // With no pause selected the box holds -1, which becomes 4294967295 here. Only the set_pause
    // check below looks at it, but the other edits pass it on as well.
    const auto pause_ms = static_cast<uint32_t>(ui.spin_pause->value());
    // An unchanged length ends here, without a write or a refresh of the lines.
    if (edit == quillet::window_model::StepEdit::set_pause && macros.pause_at(line) == pause_ms) {
        return;
    }
    const Change change = macros.edit_step(row, line, edit, pause_ms);
    if (change.outcome == Outcome::nothing) {
        return;
    }
    if (change.outcome == Outcome::failed) {
        fill_after(change);
        return;
    }
    // show_selected clears the lines and with them the scroll position and the current line, so
    // both are put back. Scrolling to the item comes last, to bring the line into view if the
    // restored position leaves it outside.
    const int scrolled = ui.list_macros_data->verticalScrollBar()->value();
    show_selected();
    ui.list_macros_data->setCurrentRow(line);
    ui.list_macros_data->verticalScrollBar()->setValue(scrolled);
    ui.list_macros_data->scrollToItem(ui.list_macros_data->currentItem());
}

// Starts the countdown only; the engine is kept by pointer and used when the countdown ends, so it
// must outlive it.
void MacrosPage::play(quillet::engine_library::EngineLibrary& engine) {
    if (countdown.isActive() || playing || macros.shown_steps().isEmpty()) {
        return;
    }
    if (!engine.can_play()) {
        ui.label_play->setText(tr("This engine cannot play a macro once."));
        return;
    }
    player = &engine;
    // A copy, so selecting or editing another macro during the countdown does not change what gets
    // played.
    to_play = macros.shown_steps();
    seconds_left = kPlayCountdownSeconds;
    ui.label_play->setText(tr("Plays in %1 s into the window in front").arg(seconds_left));
    ui.button_play_macro->setEnabled(false);
    countdown.start();
}

void MacrosPage::count_down() {
    // From 3, the label reads 3, then 2 and 1 after the first two ticks; the third tick reaches 0
    // and falls through to playing.
    if (--seconds_left > 0) {
        ui.label_play->setText(tr("Plays in %1 s into the window in front").arg(seconds_left));
        return;
    }
    countdown.stop();
    // The engine copies the steps before it returns.
    const std::vector<macro_step> steps = quillet::builder::linked_steps(to_play);
    // The result tells whether playing began. If it did not, the button is freed again at once;
    // otherwise show_played does that at the end.
    playing = player->play_once(steps.data(), [this](bool finished) { show_played(finished); });
    ui.label_play->setText(playing ? tr("Playing...") : tr("The engine cannot play a macro now."));
    ui.button_play_macro->setEnabled(!playing && !macros.shown_steps().isEmpty());
}

// The button follows the macro selected now, which may differ from the one that was played.
void MacrosPage::show_played(bool finished) {
    playing = false;
    ui.label_play->setText(finished ? tr("Played once.") : tr("Stopped before its end."));
    ui.button_play_macro->setEnabled(!macros.shown_steps().isEmpty());
}

void MacrosPage::stop_playing() {
    // The text is cleared only while a try is under way, so the result of a finished one stays
    // readable.
    if (countdown.isActive() || playing) {
        ui.label_play->clear();
    }
    countdown.stop();
    playing = false;
    ui.button_play_macro->setEnabled(!macros.shown_steps().isEmpty());
}

// Only step lines are rebuilt. The current line and the scroll position are saved first, since
// show_selected refills the list.
void MacrosPage::retranslate() {
    const int row = ui.list_macros->currentRow();
    if (!macros.list().is_row(row) || !macros.list().at(row).script.isEmpty()) {
        return;
    }
    const int scrolled = ui.list_macros_data->verticalScrollBar()->value();
    const int current = ui.list_macros_data->currentRow();
    show_selected();
    ui.list_macros_data->setCurrentRow(current);
    ui.list_macros_data->verticalScrollBar()->setValue(scrolled);
}

// A failed write is told first, then the list is reloaded like after any other change, so it shows
// what is stored and not what was attempted.
void MacrosPage::fill_after(const Change& change) {
    if (change.outcome == Outcome::failed) {
        dialogs.tell_store_failure();
    }
    fill(change.select_id);
}

void MacrosPage::add() {
    Profile dialog(tr("Create macro"), tr("Create macro"), dialogs.window());
    // 1 is the accepted result; a cancelled dialog or an empty name adds nothing.
    if (dialogs.exec_blurred(dialog) != 1 || dialog.name.isEmpty()) {
        return;
    }
    const Change change = macros.add(dialog.name);
    // Nothing was added for a taken name, so the list and its selection are left as they are.
    if (change.outcome == Outcome::name_taken) {
        dialogs.tell(tr("Ignore add operation"), tr("Macro name exists!"));
        return;
    }
    fill_after(change);
}

void MacrosPage::remove() {
    const int row = ui.list_macros->currentRow();
    if (!macros.list().is_row(row)) {
        return;
    }
    const QString name = macros.list().at(row).name;
    QString question = tr("Delete macro ") + QStringLiteral("'") + name + QStringLiteral("' ?");
    // Where the macro is in use, the question gets a second line saying so, before anything is
    // deleted.
    const QString uses = macros.uses_text(row);
    if (!uses.isEmpty()) {
        question += QLatin1Char('\n') + uses;
    }
    if (!dialogs.ask(tr("Confirm action!"), question)) {
        return;
    }
    fill_after(macros.remove(row));
}

// `steps` picks what is dropped: true the recorded steps, false the script. Recording passes false
// and script editing true, each removing the other kind of content.
bool MacrosPage::replace_content(int row, bool steps) {
    if (!dialogs.ask(tr("Confirm action!"), tr("Replace existing data ?"))) {
        return false;
    }
    const Change dropped = steps ? macros.drop_steps(row) : macros.drop_script(row);
    // Runs before the outcome is checked, so the item data follows the controller in either case;
    // a failure then rebuilds the whole list.
    update_row(row);
    if (dropped.outcome == Outcome::failed) {
        fill_after(dropped);
        return false;
    }
    return true;
}

void MacrosPage::record() {
    const int row = ui.list_macros->currentRow();
    if (!macros.list().is_row(row)) {
        return;
    }
    if (macros.holds_content() && !replace_content(row, false)) {
        return;
    }
    // Comes before the dialog opens, since codes can arrive as soon as the recorder starts and
    // take_code passes them straight to the controller.
    macros.begin_recording(row);
    bool by_done = false;
    {
        Macro dialog(callback, owner, dialogs.window(), program_folder);
        recording = &dialog;
        dialogs.exec_blurred(dialog);
        // Cleared while the dialog still exists. Codes delivered after this point still reach the
        // controller, but take_code no longer touches a dialog about to be destroyed.
        recording = nullptr;
        by_done = dialog.cut_short();
    }
    // A recorder that reports from a thread of its own has queued its last codes; they belong to this recording.
    QCoreApplication::sendPostedEvents(dialogs.window(), QEvent::MetaCall);
    // Ends the recording only after the queued codes were delivered above; the controller is told
    // whether Done cut it short.
    fill_after(macros.end_recording(by_done));
}

void MacrosPage::edit_script(quillet::CheckScriptFn check, quillet::CheckScriptExFn check_ex) {
    const int row = ui.list_macros->currentRow();
    if (!macros.list().is_row(row)) {
        return;
    }
    const QString script = macros.list().at(row).script;
    // Only content without a script, such as recorded steps, needs the question. An existing
    // script is opened for editing and nothing is dropped.
    if (macros.holds_content() && script.isEmpty() && !replace_content(row, true)) {
        return;
    }
    Script dialog(dialogs.window(), script, check, check_ex);
    if (dialogs.exec_blurred(dialog) != 1) {
        return;
    }
    fill_after(macros.save_script(row, dialog.result));
}

void MacrosPage::take_code(int32_t code) {
    // The controller sees every code first; its true result marks the end of the recording, which
    // the dialog then shows.
    if (macros.take_code(code) && recording != nullptr) {
        recording->finish_record();
    }
}
