// The macros page: the list of the user's macros, the steps or script lines of the selected one, and creating,
// deleting, recording and scripting macros.
#include "app/macro_text/macro_line_text.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/table_names.h"
#include "app/ui/action.h"
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "app/ui/tavo.h"
#include "shared/macro_codes.h"
#include "ui_tavo.h"

#include <QCoreApplication>
#include <QIcon>
#include <QListWidgetItem>
#include <QSignalBlocker>
#include <QThread>

namespace {

// Item data of list_macros.
constexpr int kMacroIdRole = Qt::UserRole;
constexpr int kMacroTableRole = Qt::UserRole + 1;
constexpr int kMacroScriptRole = Qt::UserRole + 2;

constexpr int32_t kStopCode = 0;
constexpr uint32_t kDelayMillisecondsMask = 0x7FFFFFFFu;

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

        int position = -1;
        for (const quillet::store::MacroRow& row : quillet::store::list_macros(db)) {
            if (row.name.startsWith(QLatin1String(quillet::store::kReservedMacroPrefix))) {
                continue;
            }
            auto* item = new QListWidgetItem(macro_icon(row.script), row.name);
            item->setData(kMacroIdRole, row.id);
            item->setData(kMacroTableRole, row.data);
            item->setData(kMacroScriptRole, row.script);
            ui->list_macros->addItem(item);
            if (select_id != -1 && row.id == select_id) {
                position = ui->list_macros->count() - 1;
            }
        }
        if (ui->list_macros->count() > 0) {
            ui->list_macros->setCurrentRow(position < 0 ? 0 : position);
        }
    }
    // Making a row current while the signals were blocked told nobody.
    on_select_macro();
}

void Tavo::on_select_macro() {
    ui->list_macros_data->clear();
    QListWidgetItem* item = ui->list_macros->currentItem();
    const bool selected = item != nullptr;
    ui->button_del_macro->setEnabled(selected);
    ui->button_rec_macro->setEnabled(selected);
    ui->button_script_macro->setEnabled(selected);
    if (!selected) {
        return;
    }
    const int id = item->data(kMacroIdRole).toInt();
    const QString script = item->data(kMacroScriptRole).toString();
    QString table = item->data(kMacroTableRole).toString();
    if (quillet::store::usable_macro_data_table(table).isEmpty()) {
        table = quillet::store::create_macro_data_table(db, id);
        item->setData(kMacroTableRole, table);
    }

    if (!script.isEmpty()) {
        ui->list_macros_data->addItems(script_lines(script));
        return;
    }
    const quillet::store::MacroDataContents contents = quillet::store::load_macro_data(db, id, table);
    if (contents.table != table) {
        item->setData(kMacroTableRole, contents.table);
    }
    for (const quillet::store::MacroDataRow& row : contents.rows) {
        ui->list_macros_data->addItem(quillet::macro_text::macro_line_text(row.type, row.code));
    }
}

void Tavo::on_button_add_macro() {
    Profile dialog(tr("Create macro"), tr("Create macro"), this);
    if (exec_blurred(dialog) != 1 || dialog.name.isEmpty()) {
        return;
    }
    for (int row = ui->list_macros->count() - 1; row >= 0; --row) {
        if (ui->list_macros->item(row)->text() == dialog.name) {
            Action message(this, tr("Ignore add operation"), tr("Macro name exists!"), 0);
            message.exec();
            return;
        }
    }
    fill_macros(quillet::store::add_macro(db, dialog.name));
}

void Tavo::on_button_del_macro() {
    const int row = ui->list_macros->currentRow();
    if (row < 0) {
        return;
    }
    const int count = ui->list_macros->count();
    const QListWidgetItem* item = ui->list_macros->item(row);
    const int id = item->data(kMacroIdRole).toInt();
    const QString table = item->data(kMacroTableRole).toString();
    const QString name = item->text();

    Action question(this, tr("Confirm action!"),
                    tr("Delete macro ") + QStringLiteral("'") + name + QStringLiteral("' ?"), 1);
    if (question.exec() != 1) {
        return;
    }
    quillet::store::delete_macro(db, id, table);
    if (count > 1) {
        // The one above takes the place of the deleted macro; after the first, the new first one does.
        const int next = row > 0 ? row - 1 : 1;
        fill_macros(ui->list_macros->item(next)->data(kMacroIdRole).toInt());
    } else {
        fill_macros(-1);
    }
}

void Tavo::on_button_rec_macro() {
    QListWidgetItem* item = ui->list_macros->currentItem();
    if (item == nullptr) {
        return;
    }
    macro_table = item->data(kMacroTableRole).toString();
    const int id = item->data(kMacroIdRole).toInt();
    event_stored = false;

    if (ui->list_macros_data->count() > 0) {
        Action question(this, tr("Confirm action!"), tr("Replace existing data ?"), 1);
        if (question.exec() != 1) {
            return;
        }
        item->setData(kMacroScriptRole, QString());
        quillet::store::clear_macro_script(db, id);
    }

    {
        Macro dialog(record_callback, reinterpret_cast<intptr_t>(this), this, program_folder);
        macro_dialog = &dialog;
        exec_blurred(dialog);
        macro_dialog = nullptr;
    }
    // A recorder that reports from a thread of its own has queued its last codes; they belong to this recording.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    fill_macros(id);
}

void Tavo::on_button_script_macro() {
    QListWidgetItem* item = ui->list_macros->currentItem();
    if (item == nullptr) {
        return;
    }
    macro_table = item->data(kMacroTableRole).toString();
    const QString script = item->data(kMacroScriptRole).toString();
    const int id = item->data(kMacroIdRole).toInt();
    event_stored = false;

    if (ui->list_macros_data->count() > 0 && script.isEmpty()) {
        Action question(this, tr("Confirm action!"), tr("Replace existing data ?"), 1);
        if (question.exec() != 1) {
            return;
        }
        item->setData(kMacroScriptRole, QString());
        quillet::store::clear_macro_data(db, macro_table);
    }

    Script dialog(this, script, check_script);
    if (exec_blurred(dialog) != 1) {
        return;
    }
    quillet::store::set_macro_script(db, id, dialog.result);
    item->setData(kMacroScriptRole, dialog.result);
    fill_macros(id);
}

void Tavo::add_record_event(int code) {
    if (code == Macro::kStartCode) {
        quillet::store::clear_macro_data(db, macro_table);
    } else if (code == kStopCode) {
        if (macro_dialog != nullptr) {
            macro_dialog->finish_record();
        }
    } else if (code < 0) {
        // A pause before the first stored event means nothing to play back.
        if (event_stored) {
            quillet::store::append_macro_step(db, macro_table, quillet::store::kDelayStep,
                                              static_cast<uint32_t>(code) & kDelayMillisecondsMask);
        }
    } else {
        const auto event = static_cast<uint32_t>(code);
        // Releases of keys and buttons held from before the first press (the click on "Start record") are left out.
        if (!event_stored && quillet::is_release(event)) {
            return;
        }
        event_stored = true;
        quillet::store::append_macro_step(db, macro_table, quillet::store::kEventStep, event);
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
