/*
 * Mirrors the controller's profile list into a combo box whose row numbers equal the list's, so an
 * index can pass between them unchanged. Additions, edits and deletions go through a dialog or
 * question to the controller, and its answer leads to a complete refill, which ends by showing the
 * selected profile and its bindings. Programmatic moves of the selector are made with its signals
 * blocked. The controller's list must therefore be reloaded before the box is rebuilt from it.
 */
#include "app/ui/profiles_page.h"

#include "app/ui/combo_widgets.h"
#include "app/ui/profile.h"
#include "app/ui/profile_roles.h"
#include "ui_tavo.h"

#include <QIcon>
#include <QSignalBlocker>

#include <algorithm>

using quillet::controllers::Change;
using quillet::controllers::Outcome;
using quillet::window_model::ProfileList;

namespace {

// Blocking the signals keeps a move made by the program from reaching slots meant for the user's
// choice.
void stand_on(QComboBox* combo, int row) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(row);
}

} // namespace

// The page keeps references only, so all four objects must outlive it.
ProfilesPage::ProfilesPage(Ui::MainDialog& form, const WindowDialogs& dialogs,
                           quillet::controllers::ProfilesController& profiles, ButtonsPage& buttons)
    : ui(form), dialogs(dialogs), profiles(profiles), buttons(buttons) {}

void ProfilesPage::fill(int select_id) {
    QComboBox* combo = ui.combo_profile;
    combo->setToolTip(QString());
    // The reload comes first: the rows below are read from the refreshed list, and its answer is
    // the row to select.
    const int chosen = profiles.reload(select_id, tr("Add profile"));
    {
        // clear, addItem and setCurrentIndex would each announce a changed index while the rows
        // are half built. The scope ends the block before the profile is shown.
        const QSignalBlocker blocker(combo);
        const ProfileList& list = profiles.list();
        combo->clear();
        combo->addItem(QIcon(QStringLiteral(":bg/img/add.png")), list.row_text(ProfileList::kAddRow));
        // The separator takes up a row of its own, which keeps the profile rows at the same
        // numbers as in the list.
        combo->insertSeparator(ProfileList::kSeparatorRow);
        const QIcon profile_icon(QStringLiteral(":bg/img/moddel.png"));
        for (int row = ProfileList::kFirstProfileRow; row < list.row_count(); ++row) {
            const quillet::store::ProfileRow& profile = list.at(row);
            combo->addItem(profile_icon, profile.name);
            combo->setItemData(row, profile.id, ProfileIdRole);
            combo->setItemData(row, profile.exe, ProfileExeRole);
            combo->setItemData(row, profile.keymap, ProfileKeymapRole);
        }
        combo->setCurrentIndex(chosen);
    }
    // Zero does not lie past the row just selected, so this shows that row.
    show(0);
}

void ProfilesPage::show_kinds() {
    QComboBox* combo = ui.combo_profile;
    for (int row = ProfileList::kFirstProfileRow; row < combo->count(); ++row) {
        combo->setItemData(row, profiles.row_kind(row), SecondLineRole);
        combo->setItemData(row, profiles.kind_text(row), Qt::ToolTipRole);
    }
    ui.label_fallback->setText(profiles.fallback_line());
}

void ProfilesPage::show(int index) {
    QComboBox* combo = ui.combo_profile;
    // Moves down only: standing on 2 with index 4 goes to 4, while standing on 5 with index 3
    // stays on 5.
    if (index > combo->currentIndex()) {
        stand_on(combo, index);
    }
    buttons.close_panel();
    const quillet::controllers::ProfilesController::Shown shown = profiles.show(combo->currentIndex(), index);
    // A negative row means there is no profile to mark; the kinds and bindings are still refreshed
    // below.
    if (shown.row >= 0) {
        // The old mark goes before the new one is set, so the highlight survives when both are the
        // same row. The count check skips a row that the box no longer has.
        if (shown.unmarked_row >= 0 && shown.unmarked_row < combo->count()) {
            combo->setItemData(shown.unmarked_row, 0, HighlightRole);
        }
        combo->setItemData(shown.row, 1, HighlightRole);
        combo->setToolTip(profiles.kind_text(shown.row));
        if (shown.keymap_changed) {
            // The box holds its own copy of the keymap, which has to follow the list's.
            combo->setItemData(shown.row, profiles.list().at(shown.row).keymap, ProfileKeymapRole);
        }
    }
    show_kinds();
    // Told only once the selector is up to date; the bindings are shown whether or not the mark
    // was stored.
    if (shown.mark_failed) {
        dialogs.tell_store_failure();
    }
    buttons.show_bindings();
}

