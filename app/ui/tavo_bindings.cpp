// Button bindings: the markers' looks for the shown profile, the action panel and writing each kind of binding.
#include "app/device_models/marker_style.h"
#include "app/store/keymap_store.h"
#include "app/ui/action.h"
#include "app/ui/combo_widgets.h"
#include "app/ui/file_choosers.h"
#include "app/ui/profile_roles.h"
#include "app/ui/tavo.h"
#include "app/ui/text.h"
#include "common/action_codes.h"
#include "ui_tavo.h"

#include <QIcon>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>

using quillet::ActionCode;
using namespace quillet::models;

namespace {

// Item data of list_keys: actions are 1000 + code, macros 2000 + their row in list_macros.
constexpr int kActionItemBase = 1000;
// on_key_action takes the bases off again: 1004 is action 4 and 2003 is the macro in row 3. Action
// codes must therefore stay below 1000.
constexpr int kMacroItemBase = 2000;

// The item has no parent; the list widget it is added to takes ownership and deletes it on clear.
QListWidgetItem* panel_item(bool marked, const QString& text, int data) {
    auto* item = new QListWidgetItem(
        QIcon(marked ? QStringLiteral(":bg/img/select.png") : QStringLiteral(":bg/img/deselect.png")), text);
    item->setData(Qt::UserRole, data);
    return item;
}

} // namespace

QString Tavo::action_name(int action) {
    switch (static_cast<ActionCode>(action)) {
    case ActionCode::default_behavior:
        return tr("Default behavior");
    case ActionCode::left_button:
        return tr("Left button");
    case ActionCode::right_button:
        return tr("Right button");
    case ActionCode::middle_button:
        return tr("Middle button");
    case ActionCode::forward:
        return tr("Forward");
    case ActionCode::back:
        return tr("Back");
    case ActionCode::run_application:
        return tr("Run application");
    case ActionCode::open_folder:
        return tr("Open folder");
    case ActionCode::macro:
        return tr("Macro");
    case ActionCode::paste_text:
        return tr("Paste text");
    case ActionCode::keyboard_shortcut:
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
    case ActionCode::pause_bindings:
        // Not among the ten the action list shows, which ends at the first code without a name.
        break;
    }
    return QString();
}

void Tavo::style_marker(QPushButton* marker, const QString& base_sheet) {
    marker->setStyleSheet(base_sheet + marker_shape_suffix(marker->property("code").toUInt()));
}

// Each marker shows its key's state in the shown profile: selected, bound or keeping its own job.
void Tavo::style_markers() {
    for (int key = 1; key <= bindings.key_count(); ++key) {
        // Keys count from 1 and the array from 0, so key 1 is markers[0]. The key count must not
        // exceed kMarkerCount.
        QPushButton* marker = markers[key - 1];
        const int action = bindings.action(key);
        marker->setProperty("load", action);
        if (key == bindings.selected_key()) {
            style_marker(marker, selected_marker_style());
        } else {
            style_marker(marker, action > 0 ? bound_marker_style() : unbound_marker_style());
        }
    }
}

void Tavo::refresh_bindings(int index) {
    QComboBox* combo = ui->combo_profile;
    if (index > combo->currentIndex()) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
    ui->list_keys->clear();
    ui->list_keys->hide();
    ui->text_action->hide();

    const int row = profiles.row_to_show(combo->currentIndex(), index);
    if (row < 0) {
        bindings.show_nothing();
        style_markers();
        return;
    }
    const int before = profiles.show(row);
    if (before >= 0 && before < combo->count()) {
        combo->setItemData(before, 0, HighlightRole);
    }
    combo->setItemData(row, 1, HighlightRole);
    mark_current_profile(row);

    const quillet::store::ProfileRow& profile = profiles.at(row);
    combo->setToolTip(profile_tool_tip(profile));

    const quillet::store::KeymapContents keymap = quillet::store::load_keymap(db, profile.id, profile.keymap);
    if (keymap.table != profile.keymap) {
        profiles.set_keymap(row, keymap.table);
        combo->setItemData(row, keymap.table, ProfileKeymapRole);
    }
    bindings.show_profile(keymap.table, keymap.rows);
    style_markers();
}

void Tavo::on_select_action(int ikey_id) {
    // When press_key returns false there is no panel to open for this key; the refresh clears and
    // hides it.
    if (!bindings.press_key(ikey_id)) {
        refresh_bindings(0);
        return;
    }
    ui->list_keys->clear();
    style_markers();
    if (bindings.has_key(ikey_id)) {
        ui->text_action->setText(bindings.model_key(ikey_id).name);
    }
    const int current = bindings.action(ikey_id);
    // Lists the actions by code from 0 and marks the one the key has now.
    for (int n = 0; !action_name(n).isEmpty(); ++n) {
        ui->list_keys->addItem(panel_item(n == current, action_name(n), kActionItemBase + n));
    }
}

