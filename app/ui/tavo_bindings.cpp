// Button bindings: the markers' looks for the shown profile, the action panel and writing each kind of binding.
#include "app/models/marker_style.h"
#include "app/store/keymap_store.h"
#include "app/ui/action.h"
#include "app/ui/combo_widgets.h"
#include "app/ui/profile_roles.h"
#include "app/ui/tavo.h"
#include "app/ui/text.h"
#include "shared/action_codes.h"
#include "ui_tavo.h"

#include <QFileDialog>
#include <QIcon>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>

using quillet::ActionCode;
using namespace quillet::models;

namespace {

constexpr int kFirstProfileRow = 2;
// Item data of list_keys: actions are 1000 + code, macros 2000 + their row in list_macros.
constexpr int kActionItemBase = 1000;
constexpr int kMacroItemBase = 2000;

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
    }
    return QString();
}

void Tavo::style_marker(QPushButton* marker, const QString& base_sheet) {
    marker->setStyleSheet(base_sheet + marker_shape_suffix(marker->property("code").toUInt()));
}

void Tavo::refresh_bindings(int index) {
    QComboBox* combo = ui->combo_profile;
    int row = combo->currentIndex();
    if (index > row) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
        row = index;
    }

    selected_key = 0;
    for (QPushButton* marker : markers) {
        if (marker != nullptr) {
            style_marker(marker, unbound_marker_style());
            marker->setProperty("load", 0);
        }
    }
    ui->list_keys->clear();
    ui->list_keys->hide();
    ui->text_action->hide();

    if (row < kFirstProfileRow) {
        row = shown_index;
        // A rebuilt selector may hold fewer rows than the last shown one; then no profile is shown.
        if (row < kFirstProfileRow || row >= combo->count()) {
            return;
        }
    }

    if (shown_index >= 0 && shown_index < combo->count()) {
        combo->setItemData(shown_index, 0, HighlightRole);
    }
    combo->setItemData(row, 1, HighlightRole);
    shown_index = row;
    mark_current_profile(row);

    const int id = combo->itemData(row, ProfileIdRole).toInt();
    const QString exe = combo->itemData(row, ProfileExeRole).toString();
    const QString table = combo->itemData(row, ProfileKeymapRole).toString();
    shown_id = id;
    combo->setToolTip(exe.isEmpty() ? tr("Standard profile")
                                    : tr("Profile for application") + QStringLiteral(" '") + exe + QStringLiteral("'"));

    const quillet::store::KeymapContents keymap = quillet::store::load_keymap(db, id, table);
    if (keymap.table != table) {
        combo->setItemData(row, keymap.table, ProfileKeymapRole);
    }
    for (const quillet::store::KeymapRow& binding : keymap.rows) {
        if (binding.action < 1 || binding.id < 1 || binding.id > kMarkerCount) {
            continue;
        }
        QPushButton* marker = markers[binding.id - 1];
        if (marker != nullptr) {
            style_marker(marker, bound_marker_style());
            marker->setProperty("load", binding.action);
        }
    }
}

void Tavo::on_select_action(int ikey_id) {
    if (ikey_id == selected_key) {
        refresh_bindings(0);
        return;
    }
    selected_key = ikey_id;
    ui->list_keys->clear();
    for (QPushButton* marker : markers) {
        if (marker != nullptr) {
            style_marker(marker, marker->property("load").toInt() > 0 ? bound_marker_style() : unbound_marker_style());
        }
    }
    int current = 0;
    if (ikey_id >= 1 && ikey_id <= kMarkerCount && markers[ikey_id - 1] != nullptr) {
        QPushButton* marker = markers[ikey_id - 1];
        style_marker(marker, selected_marker_style());
        current = marker->property("load").toInt();
        ui->text_action->setText(marker->property("name").toString());
    }
    for (int n = 0; !action_name(n).isEmpty(); ++n) {
        ui->list_keys->addItem(panel_item(n == current, action_name(n), kActionItemBase + n));
    }
}

