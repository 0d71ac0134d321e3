// The macros page: the list of the user's macros, the steps or script lines of the selected one, and creating,
// deleting, recording and scripting macros.
#include "app/macro_text/macro_line_text.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/table_names.h"
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "app/ui/tavo.h"
#include "ui_tavo.h"

#include <QCoreApplication>
#include <QIcon>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QThread>

using quillet::window_model::RecordedCodes;

namespace {

// Item data of list_macros.
constexpr int kMacroIdRole = Qt::UserRole;
constexpr int kMacroTableRole = Qt::UserRole + 1;
constexpr int kMacroScriptRole = Qt::UserRole + 2;

QIcon macro_icon(const QString& script) {
    return QIcon(script.isEmpty() ? QStringLiteral(":/bg/img/keymap.png") : QStringLiteral(":/bg/img/script.png"));
}

// One list line per script line; tabs would show as wide gaps in the list.
QStringList script_lines(QString script) {
    script.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = script.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (QString& line : lines) {
        line.replace(QLatin1Char('\t'), QStringLiteral("   "));
    }
    return lines;
}

} // namespace

void Tavo::fill_macros(int select_id) {
    {
        const QSignalBlocker blocker(ui->list_macros);
        ui->list_macros->clear();
        ui->list_macros_data->clear();
        ui->button_del_macro->setEnabled(false);
        ui->button_rec_macro->setEnabled(false);
        ui->button_script_macro->setEnabled(false);

        const int current = macros.reset(quillet::store::list_macros(db), select_id);
        for (int row = 0; row < macros.count(); ++row) {
            const quillet::store::MacroRow& macro = macros.at(row);
            auto* item = new QListWidgetItem(macro_icon(macro.script), macro.name);
            item->setData(kMacroIdRole, macro.id);
            item->setData(kMacroTableRole, macro.data);
            item->setData(kMacroScriptRole, macro.script);
            ui->list_macros->addItem(item);
        }
        if (current >= 0) {
            ui->list_macros->setCurrentRow(current);
        }
    }
    // Making a row current while the signals were blocked told nobody.
    on_select_macro();
}

void Tavo::set_macro_table(int row, const QString& table) {
    macros.set_data_table(row, table);
    ui->list_macros->item(row)->setData(kMacroTableRole, table);
}

void Tavo::set_macro_script(int row, const QString& script) {
    macros.set_script(row, script);
    ui->list_macros->item(row)->setData(kMacroScriptRole, script);
}

void Tavo::on_select_macro() {
    ui->list_macros_data->clear();
    const int row = ui->list_macros->currentRow();
    const bool selected = macros.is_row(row);
    ui->button_del_macro->setEnabled(selected);
    ui->button_rec_macro->setEnabled(selected);
    ui->button_script_macro->setEnabled(selected);
    if (!selected) {
        return;
    }
    const quillet::store::MacroRow macro = macros.at(row);
    QString table = macro.data;
    if (quillet::store::usable_macro_data_table(table).isEmpty()) {
        table = quillet::store::create_macro_data_table(db, macro.id);
        set_macro_table(row, table);
    }

    if (!macro.script.isEmpty()) {
        ui->list_macros_data->addItems(script_lines(macro.script));
        return;
    }
    const quillet::store::MacroDataContents contents = quillet::store::load_macro_data(db, macro.id, table);
    if (contents.table != table) {
        set_macro_table(row, contents.table);
    }
    for (const quillet::store::MacroDataRow& step : contents.rows) {
        ui->list_macros_data->addItem(quillet::macro_text::macro_line_text(step.type, step.code));
    }
}

// A recorded macro's step lines are made in the interface language; a script's lines are the script's own.
void Tavo::retranslate_macro_steps() {
    const int row = ui->list_macros->currentRow();
    if (!macros.is_row(row) || !macros.at(row).script.isEmpty()) {
        return;
    }
    const int scrolled = ui->list_macros_data->verticalScrollBar()->value();
    const int current = ui->list_macros_data->currentRow();
    on_select_macro();
    ui->list_macros_data->setCurrentRow(current);
    ui->list_macros_data->verticalScrollBar()->setValue(scrolled);
}

