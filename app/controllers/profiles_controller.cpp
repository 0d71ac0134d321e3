/*
 * Joins the stored profiles, the list behind the selector and the bindings on show. reload fills
 * the list from the database; show then picks a row, marks it current, loads its keymap and hands
 * the bindings on. add, edit and remove write to the database and leave the list as it was, so a
 * reload with the id they return on success brings the selector up to date.
 */
#include "app/controllers/profiles_controller.h"

#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/profile_store.h"

namespace quillet::controllers {

ProfilesController::ProfilesController(QSqlDatabase& db, window_model::ShownBindings& bindings)
    : db(db), bindings(bindings) {}

int ProfilesController::reload(int select_id, const QString& add_text) {
    return profiles.reset(store::list_profiles(db), add_text, select_id);
}

ProfilesController::Shown ProfilesController::show(int current_row, int requested_row) {
    Shown shown;
    shown.row = profiles.row_to_show(current_row, requested_row);
    // A negative row means there is no profile to show: the bindings are emptied and the database
    // is left alone.
    if (shown.row < 0) {
        bindings.show_nothing();
        return shown;
    }
    shown.unmarked_row = profiles.show(shown.row);
    const store::ProfileRow& profile = profiles.at(shown.row);
    shown.mark_failed = !store::mark_current_profile(db, profile.id);
    const store::KeymapContents keymap = store::load_keymap(db, profile.id, profile.keymap);
    // load_keymap may answer with another table name than the row holds. The list takes it over,
    // so that a later remove hands delete_profile the present name.
    if (keymap.table != profile.keymap) {
        profiles.set_keymap(shown.row, keymap.table);
        shown.keymap_changed = true;
    }
    QVector<store::GestureRow> gestures;
    // An unreadable gestures table is logged by the store; the clicks are shown all the same.
    store::read_gestures(db, profile.id, gestures);
    bindings.show_profile(keymap.table, keymap.rows, profile.id, gestures);
    return shown;
}

QString ProfilesController::kind_text(int row) const {
    const QString& exe = profiles.at(row).exe;
    return exe.isEmpty() ? tr("Standard profile")
                         : tr("Profile for application") + QStringLiteral(" '") + exe + QStringLiteral("'");
}

QString ProfilesController::row_kind(int row) const {
    if (!profiles.is_profile_row(row)) {
        return QString();
    }
    const QString& exe = profiles.at(row).exe;
    // The shown profile is also the fallback, so its line says both: bound to game.exe it reads
    // "for game.exe, applies elsewhere", while another row bound to it reads "for game.exe".
    if (row == profiles.shown_row()) {
        return exe.isEmpty() ? tr("standard, applies elsewhere") : tr("for %1, applies elsewhere").arg(exe);
    }
    return exe.isEmpty() ? tr("standard") : tr("for %1").arg(exe);
}

QString ProfilesController::fallback_line() const {
    if (!profiles.is_profile_row(profiles.shown_row())) {
        return tr("No profile yet: every button keeps its own job.");
    }
    return tr("Where no application profile matches, the profile shown last applies: %1")
        .arg(profiles.at(profiles.shown_row()).name);
}

Change ProfilesController::add(const QString& name, const QString& exe) {
    if (profiles.name_taken(name)) {
        return {Outcome::name_taken, profiles.shown_id()};
    }
    const int id = store::add_profile(db, name, exe);
    // A negative id means the store added nothing. It goes out as it is, so the caller has to look
    // at the outcome before using the id.
    return {id < 0 ? Outcome::failed : Outcome::done, id};
}

Change ProfilesController::edit(int row, const QString& name, const QString& exe) {
    if (!profiles.is_profile_row(row)) {
        return {Outcome::nothing, profiles.shown_id()};
    }
    const int id = profiles.at(row).id;
    // The profile's own id goes along so that an edit of the executable alone, with the name
    // unchanged, is not refused.
    if (profiles.name_taken_by_another(name, id)) {
        return {Outcome::name_taken, profiles.shown_id()};
    }
    const bool written = store::update_profile(db, id, name, exe);
    return {written ? Outcome::done : Outcome::failed, profiles.shown_id()};
}

int ProfilesController::bindings_naming(int row) const {
    return profiles.is_profile_row(row) ? store::count_bindings_naming(db, profiles.at(row).id) : 0;
}

Change ProfilesController::remove(int row) {
    if (!profiles.is_profile_row(row)) {
        return {Outcome::nothing, profiles.shown_id()};
    }
    const store::ProfileRow& profile = profiles.at(row);
    if (!store::delete_profile(db, profile.id, profile.keymap)) {
        // The selector shows what is stored, still on the shown profile when it is still there.
        return {Outcome::failed, profiles.shown_id()};
    }
    // Asked while the list still holds the deleted row: the row number stands for this profile
    // only until the next reload.
    return {Outcome::done, profiles.id_after_delete(row)};
}

} // namespace quillet::controllers
