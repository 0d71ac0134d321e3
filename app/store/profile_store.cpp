#include "app/store/profile_store.h"

#include "common/action_codes.h"

#include "app/store/schema_form.h"
#include "app/store/statement_log.h"
#include "app/store/table_names.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace quillet::store {
namespace {

bool insert_profile(QSqlQuery& query, const QString& name, const QString& exe, int type, const char* failure_line) {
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

// The condition of the rows that name the profile: a layer or a switch to it.
QString naming_condition(int profile_id) {
    return QStringLiteral("action IN (%1,%2) AND target=%3")
        .arg(static_cast<int>(ActionCode::shift_while_held))
        .arg(static_cast<int>(ActionCode::switch_profile))
        .arg(profile_id);
}

bool table_names(const QSqlDatabase& db, const char* failed, QStringList& tables) {
    return select_rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), failed,
                       [&tables](const QSqlQuery& row) { tables.append(row.value(0).toString()); });
}

// The profile's gestures go with it, and every button that named it (a layer, a switch) goes back to its own job.
bool forget_profile_elsewhere(const QSqlDatabase& db, int profile_id) {
    const char* const failed = "failed to delete the bindings that name a deleted profile";
    QStringList tables;
    if (!table_names(db, failed, tables)) {
        return false;
    }
    const QString naming = naming_condition(profile_id);
    QSqlQuery query(db);
    for (const QString& table : tables) {
        if (is_keymap_table_name(table) &&
            !exec_logged(query, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, naming), failed)) {
            return false;
        }
    }
    return !tables.contains(QLatin1String(kGesturesTable)) ||
           exec_logged(query,
                       QStringLiteral("DELETE FROM gestures WHERE profile=%1 OR (%2)").arg(profile_id).arg(naming),
                       failed);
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
    QSqlQuery insert(db);
    if (!insert_profile(insert, name, exe, 0, nullptr)) {
        // A fresh install has no table yet: making it is the usual way of the first profile, no failure.
        bool there = true;
        if (!has_table(db, QStringLiteral("profiles"), nullptr, there) || there) {
            logged(false, insert, "failed to insert new profile");
        }
        QSqlQuery create(db);
        if (exec_logged(create,
                        QStringLiteral("CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, "
                                       "type INT, keymap TEXT)"),
                        nullptr)) {
            insert_profile(create, name, exe, 1, "failed to insert after create new profile");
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

int count_bindings_naming(const QSqlDatabase& db, int profile_id) {
    const char* const failed = "failed to count the bindings that name a profile";
    QStringList tables;
    if (!table_names(db, failed, tables)) {
        return 0;
    }
    const QString naming = naming_condition(profile_id);
    const QString own_keymap = keymap_table_name(profile_id);
    int count = 0;
    const auto add_count = [&count](const QSqlQuery& row) { count += row.value(0).toInt(); };
    for (const QString& table : tables) {
        if (is_keymap_table_name(table) && table != own_keymap) {
            select_rows(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, naming), failed, add_count);
        }
    }
    if (tables.contains(QLatin1String(kGesturesTable))) {
        select_rows(
            db, QStringLiteral("SELECT count(*) FROM gestures WHERE profile<>%1 AND (%2)").arg(profile_id).arg(naming),
            failed, add_count);
    }
    return count;
}

bool delete_profile(const QSqlDatabase& db, int profile_id, const QString& stored_keymap) {
    // The row goes together with what names it, or not at all: a gesture or a button left naming this id would act
    // for the next profile given the same id.
    QSqlDatabase connection = db;
    if (!begin_logged(connection, "failed to delete profile")) {
        return false;
    }
    QSqlQuery query(db);
    if (!exec_logged(query, QStringLiteral("DELETE FROM profiles WHERE id=%1").arg(profile_id),
                     "failed to delete profile") ||
        !forget_profile_elsewhere(db, profile_id)) {
        // A profile that is still there keeps its bindings.
        connection.rollback();
        return false;
    }
    // A keymap table that cannot be dropped is reported; the profile is gone all the same.
    const QString table = usable_keymap_table(stored_keymap);
    const bool dropped =
        table.isEmpty() || exec_logged(query, QStringLiteral("DROP TABLE ") + table, "failed to drop keymap");
    return commit_logged(connection, "failed to delete profile") && dropped;
}

} // namespace quillet::store