// The panel's action rows carry their code; the macro rows carry names, which stay as they are.
void Tavo::retranslate_action_panel() {
    for (int row = 0; row < ui->list_keys->count(); ++row) {
        QListWidgetItem* item = ui->list_keys->item(row);
        const int value = item->data(Qt::UserRole).toInt();
        if (value >= kActionItemBase && value < kMacroItemBase) {
            item->setText(action_name(value - kActionItemBase));
        }
    }
}

void Tavo::on_key_action(QListWidgetItem* pitem) {
    if (pitem == nullptr) {
        return;
    }
    const int value = pitem->data(Qt::UserRole).toInt();
    // The macro range is tested first, because its values also pass the test for actions.
    if (value >= kMacroItemBase) {
        on_apply_macro(value - kMacroItemBase);
    } else if (value >= kActionItemBase) {
        on_apply_action(value - kActionItemBase);
    }
}

void Tavo::on_key_info() {}

// After a binding was written, or its write failed: the markers show what the table holds, and the panel closes.
void Tavo::finish_binding(bool written) {
    if (!written) {
        show_store_failure();
    }
    refresh_bindings(0);
}

void Tavo::on_apply_action(int iaction_id) {
    const std::optional<quillet::window_model::BindingTarget> target = bindings.target();
    // Without a target there is no key to write to, and the call does nothing.
    if (!target) {
        return;
    }
    const QString& table = target->table;
    const int key = target->key;
    const uint32_t code = target->code;
    // Read before anything is written: the old values give the dialogs their starting path and
    // text, and the macro list its mark.
    const quillet::store::BindingValues old = quillet::store::binding_values(db, table, key);

    switch (iaction_id) {
    case static_cast<int>(ActionCode::default_behavior):
        finish_binding(quillet::store::clear_binding(db, table, key));
        break;
    case static_cast<int>(ActionCode::left_button):
    case static_cast<int>(ActionCode::right_button):
    case static_cast<int>(ActionCode::middle_button):
    case static_cast<int>(ActionCode::forward):
    case static_cast<int>(ActionCode::back):
        finish_binding(quillet::store::bind_button(db, table, key, code, iaction_id));
        break;
    case static_cast<int>(ActionCode::run_application): {
        set_blur(5.0);
        const QString path =
            choose_program(this, tr("Select software"),
                           bindings.action(key) == static_cast<int>(ActionCode::run_application) ? old.exe : QString());
        set_blur(0.0);
        // An empty path leaves the binding as it is and the panel open.
        if (!path.isEmpty()) {
            finish_binding(quillet::store::bind_path(db, table, key, code, iaction_id, path));
        }
        break;
    }
    case static_cast<int>(ActionCode::open_folder): {
        set_blur(5.0);
        const QString path = choose_folder(this, tr("Open Directory"));
        set_blur(0.0);
        if (!path.isEmpty()) {
            finish_binding(quillet::store::bind_path(db, table, key, code, iaction_id, path));
        }
        break;
    }
    case static_cast<int>(ActionCode::macro):
        if (macros.count() == 0) {
            Action message(this, tr("Macros list empty"), tr("Add macro first!"), 0);
            exec_blurred(message);
        } else {
            // The panel turns into the macro list; nothing is written until a macro is clicked.
            ui->list_keys->clear();
            for (int r = 0; r < macros.count(); ++r) {
                const QString& name = macros.at(r).name;
                // The test for an empty old name keeps a macro without a name from being marked on
                // a key that has no macro.
                ui->list_keys->addItem(panel_item(!old.macro.isEmpty() && name == old.macro, name, kMacroItemBase + r));
            }
        }
        break;
    case static_cast<int>(ActionCode::paste_text): {
        Text dialog(this, old.txt);
        // An accepted but empty text is not written, so the key keeps its old binding.
        if (exec_blurred(dialog) == 1 && !dialog.text.isEmpty()) {
            finish_binding(quillet::store::bind_text(db, table, key, code, dialog.text));
        }
        break;
    }
    default:
        break;
    }
}

// Runs on a later click than the one that opened the macro list, so the target and the row are
// checked anew. The binding stores the macro's name and not its row, which is why a macro without
// a name cannot be bound.
void Tavo::on_apply_macro(int imacro) {
    const std::optional<quillet::window_model::BindingTarget> target = bindings.target();
    if (target && macros.is_row(imacro) && !macros.at(imacro).name.isEmpty()) {
        finish_binding(
            quillet::store::bind_macro(db, target->table, target->key, target->code, macros.at(imacro).name));
    }
}
