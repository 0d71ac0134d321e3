#include "app/store/database_copy.h"

#include "app/store/database.h"
#include "app/store/file_install.h"

#include <QFile>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace quillet::store {

bool with_reading_connection(const QString& path, const std::function<bool(const QSqlDatabase&)>& work) {
    const QString name = QStringLiteral("copy_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            ok = work(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool passes_integrity_check(const QSqlDatabase& db, QSqlError* error) {
    QSqlQuery query(db);
    // integrity_check answers one row "ok" for a sound file and lists the damage otherwise.
    const bool ran = query.exec(QStringLiteral("PRAGMA integrity_check"));
    if (!ran && error != nullptr) {
        *error = query.lastError();
    }
    const bool ok = ran && query.next() && query.value(0).toString() == QLatin1String("ok") && !query.next();
    query.finish();
    return ok;
}

void remove_database_files(const QString& database) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        QFile::remove(database + QLatin1String(suffix));
    }
}

bool copy_database_over(const QSqlDatabase& connection, const QString& target, QSqlError* copy_error,
                        QString* move_error) {
    const QString fresh = new_file_beside(target);
    if (copy_database(connection, fresh, copy_error) && move_over(fresh, target, move_error)) {
        return true;
    }
    QFile::remove(fresh);
    return false;
}

bool install_staged_database(const QString& staged, const QString& database, QString* error) {
    QFile::remove(database + QStringLiteral("-wal"));
    QFile::remove(database + QStringLiteral("-shm"));
    if (move_over(staged, database, error)) {
        return true;
    }
    remove_database_files(staged);
    return false;
}

} // namespace quillet::store
