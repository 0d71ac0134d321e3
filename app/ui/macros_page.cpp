#include "app/ui/macros_page.h"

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
    : ui(form), dialogs(dialogs), macros(macros), program_folder(program_folder), callback(callback), owner(owner) {}

void MacrosPage::fill(int select_id) {
    const int current = macros.reload(select_id);
    {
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

void MacrosPage::update_row(int row) {
    if (macros.list().is_row(row) && ui.list_macros->item(row) != nullptr) {
        set_item_data(ui.list_macros->item(row), macros.list().at(row));
    }
}

void MacrosPage::show_selected() {
    const int row = ui.list_macros->currentRow();
    const QStringList lines = macros.select(row);
    update_row(row);
    const bool selected = macros.list().is_row(row);
    ui.list_macros_data->clear();
    ui.list_macros_data->addItems(lines);
    ui.button_del_macro->setEnabled(selected);
    ui.button_rec_macro->setEnabled(selected);
    ui.button_script_macro->setEnabled(selected);
}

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

void MacrosPage::fill_after(const Change& change) {
    if (change.outcome == Outcome::failed) {
        dialogs.tell_store_failure();
    }
    fill(change.select_id);
}

void MacrosPage::add() {
    Profile dialog(tr("Create macro"), tr("Create macro"), dialogs.window());
    if (dialogs.exec_blurred(dialog) != 1 || dialog.name.isEmpty()) {
        return;
    }
    const Change change = macros.add(dialog.name);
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
    const QString uses = macros.uses_text(row);
    if (!uses.isEmpty()) {
        question += QLatin1Char('\n') + uses;
    }
    if (!dialogs.ask(tr("Confirm action!"), question)) {
        return;
    }
    fill_after(macros.remove(row));
}

bool MacrosPage::replace_content(int row, bool steps) {
    if (!dialogs.ask(tr("Confirm action!"), tr("Replace existing data ?"))) {
        return false;
    }
    const Change dropped = steps ? macros.drop_steps(row) : macros.drop_script(row);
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
    macros.begin_recording(row);
    {
        Macro dialog(callback, owner, dialogs.window(), program_folder);
        recording = &dialog;
        dialogs.exec_blurred(dialog);
        recording = nullptr;
    }
    // A recorder that reports from a thread of its own has queued its last codes; they belong to this recording.
    QCoreApplication::sendPostedEvents(dialogs.window(), QEvent::MetaCall);
    fill_after(macros.end_recording());
}

void MacrosPage::edit_script(quillet::CheckScriptFn check, quillet::CheckScriptExFn check_ex) {
    const int row = ui.list_macros->currentRow();
    if (!macros.list().is_row(row)) {
        return;
    }
    const QString script = macros.list().at(row).script;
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
    if (macros.take_code(code) && recording != nullptr) {
        recording->finish_record();
    }
}
