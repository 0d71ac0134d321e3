#include "app/store/backup_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace quillet::store {
namespace {

// Every SQLite database file begins with these 16 bytes.
constexpr char kSqliteHeader[] = "SQLite format 3";
constexpr int kSqliteHeaderSize = 16;

bool has_sqlite_header(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(kSqliteHeaderSize);
    return head == QByteArray(kSqliteHeader, kSqliteHeaderSize);
}

bool passes_integrity_check(const QString& path) {
    // A connection of its own, so the program's default connection is neither used nor disturbed.
    const QString name = QStringLiteral("backup_check_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // integrity_check answers one row "ok" for a sound file and lists the damage otherwise.
            ok = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() &&
                 query.value(0).toString() == QLatin1String("ok") && !query.next();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The files SQLite keeps beside a database while it is open in write-ahead mode.
void remove_log_files(const QString& database) {
    QFile::remove(database + QStringLiteral("-wal"));
    QFile::remove(database + QStringLiteral("-shm"));
}

} // namespace

QString proposed_backup_name(const QDateTime& when) { return when.toString(QStringLiteral("ddMMyyyy_hhmmss")); }

QString with_backup_extension(const QString& path) {
    if (path.endsWith(QLatin1String(".tavo"), Qt::CaseInsensitive)) {
        return path;
    }
    return path + QStringLiteral(".tavo");
}

bool copy_backup(const QString& database, const QString& target) { return QFile::copy(database, target); }

bool is_valid_database(const QString& path) { return has_sqlite_header(path) && passes_integrity_check(path); }

QString safety_copy_path(const QString& config_folder) { return config_folder + QStringLiteral("/db.bak"); }

QString staged_backup_path(const QString& database) { return database + QStringLiteral(".restore"); }

bool stage_backup(const QString& chosen, const QString& database) {
    const QString staged = staged_backup_path(database);
    QFile::remove(staged);
    remove_log_files(staged);
    if (!QFile::copy(chosen, staged)) {
        return false;
    }
    // QFile::copy keeps the source's permissions; the database must be writable once it is in place.
    QFile::setPermissions(staged, QFile::permissions(staged) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    const bool valid = is_valid_database(staged);
    remove_log_files(staged);
    if (!valid) {
        QFile::remove(staged);
    }
    return valid;
}

InstallResult install_staged_backup(const QString& database, const QString& safety_copy) {
    const QString staged = staged_backup_path(database);
    if (!QFileInfo::exists(staged)) {
        return InstallResult::kept_current;
    }
    if (QFileInfo::exists(database)) {
        QFile::remove(safety_copy);
        // Without a safety copy the previous database would be lost, so it is not replaced.
        if (!QFile::copy(database, safety_copy) || !QFile::remove(database)) {
            QFile::remove(staged);
            return InstallResult::kept_current;
        }
    }
    remove_log_files(database);
    if (QFile::rename(staged, database)) {
        return InstallResult::installed;
    }
    QFile::remove(staged);
    QFile::copy(safety_copy, database);
    return InstallResult::kept_current;
}

} // namespace quillet::store
