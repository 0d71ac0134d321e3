// Profiles: the profile selector's rows, choosing a profile, and adding, editing and deleting one.
#include "app/store/profile_store.h"
#include "app/ui/action.h"
#include "app/ui/combo_widgets.h"
#include "app/ui/profile.h"
#include "app/ui/profile_roles.h"
#include "app/ui/tavo.h"
#include "ui_tavo.h"

#include <QIcon>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Rows 0 ("Add profile") and 1 (the separator) come before the first profile.
constexpr int kFirstProfileRow = 2;

// The bottom-most row whose text equals `name` exactly, or -1.
int row_named(const QComboBox* combo, const QString& name) {
    for (int row = combo->count() - 1; row >= 0; --row) {
        if (combo->itemText(row) == name) {
            return row;
        }
    }
    return -1;
}

} // namespace

void Tavo::fill_profiles(int select_id) {
    QComboBox* combo = ui->combo_profile;
    combo->setToolTip(QString());
    {
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(QIcon(QStringLiteral(":bg/img/add.png")), tr("Add profile"));
        combo->insertSeparator(1);

        int chosen = -1;
        const QIcon profile_icon(QStringLiteral(":bg/img/moddel.png"));
        for (const quillet::store::ProfileRow& profile : quillet::store::list_profiles(db)) {
            const int row = combo->count();
            if ((select_id == -1 && profile.type == 1) || (select_id != -1 && profile.id == select_id)) {
                chosen = row;
            }
            combo->addItem(profile_icon, profile.name);
            combo->setItemData(row, profile.id, ProfileIdRole);
            combo->setItemData(row, profile.exe, ProfileExeRole);
            combo->setItemData(row, profile.keymap, ProfileKeymapRole);
        }
        if (chosen < 0) {
            chosen = combo->count() > kFirstProfileRow ? kFirstProfileRow : 0;
        }
        combo->setCurrentIndex(chosen);
    }
    refresh_bindings(0);
}

// A cancelled or refused operation leaves the selector where the click moved it; put it back on the shown profile.
void Tavo::put_selector_back() {
    const QSignalBlocker blocker(ui->combo_profile);
    ui->combo_profile->setCurrentIndex(shown_index);
}

void Tavo::mark_current_profile(int row) {
    quillet::store::mark_current_profile(db, ui->combo_profile->itemData(row, ProfileIdRole).toInt());
}

void Tavo::on_choose_profile(int) {
    const auto* view = dynamic_cast<const QComboView*>(ui->combo_profile->view());
    const int pressed = view != nullptr ? view->pressedItem : ui->combo_profile->currentIndex();
    const int row = pressed & QComboView::kRowMask;
    if (row >= kFirstProfileRow) {
        if (pressed & QComboView::kEditZone) {
            on_edit_profile(row);
        } else if (pressed & QComboView::kDeleteZone) {
            on_button_del_profile();
        } else {
            refresh_bindings(row);
        }
        return;
    }
    put_selector_back();
    on_button_add_profile();
}

void Tavo::on_button_add_profile() {
    Profile dialog(this);
    const int result = exec_blurred(dialog);
    if (result != QDialog::Accepted || dialog.name.isEmpty()) {
        put_selector_back();
        return;
    }
    // Every row takes part, so a profile cannot be named like the "Add profile" row either.
    if (row_named(ui->combo_profile, dialog.name) >= 0) {
        put_selector_back();
        Action message(this, tr("Ignore add operation"), tr("Profile name exists!"), 0);
        message.exec();
        return;
    }
    fill_profiles(quillet::store::add_profile(db, dialog.name, dialog.exe));
}

void Tavo::on_edit_profile(int idx) {
    QComboBox* combo = ui->combo_profile;
    const int row = std::max(combo->currentIndex(), idx);
    if (row < kFirstProfileRow) {
        return;
    }
    const int id = combo->itemData(row, ProfileIdRole).toInt();
    Profile dialog(combo->itemText(row), combo->itemData(row, ProfileExeRole).toString(), 1, this);
    const int result = exec_blurred(dialog);
    if (result == QDialog::Accepted && !dialog.name.isEmpty()) {
        // Keeping its own name is fine; taking another profile's, or the text of a row without a profile, is not.
        const int same_name = row_named(combo, dialog.name);
        const bool clash =
            same_name >= 0 && (same_name < kFirstProfileRow || combo->itemData(same_name, ProfileIdRole).toInt() != id);
        if (!clash) {
            quillet::store::update_profile(db, id, dialog.name, dialog.exe);
            fill_profiles(shown_id);
        } else {
            Action message(this, tr("Ignore edit operation"), tr("Profile name exists!"), 0);
            message.exec();
        }
    }
    put_selector_back();
}

void Tavo::on_button_del_profile() {
    QComboBox* combo = ui->combo_profile;
    const int row = combo->currentIndex();
    if (row < kFirstProfileRow) {
        return;
    }
    const int id = combo->itemData(row, ProfileIdRole).toInt();
    const int rows = combo->count();
    const QString keymap = combo->itemData(row, ProfileKeymapRole).toString();
    const QString name = combo->itemText(row);

    Action confirm(this, tr("Confirm action!"),
                   tr("Delete profile ") + QStringLiteral("'") + name + QStringLiteral("' ?"), 1);
    if (confirm.exec() != 1) {
        put_selector_back();
        return;
    }
    quillet::store::delete_profile(db, id, keymap);
    int next_id = shown_id;
    if (id == shown_id) {
        // The neighbour above takes over, or the one below when the first profile went.
        shown_index = 0;
        next_id = -1;
        if (rows > kFirstProfileRow + 1) {
            const int neighbour = row == kFirstProfileRow ? kFirstProfileRow + 1 : row - 1;
            next_id = combo->itemData(neighbour, ProfileIdRole).toInt();
        }
        shown_id = next_id;
    }
    fill_profiles(next_id);
}
