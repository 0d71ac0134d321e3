#include "app/store/gesture_store.h"

#include "app/store/schema_form.h"
#include "app/store/statement_log.h"

#include <QSqlQuery>
#include <QVariant>

#include <set>
#include <utility>

namespace quillet::store {
namespace {

const char* const kGestureFailed = "failed to update gesture";

bool is_stored_gesture(int gesture) {
    return gesture == static_cast<int>(GestureKind::hold) || gesture == static_cast<int>(GestureKind::double_click);
}

QString clear_statement(int profile_id, int key, int gesture) {
    return QStringLiteral("DELETE FROM gestures WHERE profile=%1 AND key=%2 AND gesture=%3")
        .arg(profile_id)
        .arg(key)
        .arg(gesture);
}

} // namespace

bool read_gestures(const QSqlDatabase& db, int profile_id, QVector<GestureRow>& rows) {
    rows.clear();
    std::set<std::pair<int, int>> seen;
    return read_table(db,
                      QStringLiteral("SELECT key,gesture,code,action,macro,exe,txt,args,keys,target FROM gestures "
                                     "WHERE profile=%1 ORDER BY key,gesture,id")
                          .arg(profile_id),
                      {}, QLatin1String(kGesturesTable), "failed to select gestures",
                      [&rows, &seen, profile_id](const QSqlQuery& query) {
                          GestureRow row;
                          row.profile = profile_id;
                          row.key = query.value(0).toInt();
                          row.gesture = query.value(1).toInt();
                          if (!is_stored_gesture(row.gesture) || !seen.insert({row.key, row.gesture}).second) {
                              return;
                          }
                          row.code = query.value(2).toUInt();
                          read_bound_action(query, 3, row);
                          rows.append(row);
                      });
}

bool set_gesture(const QSqlDatabase& db, const GestureRow& row) {
    if (!is_stored_gesture(row.gesture)) {
        return false;
    }
    if (row.action == ActionCode::default_behavior) {
        return clear_gesture(db, row.profile, row.key, static_cast<GestureKind>(row.gesture));
    }
    QSqlDatabase connection = db;
    if (!begin_logged(connection, kGestureFailed)) {
        return false;
    }
    QSqlQuery query(db);
    const bool written =
        exec_logged(query, gestures_table_statement(), kGestureFailed) &&
        exec_logged(query, clear_statement(row.profile, row.key, row.gesture), kGestureFailed) &&
        exec_bound(
            query,
            QStringLiteral("INSERT INTO gestures(profile,key,gesture,code,action,macro,exe,txt,args,keys,target) "
                           "VALUES(%1,%2,%3,%4,%5,?,?,?,?,%6,%7)")
                .arg(row.profile)
                .arg(row.key)
                .arg(row.gesture)
                .arg(row.code)
                .arg(static_cast<int32_t>(row.action))
                .arg(row.keys)
                .arg(row.target),
            {row.macro, row.exe, row.txt, row.args}, kGestureFailed);
    if (written && commit_logged(connection, kGestureFailed)) {
        return true;
    }
    connection.rollback();
    return false;
}

bool clear_gesture(const QSqlDatabase& db, int profile_id, int key, GestureKind gesture) {
    QSqlQuery query(db);
    return exec_logged(query, clear_statement(profile_id, key, static_cast<int>(gesture)), kGestureFailed);
}

} // namespace quillet::store
