#include "app/store/database_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QUuid>

#include <map>

namespace quillet::store {
namespace {

const char* const kCompanions[] = {"-wal", "-shm"};

struct WatchedFile {
    QString path;
    FileIdentity opened;
    // The connection's own log and shared memory, in the order of kCompanions, once they were seen.
    std::optional<FileIdentity> companions[2];
    bool replaced = false;
    QStringList moved_aside;
};

std::map<const QSqlDriver*, WatchedFile>& watched() {
    static std::map<const QSqlDriver*, WatchedFile> files;
    return files;
}

std::function<void()>& replaced_handler() {
    static std::function<void()> handler;
    return handler;
}

// Moves the log and shared memory at the path out of SQLite's sight, keeping them, unless they are known to be the
// new file's: a file other than the one the connection had there when it was watched.
void move_companions_aside(WatchedFile& file) {
    for (int i = 0; i < 2; ++i) {
        const QString name = file.path + QLatin1String(kCompanions[i]);
        const std::optional<FileIdentity> now = file_identity(name);
        if (!now) {
            continue;
        }
        if (file.companions[i] && *file.companions[i] != *now) {
            qWarning("%s is left in place: it came with the new database file", qPrintable(name));
            continue;
        }
        const QString aside = name + QStringLiteral(".stale-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (QFile::rename(name, aside)) {
            file.moved_aside.append(aside);
        } else {
            qWarning("%s could not be moved aside: SQLite would read it as the new file's", qPrintable(name));
        }
    }
}

void note_companions(WatchedFile& file) {
    for (int i = 0; i < 2; ++i) {
        if (!file.companions[i]) {
            file.companions[i] = file_identity(file.path + QLatin1String(kCompanions[i]));
        }
    }
}

} // namespace

void watch_database_file(const QSqlDatabase& connection, std::optional<FileIdentity> opened) {
    if (!opened) {
        qWarning("%s is not watched for a replacement: it cannot be looked at", qPrintable(connection.databaseName()));
        return;
    }
    WatchedFile file;
    file.path = connection.databaseName();
    file.opened = *opened;
    note_companions(file);
    watched()[connection.driver()] = file;
}

void forget_database_file(const QSqlDatabase& connection) { watched().erase(connection.driver()); }

bool database_file_replaced(const QSqlDriver* driver) {
    const auto found = watched().find(driver);
    if (found == watched().end()) {
        return false;
    }
    WatchedFile& file = found->second;
    if (file.replaced) {
        return true;
    }
    const std::optional<FileIdentity> now = file_identity(file.path);
    if (now && *now == file.opened) {
        // SQLite makes the log at the first write and keeps that file while the connection is open: one seen while
        // the database is still ours is ours.
        note_companions(file);
        return false;
    }
    file.replaced = true;
    qWarning("%s was replaced by another program: nothing more is written to it",
             qPrintable(QDir::toNativeSeparators(file.path)));
    move_companions_aside(file);
    if (replaced_handler()) {
        replaced_handler()();
    }
    return true;
}

bool database_file_replaced(const QSqlDatabase& connection) { return database_file_replaced(connection.driver()); }

QStringList moved_aside_files(const QSqlDatabase& connection) {
    const auto found = watched().find(connection.driver());
    return found == watched().end() ? QStringList() : found->second.moved_aside;
}

void set_database_replaced_handler(std::function<void()> handler) { replaced_handler() = std::move(handler); }

bool statement_writes(const QString& statement) {
    static const QRegularExpression words(QStringLiteral("^\\s*(\\w+)\\s*(\\w*)"));
    const QRegularExpressionMatch match = words.match(statement);
    const QString first = match.captured(1).toUpper();
    if (first == QLatin1String("SELECT") || first == QLatin1String("EXPLAIN")) {
        return false;
    }
    if (first == QLatin1String("PRAGMA")) {
        // A pragma that sets something says so with "=" ("journal_mode=WAL"); the others read or check.
        return statement.contains(QLatin1Char('='));
    }
    if (first == QLatin1String("VACUUM")) {
        return match.captured(2).toUpper() != QLatin1String("INTO");
    }
    return true;
}

} // namespace quillet::store