void Tavo::on_button_add_macro() {
    Profile dialog(tr("Create macro"), tr("Create macro"), this);
    if (exec_blurred(dialog) != 1 || dialog.name.isEmpty()) {
        return;
    }
    if (macros.name_taken(dialog.name)) {
        tell(tr("Ignore add operation"), tr("Macro name exists!"));
        return;
    }
    const int id = quillet::store::add_macro(db, dialog.name);
    if (id < 0) {
        show_store_failure();
    }
    fill_macros(id);
}

void Tavo::on_button_del_macro() {
    const int row = ui->list_macros->currentRow();
    if (!macros.is_row(row)) {
        return;
    }
    const quillet::store::MacroRow macro = macros.at(row);
    if (!ask(tr("Confirm action!"), tr("Delete macro ") + QStringLiteral("'") + macro.name + QStringLiteral("' ?"))) {
        return;
    }
    if (!quillet::store::delete_macro(db, macro.id, macro.data)) {
        show_store_failure();
        // The list shows what is stored, on the macro the user meant, when it is still there.
        fill_macros(macro.id);
        return;
    }
    fill_macros(macros.id_after_delete(row));
}

void Tavo::on_button_rec_macro() {
    const int row = ui->list_macros->currentRow();
    if (!macros.is_row(row)) {
        return;
    }
    const int id = macros.at(row).id;
    macro_table = macros.at(row).data;
    recorded.begin();
    recording_failed = false;

    if (ui->list_macros_data->count() > 0) {
        if (!ask(tr("Confirm action!"), tr("Replace existing data ?"))) {
            return;
        }
        set_macro_script(row, QString());
        if (!quillet::store::clear_macro_script(db, id)) {
            show_store_failure();
            fill_macros(id);
            return;
        }
    }

    {
        Macro dialog(record_callback, reinterpret_cast<intptr_t>(this), this, program_folder);
        macro_dialog = &dialog;
        exec_blurred(dialog);
        macro_dialog = nullptr;
    }
    // A recorder that reports from a thread of its own has queued its last codes; they belong to this recording.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (recording_failed) {
        // Half a recording could press a key it never releases; none is kept.
        quillet::store::clear_macro_data(db, macro_table);
        show_store_failure();
    }
    fill_macros(id);
}

void Tavo::on_button_script_macro() {
    const int row = ui->list_macros->currentRow();
    if (!macros.is_row(row)) {
        return;
    }
    const quillet::store::MacroRow macro = macros.at(row);
    macro_table = macro.data;

    if (ui->list_macros_data->count() > 0 && macro.script.isEmpty()) {
        if (!ask(tr("Confirm action!"), tr("Replace existing data ?"))) {
            return;
        }
        set_macro_script(row, QString());
        if (!quillet::store::clear_macro_data(db, macro_table)) {
            show_store_failure();
            fill_macros(macro.id);
            return;
        }
    }

    Script dialog(this, macro.script, check_script);
    if (exec_blurred(dialog) != 1) {
        return;
    }
    if (!quillet::store::set_macro_script(db, macro.id, dialog.result)) {
        show_store_failure();
    }
    fill_macros(macro.id);
}

void Tavo::add_record_event(int code) {
    const RecordedCodes::Decision decision = recorded.take(code);
    switch (decision.kind) {
    case RecordedCodes::Kind::start:
        if (!quillet::store::clear_macro_data(db, macro_table)) {
            recording_failed = true;
        }
        break;
    case RecordedCodes::Kind::stop:
        if (macro_dialog != nullptr) {
            macro_dialog->finish_record();
        }
        break;
    case RecordedCodes::Kind::step:
        // After one lost step the rest would play a different macro; the recording is dropped when it ends.
        if (!recording_failed && !quillet::store::append_macro_step(db, macro_table, decision.type, decision.value)) {
            recording_failed = true;
        }
        break;
    case RecordedCodes::Kind::drop:
        break;
    }
}

void QUILLET_CDECL record_callback(int32_t code, intptr_t owner) {
    auto* window = reinterpret_cast<Tavo*>(owner);
    if (window == nullptr) {
        return;
    }
    // The Windows recorder calls from the window's own thread; the X11 one from its event thread, and the
    // database and widgets belong to the window's thread. Queued calls keep the codes in their order.
    if (QThread::currentThread() == window->thread()) {
        window->add_record_event(code);
    } else {
        QMetaObject::invokeMethod(
            window, [window, code] { window->add_record_event(code); }, Qt::QueuedConnection);
    }
}