void ProfilesPage::retranslate() {
    // The controller takes the new text first, because the row text is read back from it below.
    profiles.retranslate(tr("Add profile"));
    QComboBox* combo = ui.combo_profile;
    // Before the first fill the box has no rows to rename.
    if (combo->count() > ProfileList::kAddRow) {
        combo->setItemText(ProfileList::kAddRow, profiles.list().row_text(ProfileList::kAddRow));
    }
    if (profiles.list().is_profile_row(profiles.list().shown_row())) {
        combo->setToolTip(profiles.kind_text(profiles.list().shown_row()));
    }
    show_kinds();
}

void ProfilesPage::put_back() { stand_on(ui.combo_profile, profiles.list().shown_row()); }

// Refills after a failure too, so the selector shows what the reload finds rather than the
// attempted change. Callers handle a taken name themselves and do not come here with it.
void ProfilesPage::fill_after(const Change& change) {
    if (change.outcome == Outcome::failed) {
        dialogs.tell_store_failure();
    }
    fill(change.select_id);
}

void ProfilesPage::choose() {
    const auto* view = dynamic_cast<const QComboView*>(ui.combo_profile->view());
    // The pressed item carries the row and the icon zone in one number, which the masks take
    // apart. With another kind of view the plain current index stands in.
    const int pressed = view != nullptr ? view->pressedItem : ui.combo_profile->currentIndex();
    const int row = pressed & QComboView::kRowMask;
    if (row >= ProfileList::kFirstProfileRow) {
        if (pressed & QComboView::kEditZone) {
            edit(row);
        } else if (pressed & QComboView::kDeleteZone) {
            // Takes no row: it acts on the one the selector stands on, which the click has moved.
            remove();
        } else {
            show(row);
        }
        return;
    }
    // Any row above the profiles lands here. The selector returns to the shown profile before the
    // dialog opens.
    put_back();
    add();
}

void ProfilesPage::add() {
    Profile dialog(dialogs.window());
    // An empty name is treated like a cancel.
    if (dialogs.exec_blurred(dialog) != QDialog::Accepted || dialog.name.isEmpty()) {
        put_back();
        return;
    }
    const Change change = profiles.add(dialog.name, dialog.exe);
    if (change.outcome == Outcome::name_taken) {
        put_back();
        dialogs.tell(tr("Ignore add operation"), tr("Profile name exists!"));
        return;
    }
    fill_after(change);
}

void ProfilesPage::edit(int index) {
    // The lower row on screen wins: standing on 4 with index 2 edits row 4, and with index 5 edits
    // row 5.
    const int row = std::max(ui.combo_profile->currentIndex(), index);
    if (!profiles.list().is_profile_row(row)) {
        return;
    }
    const quillet::store::ProfileRow profile = profiles.list().at(row);
    Profile dialog(profile.name, profile.exe, 1, dialogs.window());
    if (dialogs.exec_blurred(dialog) == QDialog::Accepted && !dialog.name.isEmpty()) {
        const Change change = profiles.edit(row, dialog.name, dialog.exe);
        if (change.outcome == Outcome::name_taken) {
            dialogs.tell(tr("Ignore edit operation"), tr("Profile name exists!"));
        } else {
            fill_after(change);
        }
    }
    // Reached after a cancel, an empty name, a taken name and a refill alike.
    put_back();
}

void ProfilesPage::remove() {
    const int row = ui.combo_profile->currentIndex();
    if (!profiles.list().is_profile_row(row)) {
        return;
    }
    const QString name = profiles.list().at(row).name;
    QString question = tr("Delete profile ") + QStringLiteral("'") + name + QStringLiteral("' ?");
    // Only a count above zero adds the second line; with 3 such bindings it ends in "3.", and with
    // none the question stays one line.
    if (const int naming = profiles.bindings_naming(row); naming > 0) {
        question += QLatin1Char('\n') + tr("Buttons of other profiles that shift or switch to it go back to their "
                                           "own job: %1.")
                                            .arg(naming);
    }
    if (!dialogs.ask(tr("Confirm action!"), question)) {
        put_back();
        return;
    }
    fill_after(profiles.remove(row));
}
