#pragma once
// The profiles table: listing, marking the current profile, adding, editing and deleting profiles.

#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace quillet::store {

struct ProfileRow {
    int id = 0;
    QString name;
    int type = 0; // 1 on the current profile
    QString exe;
    QString keymap; // as stored; pass it through usable_keymap_table before use
};

// Every profile by name, ASCII letters without case. Empty when the table is missing.
QVector<ProfileRow> list_profiles(const QSqlDatabase& db);

// Every profile in the order stored (by id), as the engine gets them. A missing table holds none; false when the
// table cannot be read.
bool read_profiles_by_id(const QSqlDatabase& db, QVector<ProfileRow>& profiles);

// Makes the profile with this id the only one with type 1; false when a statement failed.
bool mark_current_profile(const QSqlDatabase& db, int profile_id);

// Inserts a profile with type 0; when that fails the profiles table is created and the profile is inserted once
// more with type 1, so the first profile ever becomes the current one. Then looks the new id up by name.
// The new id, or -1 when it cannot be found.
int add_profile(const QSqlDatabase& db, const QString& name, const QString& exe);

// Id of the first profile with exactly this name, -1 when none.
int profile_id_by_name(const QSqlDatabase& db, const QString& name);

// Changes name and executable name; the keymap table, named after the id, stays valid. false when a statement
// failed.
bool update_profile(const QSqlDatabase& db, int profile_id, const QString& name, const QString& exe);

// How many bindings of other profiles (clicks, holds, double clicks) name the profile: a layer or a switch to it,
// which a delete sends back to their own job. 0 when none does or they cannot be counted (logged).
int count_bindings_naming(const QSqlDatabase& db, int profile_id);

// Deletes the row, then drops its keymap table when the stored name is of the program's own form; a row that could
// not be deleted keeps its table. false when a statement failed: a keymap table left behind would hand its
// bindings to the next profile given the same id.
bool delete_profile(const QSqlDatabase& db, int profile_id, const QString& stored_keymap);

} // namespace quillet::store