void Tavo::on_key_action(QListWidgetItem* pitem) {
    if (pitem == nullptr) {
        return;
    }
    const int value = pitem->data(Qt::UserRole).toInt();
    if (value >= kMacroItemBase) {
        on_apply_macro(value - kMacroItemBase);
    } else if (value >= kActionItemBase) {
        on_apply_action(value - kActionItemBase);
    }
}

void Tavo::on_key_info() {}

void Tavo::on_apply_action(int iaction_id) {
    const QString table = ui->combo_profile->itemData(ui->combo_profile->currentIndex(), ProfileKeymapRole).toString();
    const int key = selected_key;
    if (key < 1 || key > kMarkerCount || markers[key - 1] == nullptr) {
        return;
    }
    const uint32_t code = markers[key - 1]->property("code").toUInt();
    if (code == 0 || table.isEmpty()) {
        return;
    }
    const quillet::store::BindingValues old = quillet::store::binding_values(db, table, key);

    switch (iaction_id) {
    case static_cast<int>(ActionCode::default_behavior):
        quillet::store::clear_binding(db, table, key);
        refresh_bindings(0);
        break;
    case static_cast<int>(ActionCode::left_button):
    case static_cast<int>(ActionCode::right_button):
    case static_cast<int>(ActionCode::middle_button):
    case static_cast<int>(ActionCode::forward):
    case static_cast<int>(ActionCode::back):
        quillet::store::bind_button(db, table, key, code, iaction_id);
        refresh_bindings(0);
        break;
    case static_cast<int>(ActionCode::run_application): {
        set_blur(5.0);
        const QString path = QFileDialog::getOpenFileName(this, tr("Select software"), QString(), tr("exe (*.exe)"));
        set_blur(0.0);
        if (!path.isEmpty()) {
            quillet::store::bind_path(db, table, key, code, iaction_id, path);
            refresh_bindings(0);
        }
        break;
    }
    case static_cast<int>(ActionCode::open_folder): {
        set_blur(5.0);
        const QString path = QFileDialog::getExistingDirectory(
            this, tr("Open Directory"), QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
        set_blur(0.0);
        if (!path.isEmpty()) {
            quillet::store::bind_path(db, table, key, code, iaction_id, path);
            refresh_bindings(0);
        }
        break;
    }
    case static_cast<int>(ActionCode::macro):
        if (ui->list_macros->count() == 0) {
            Action message(this, tr("Macros list empty"), tr("Add macro first!"), 0);
            exec_blurred(message);
        } else {
            // The panel turns into the macro list; nothing is written until a macro is clicked.
            ui->list_keys->clear();
            for (int r = 0; r < ui->list_macros->count(); ++r) {
                const QString name = ui->list_macros->item(r)->text();
                ui->list_keys->addItem(panel_item(!old.macro.isEmpty() && name == old.macro, name, kMacroItemBase + r));
            }
        }
        break;
    case static_cast<int>(ActionCode::paste_text): {
        Text dialog(this, old.txt);
        if (exec_blurred(dialog) == 1 && !dialog.text.isEmpty()) {
            quillet::store::bind_text(db, table, key, code, dialog.text);
            refresh_bindings(0);
        }
        break;
    }
    default:
        break;
    }
}

void Tavo::on_apply_macro(int imacro) {
    const QString table = ui->combo_profile->itemData(ui->combo_profile->currentIndex(), ProfileKeymapRole).toString();
    const int key = selected_key;
    const uint32_t code = key >= 1 && key <= kMarkerCount && markers[key - 1] != nullptr
                              ? markers[key - 1]->property("code").toUInt()
                              : 0;
    const QString name =
        imacro >= 0 && imacro < ui->list_macros->count() ? ui->list_macros->item(imacro)->text() : QString();
    if (code != 0 && !table.isEmpty() && !name.isEmpty()) {
        quillet::store::bind_macro(db, table, key, code, name);
        refresh_bindings(0);
    }
}
