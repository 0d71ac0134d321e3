/*
 * Runs the SQL for the profiles table, where a type of 1 marks the current profile. That mark is
 * set in two places: mark_current_profile moves it, and add_profile gives it to the first row of a
 * table it has just created. Both listings share one SELECT and one decoder, but list_profiles
 * hides a failed read while read_profiles_by_id reports it. Deleting a profile also removes the
 * keymap table its row names.
 */
#include "app/store/profile_store.h"

#include "app/store/statement_log.h"
#include "app/store/table_names.h"

#include <QSqlQuery>
#include <QVariant>

namespace quillet::store {
namespace {

// The type is an int formatted into the text, and the two placeholders take name and exe in that
// order. The keymap column is not set, so it stays NULL and append_profile reads it as an empty
// string.
bool insert_profile(const QSqlDatabase& db, const QString& name, const QString& exe, int type,
                    const char* failure_line) {
    QSqlQuery query(db);
    return exec_bound(query, QStringLiteral("INSERT INTO profiles(name,exe,type) VALUES(?,?,%1)").arg(type),
                      {name, exe}, failure_line);
}

// Ends in ORDER BY, so each user must append a sort key. The column order is the one
// append_profile reads by position, and it differs from the order in CREATE TABLE.
const char* const kSelectProfiles = "SELECT id,name,type,exe,keymap FROM profiles ORDER BY ";

// Appends the row a query stands on.
void append_profile(QVector<ProfileRow>& rows, const QSqlQuery& query) {
    ProfileRow row;
    row.id = query.value(0).toInt();
    row.name = query.value(1).toString();
    row.type = query.value(2).toInt();
    row.exe = query.value(3).toString();
    row.keymap = query.value(4).toString();
    rows.append(row);
}

} // namespace

QVector<ProfileRow> list_profiles(const QSqlDatabase& db) {
    QVector<ProfileRow> rows;
    select_rows(db, QLatin1String(kSelectProfiles) + QStringLiteral("name COLLATE NOCASE ASC"), nullptr,
                [&rows](const QSqlQuery& row) { append_profile(rows, row); });
    return rows;
}

bool read_profiles_by_id(const QSqlDatabase& db, QVector<ProfileRow>& profiles) {
    // Cleared first because rows are appended. When reading breaks off midway, the rows read so
    // far stay in the list and the result is false.
    profiles.clear();
    return read_table(db, QLatin1String(kSelectProfiles) + QStringLiteral("id"), {}, QStringLiteral("profiles"),
                      "failed to select profiles",
                      [&profiles](const QSqlQuery& row) { append_profile(profiles, row); });
}

bool mark_current_profile(const QSqlDatabase& db, int profile_id) {
    QSqlQuery query(db);
    // Must run before the marking, or it would reset the new profile too. With profile 2 current
    // and id 5 passed, this sets 2 back to type 0 and the next statement sets 5 to type 1.
    const bool cleared = exec_logged(query, QStringLiteral("UPDATE profiles SET type=0 WHERE type=1"),
                                     "failed to update profile data 1");
    // Runs even when the clearing failed. An id without a row still counts as success, so the
    // caller must pass an existing one.
    const bool marked = exec_logged(query, QStringLiteral("UPDATE profiles SET type=1 WHERE id=%1").arg(profile_id),
                                    "failed to update profile data 2");
    return cleared && marked;
}

int add_profile(const QSqlDatabase& db, const QString& name, const QString& exe) {
    if (!insert_profile(db, name, exe, 0, "failed to insert new profile")) {
        QSqlQuery create(db);
        // Succeeds only when there was no such table, so the insert with type 1 below goes into an
        // empty table and cannot create a second current profile.
        if (exec_logged(create,
                        QStringLiteral("CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, "
                                       "type INT, keymap TEXT)"),
                        nullptr)) {
            insert_profile(db, name, exe, 1, "failed to insert after create new profile");
        }
    }
    return profile_id_by_name(db, name);
}

int profile_id_by_name(const QSqlDatabase& db, const QString& name) {
    QSqlQuery query(db);
    if (exec_bound(query, QStringLiteral("SELECT id FROM profiles WHERE name=?"), {name}, nullptr) && query.next()) {
        return query.value(0).toInt();
    }
    return -1;
}

bool update_profile(const QSqlDatabase& db, int profile_id, const QString& name, const QString& exe) {
    QSqlQuery query(db);
    // The two columns are updated by separate statements, and the second runs whatever the first
    // returned. A false result can therefore mean that one of them did change.
    const bool named = exec_bound(query, QStringLiteral("UPDATE profiles SET name=? WHERE id=%1").arg(profile_id),
                                  {name}, "failed to update profile name");
    const bool exe_set = exec_bound(query, QStringLiteral("UPDATE profiles SET exe=? WHERE id=%1").arg(profile_id),
                                    {exe}, "failed to update profile name");
    return named && exe_set;
}

bool delete_profile(const QSqlDatabase& db, int profile_id, const QString& stored_keymap) {
    QSqlQuery query(db);
    if (!exec_logged(query, QStringLiteral("DELETE FROM profiles WHERE id=%1").arg(profile_id),
                     "failed to delete profile")) {
        // A profile that is still there keeps its bindings.
        return false;
    }
    // The name goes into the statement unbound, so only the checked form gets through: "keymap_12"
    // is dropped, while an empty or different name leaves nothing more to do.
    const QString table = usable_keymap_table(stored_keymap);
    return table.isEmpty() || exec_logged(query, QStringLiteral("DROP TABLE ") + table, "failed to drop keymap");
}

} // namespace quillet::store
