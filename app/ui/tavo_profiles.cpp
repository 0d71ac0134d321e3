// Profiles: the profile selector's rows, choosing a profile, and adding, editing and deleting one.
#include "app/store/profile_store.h"
#include "app/ui/combo_widgets.h"
#include "app/ui/profile.h"
#include "app/ui/profile_roles.h"
#include "app/ui/tavo.h"
#include "ui_tavo.h"

#include <QIcon>
#include <QSignalBlocker>

#include <algorithm>

using quillet::window_model::ProfileList;

// Rebuilds the selector from the database; a select_id of -1 picks the stored current profile.
// Signals are blocked meanwhile, so the bindings are refreshed once, at the end, and not for each
// change of the index.
void Tavo::fill_profiles(int select_id) {
    QComboBox* combo = ui->combo_profile;
    combo->setToolTip(QString());
    {
        const QSignalBlocker blocker(combo);
        const int chosen = profiles.reset(quillet::store::list_profiles(db), tr("Add profile"), select_id);
        combo->clear();
        combo->addItem(QIcon(QStringLiteral(":bg/img/add.png")), profiles.row_text(ProfileList::kAddRow));
        // The separator takes a row of its own, so selector rows and ProfileList rows have the
        // same numbers: three profiles sit in rows 2 to 4. The setItemData calls below rely on
        // that.
        combo->insertSeparator(ProfileList::kSeparatorRow);
        const QIcon profile_icon(QStringLiteral(":bg/img/moddel.png"));
        for (int row = ProfileList::kFirstProfileRow; row < profiles.row_count(); ++row) {
            const quillet::store::ProfileRow& profile = profiles.at(row);
            combo->addItem(profile_icon, profile.name);
            combo->setItemData(row, profile.id, ProfileIdRole);
            combo->setItemData(row, profile.exe, ProfileExeRole);
            combo->setItemData(row, profile.keymap, ProfileKeymapRole);
        }
        combo->setCurrentIndex(chosen);
    }
    refresh_bindings(0);
}

void Tavo::retranslate_profile_selector() {
    profiles.set_add_text(tr("Add profile"));
    QComboBox* combo = ui->combo_profile;
    if (combo->count() > ProfileList::kAddRow) {
        combo->setItemText(ProfileList::kAddRow, profiles.row_text(ProfileList::kAddRow));
    }
    if (profiles.is_profile_row(profiles.shown_row())) {
        combo->setToolTip(profile_tool_tip(profiles.at(profiles.shown_row())));
    }
}

QString Tavo::profile_tool_tip(const quillet::store::ProfileRow& profile) {
    return profile.exe.isEmpty()
               ? tr("Standard profile")
               : tr("Profile for application") + QStringLiteral(" '") + profile.exe + QStringLiteral("'");
}

// A cancelled or refused operation leaves the selector where the click moved it; put it back on the shown profile.
void Tavo::put_selector_back() {
    // Moving the index back is not a choice by the user, so no handler may hear of it. With no
    // profile shown, shown_row() is 0, the add row.
    const QSignalBlocker blocker(ui->combo_profile);
    ui->combo_profile->setCurrentIndex(profiles.shown_row());
}

// The row must be a profile row, since at() does not check it.
void Tavo::mark_current_profile(int row) {
    if (!quillet::store::mark_current_profile(db, profiles.at(row).id)) {
        show_store_failure();
    }
}

void Tavo::on_choose_profile(int) {
    const auto* view = dynamic_cast<const QComboView*>(ui->combo_profile->view());
    // The view's pressedItem holds the row together with bits for the zone that was hit, which the
    // index alone cannot tell. With another kind of view the current index serves as a plain row.
    const int pressed = view != nullptr ? view->pressedItem : ui->combo_profile->currentIndex();
    const int row = pressed & QComboView::kRowMask;
    if (row >= ProfileList::kFirstProfileRow) {
        if (pressed & QComboView::kEditZone) {
            on_edit_profile(row);
        } else if (pressed & QComboView::kDeleteZone) {
            on_button_del_profile();
        } else {
            refresh_bindings(row);
        }
        return;
    }
    // Rows 0 and 1 hold no profile and lead to adding one; the selector shows the old profile
    // again while the dialog is open.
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
    if (profiles.name_taken(dialog.name)) {
        put_selector_back();
        tell(tr("Ignore add operation"), tr("Profile name exists!"));
        return;
    }
    // A negative id means the insert failed; the selector is still rebuilt from what is stored.
    const int id = quillet::store::add_profile(db, dialog.name, dialog.exe);
    if (id < 0) {
        show_store_failure();
    }
    fill_profiles(id);
}

void Tavo::on_edit_profile(int idx) {
    // The larger row wins, so an idx of 0 means the profile selected in the selector.
    const int row = std::max(ui->combo_profile->currentIndex(), idx);
    if (!profiles.is_profile_row(row)) {
        return;
    }
    const quillet::store::ProfileRow profile = profiles.at(row);
    Profile dialog(profile.name, profile.exe, 1, this);
    const int result = exec_blurred(dialog);
    if (result == QDialog::Accepted && !dialog.name.isEmpty()) {
        if (!profiles.name_taken_by_another(dialog.name, profile.id)) {
            if (!quillet::store::update_profile(db, profile.id, dialog.name, dialog.exe)) {
                show_store_failure();
            }
            // Reloads on the shown profile, which need not be the edited one.
            fill_profiles(profiles.shown_id());
        } else {
            tell(tr("Ignore edit operation"), tr("Profile name exists!"));
        }
    }
    put_selector_back();
}

void Tavo::on_button_del_profile() {
    const int row = ui->combo_profile->currentIndex();
    if (!profiles.is_profile_row(row)) {
        return;
    }
    // A copy, because at() refers into rows that the next rebuild replaces.
    const quillet::store::ProfileRow profile = profiles.at(row);
    if (!ask(tr("Confirm action!"),
             tr("Delete profile ") + QStringLiteral("'") + profile.name + QStringLiteral("' ?"))) {
        put_selector_back();
        return;
    }
    if (!quillet::store::delete_profile(db, profile.id, profile.keymap)) {
        show_store_failure();
        // The selector shows what is stored, still on the shown profile when it is still there.
        fill_profiles(profiles.shown_id());
        return;
    }
    // id_after_delete needs the old rows with the deleted one still among them, so it is evaluated
    // before fill_profiles reloads the list.
    fill_profiles(profiles.id_after_delete(row));
}
