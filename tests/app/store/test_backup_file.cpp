/*
 * Takes backups through copying, validation and the two steps of a restore, using real SQLite
 * files in a temporary folder. stage_backup first puts a checked copy of the backup at
 * staged_backup_path, then install_staged_backup moves the current database to the safety copy and
 * the staged one into its place. The tests compare whole files byte by byte where nothing may
 * change, and read the macro names where the contents matter. The helpers open and close
 * connections of their own, so no test holds the database open while it is being replaced.
 */
#include "app/store/backup_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quillet::store;

// A file that cannot be opened gives the same empty result as an empty file, so tests that care
// about existence ask QFileInfo.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole contents, so no tail of a longer earlier file remains.
void write_all(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Runs statements on a database file through a connection of the test's own.
void run_sql(const QString& path, const QStringList& statements) {
    // Qt keeps connections in a registry by name; a fresh UUID avoids replacing one that is
    // already there.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
    }
    // Comes after the inner block, because Qt requires the database and query objects to be gone
    // before their connection is removed. The file is closed by then and can be copied or
    // replaced.
    QSqlDatabase::removeDatabase(name);
}

// Returns the names in the order they were inserted. A file that does not open, or has no macros
// table, gives an empty list, which then fails the comparison with the expected names.
std::vector<std::string> macro_names(const QString& path) {
    std::vector<std::string> names;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT name FROM macros ORDER BY id"));
            while (query.next()) {
                names.push_back(query.value(0).toString().toStdString());
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return names;
}

void make_macro_database(const QString& path, const QStringList& macros) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(
            QStringLiteral("CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)")));
        for (const QString& macro : macros) {
            ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO macros(name) VALUES(?)")));
            // Binding the name lets a test use one with a quote in it, such as "it's quoted".
            query.addBindValue(macro);
            ASSERT_TRUE(query.exec());
        }
    }
    QSqlDatabase::removeDatabase(name);
}

class BackupFile : public testing::Test {
protected:
    // Qt's SQL drivers need an application object. It is made once for the suite, and its
    // arguments are static because QCoreApplication keeps referring to argc and argv for as long
    // as it lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char arg0[] = "test_backup_file";
        static char* argv[] = {arg0, nullptr};
        static QCoreApplication app(argc, argv);
    }

    // Prepares only the config folder and the paths; each test creates the database and the safety
    // copy it needs.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        config = dir.path() + QStringLiteral("/config");
        ASSERT_TRUE(QDir().mkpath(config));
        database = config + QStringLiteral("/db.sqlite");
        safety = config + QStringLiteral("/db.bak");
    }

    // Backups lie beside the config folder, not in it, so they cannot collide with the database,
    // the safety copy or the staged file.
    QString file(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir dir;
    QString config;
    QString database;
    QString safety;
};

// Each part is padded with zeros, so 00:07:03 on 9 January 2025 becomes 09012025_000703.
TEST(BackupName, IsDayMonthYearUnderscoreTime) {
    const std::pair<QDateTime, const char*> cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(14, 15, 0)), "05032024_141500"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "31122026_235959"},
        {QDateTime(QDate(2025, 1, 9), QTime(0, 7, 3)), "09012025_000703"},
    };
    for (const auto& [when, name] : cases) {
        EXPECT_EQ(proposed_backup_name(when).toStdString(), name);
    }
}

// Only the end of the file name counts, in either case: MINE.TAVO stays as it is, while
// mine.tavo.old gets a second extension, and the .tavo in a folder's name does not count.
TEST(BackupName, GetsTheTavoExtensionOnlyWhenMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/05032024_141500", "/home/u/05032024_141500.tavo"},
        {"/home/u/mine.tavo", "/home/u/mine.tavo"},
        {"/home/u/MINE.TAVO", "/home/u/MINE.TAVO"},
        {"/home/u/mine.bak", "/home/u/mine.bak.tavo"},
        {"/home/u.tavo/mine", "/home/u.tavo/mine.tavo"},
        {"/home/u/mine.tavo.old", "/home/u/mine.tavo.old.tavo"},
    };
    for (const auto& [typed, stored] : cases) {
        EXPECT_EQ(with_backup_extension(QString::fromUtf8(typed)).toStdString(), stored);
    }
}

TEST_F(BackupFile, CopyNeverOverwrites) {
    make_macro_database(database, {QStringLiteral("jump")});
    const QString target = file("backup.tavo");
    ASSERT_TRUE(copy_backup(database, target));
    EXPECT_EQ(read_all(target), read_all(database));

    // Different bytes in the target make an overwrite visible; with the first copy still there, a
    // second copy would look the same.
    write_all(target, "older backup");
    EXPECT_FALSE(copy_backup(database, target));
    EXPECT_EQ(read_all(target), QByteArray("older backup"));
}

TEST_F(BackupFile, OnlyASoundDatabaseIsValid) {
    const QString sound = file("sound.tavo");
    make_macro_database(sound, {QStringLiteral("a"), QStringLiteral("b")});

    const QString empty = file("empty.tavo");
    write_all(empty, QByteArray());
    const QString garbage = file("garbage.tavo");
    write_all(garbage, QByteArray("this is not a database at all, just some words").repeated(100));
    // The right first bytes alone do not make a database.
    const QString header_only = file("header.tavo");
    // The length is passed because the 16 header bytes end in a zero byte, at which a QByteArray
    // made from the bare literal would stop.
    write_all(header_only, QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a'));

    // A real database whose pages were partly overwritten.
    const QString damaged = file("damaged.tavo");
    {
        QStringList statements = {QStringLiteral("CREATE TABLE t(v TEXT)"), QStringLiteral("CREATE INDEX i ON t(v)")};
        // 400 rows of 200 characters are about 80,000 bytes in the table and as much again in the
        // index, far above the 32,768 bytes that the size check below asks for.
        for (int i = 0; i < 400; ++i) {
            statements << QStringLiteral("INSERT INTO t VALUES('%1')").arg(QString(200, QChar('a' + i % 26)));
        }
        run_sql(damaged, statements);
        QByteArray bytes = read_all(damaged);
        ASSERT_GT(bytes.size(), 8 * 4096);
        // Overwrites bytes 12,288 to 16,383, which is the fourth page when pages are 4,096 bytes.
        // The header and the first page stay intact, so a test of the header alone would still
        // accept this file.
        bytes.replace(3 * 4096, 4096, QByteArray(4096, '\x7f'));
        write_all(damaged, bytes);
    }
    // Root reads any file whatever its mode, so a folder stands for a file that cannot be read.
    const QString unreadable = file("folder.tavo");
    ASSERT_TRUE(QDir().mkpath(unreadable));

    EXPECT_TRUE(is_valid_database(sound));
    for (const QString& bad : {empty, garbage, header_only, damaged, unreadable, file("missing.tavo")}) {
        EXPECT_FALSE(is_valid_database(bad)) << bad.toStdString();
    }
    // SQLite creates a missing file when it opens one in its default mode; the validity check must
    // not leave one behind.
    EXPECT_FALSE(QFileInfo::exists(file("missing.tavo")));
}

TEST_F(BackupFile, RestoreReplacesTheDatabaseAndKeepsTheOldOneAsSafetyCopy) {
    make_macro_database(database, {QStringLiteral("current")});
    const QByteArray before = read_all(database);
    const QString backup = file("backup.tavo");
    make_macro_database(backup, {QStringLiteral("restored"), QStringLiteral("it's quoted")});

    // The slow and uncertain part, reading and checking the backup, happens here while the
    // database is still untouched. A false result would mean there is nothing to install.
    ASSERT_TRUE(stage_backup(backup, database));
    EXPECT_EQ(read_all(database), before) << "staging must not touch the database";
    EXPECT_EQ(install_staged_backup(database, safety), InstallResult::installed);

    EXPECT_EQ(macro_names(database), (std::vector<std::string>{"restored", "it's quoted"}));
    // The safety copy holds exactly the bytes the database had before the restore, not merely the
    // same macros.
    EXPECT_EQ(read_all(safety), before);
    EXPECT_FALSE(QFileInfo::exists(staged_backup_path(database)));
    EXPECT_TRUE(QFileInfo(database).isWritable());
}

TEST_F(BackupFile, SecondRestoreReplacesTheSafetyCopy) {
    make_macro_database(database, {QStringLiteral("first")});
    const QString one = file("one.tavo");
    const QString two = file("two.tavo");
    make_macro_database(one, {QStringLiteral("one")});
    make_macro_database(two, {QStringLiteral("two")});

    ASSERT_TRUE(stage_backup(one, database));
    ASSERT_EQ(install_staged_backup(database, safety), InstallResult::installed);
    // Taken between the two restores: after the second one the safety copy must hold the first
    // restored state, and the original database is no longer kept.
    const QByteArray restored_first = read_all(database);
    ASSERT_TRUE(stage_backup(two, database));
    ASSERT_EQ(install_staged_backup(database, safety), InstallResult::installed);

    EXPECT_EQ(read_all(safety), restored_first);
    EXPECT_EQ(macro_names(database), std::vector<std::string>{"two"});
}

TEST_F(BackupFile, RestoringTheSafetyCopyOrTheDatabaseItselfLosesNothing) {
    make_macro_database(database, {QStringLiteral("previous")});
    const QString backup = file("backup.tavo");
    make_macro_database(backup, {QStringLiteral("restored")});
    ASSERT_TRUE(stage_backup(backup, database));
    ASSERT_EQ(install_staged_backup(database, safety), InstallResult::installed);

    // Going back to the safety copy: the copy is read before it is replaced.
    ASSERT_TRUE(stage_backup(safety, database));
    ASSERT_EQ(install_staged_backup(database, safety), InstallResult::installed);
    EXPECT_EQ(macro_names(database), std::vector<std::string>{"previous"});
    EXPECT_EQ(macro_names(safety), std::vector<std::string>{"restored"});

    // Source and target are the same file here; because staging writes to a third path, the
    // database is not truncated while it is being read.
    ASSERT_TRUE(stage_backup(database, database));
    ASSERT_EQ(install_staged_backup(database, safety), InstallResult::installed);
    EXPECT_EQ(macro_names(database), std::vector<std::string>{"previous"});
}

TEST_F(BackupFile, RefusedFilesLeaveEverythingAsItWas) {
    make_macro_database(database, {QStringLiteral("mine")});
    // Not a database at all: a refused restore must leave even this file alone, so any change to
    // it shows.
    write_all(safety, "old safety copy");
    const QByteArray before = read_all(database);

    const QString empty = file("empty.tavo");
    write_all(empty, QByteArray());
    const QString garbage = file("garbage.tavo");
    write_all(garbage, QByteArray(10000, '\x01'));
    const QString unreadable = file("folder.tavo");
    ASSERT_TRUE(QDir().mkpath(unreadable));

    for (const QString& bad : {empty, garbage, unreadable, file("missing.tavo")}) {
        EXPECT_FALSE(stage_backup(bad, database)) << bad.toStdString();
        EXPECT_FALSE(QFileInfo::exists(staged_backup_path(database)));
        // With nothing staged, the install reports kept_current and must not touch the safety copy
        // either.
        EXPECT_EQ(install_staged_backup(database, safety), InstallResult::kept_current);
        EXPECT_EQ(read_all(database), before);
        EXPECT_EQ(read_all(safety), QByteArray("old safety copy"));
    }
}

TEST_F(BackupFile, KeepsTheDatabaseWhenNoSafetyCopyCanBeMade) {
    make_macro_database(database, {QStringLiteral("mine")});
    const QByteArray before = read_all(database);
    const QString backup = file("backup.tavo");
    make_macro_database(backup, {QStringLiteral("other")});
    // A folder in the safety copy's place can be neither removed nor overwritten.
    ASSERT_TRUE(QDir().mkpath(safety + QStringLiteral("/blocked")));

    ASSERT_TRUE(stage_backup(backup, database));
    // Staging succeeded, so the refusal comes from the install: without a safety copy the database
    // may not be replaced. The staged file is removed all the same, so a later install cannot pick
    // it up.
    EXPECT_EQ(install_staged_backup(database, safety), InstallResult::kept_current);
    EXPECT_EQ(read_all(database), before);
    EXPECT_FALSE(QFileInfo::exists(staged_backup_path(database)));
}

TEST_F(BackupFile, RestoreDropsTheOldWriteAheadLog) {
    make_macro_database(database, {QStringLiteral("mine")});
    // Left over from the old database: replayed into the new file it would corrupt it.
    write_all(database + QStringLiteral("-wal"), QByteArray(5000, '\x33'));
    // SQLite looks for these two files by the database's name, so leftovers would be taken as
    // belonging to whatever file lies there next.
    write_all(database + QStringLiteral("-shm"), QByteArray(5000, '\x33'));
    const QString backup = file("backup.tavo");
    make_macro_database(backup, {QStringLiteral("other")});

    ASSERT_TRUE(stage_backup(backup, database));
    ASSERT_EQ(install_staged_backup(database, safety), InstallResult::installed);
    // Asked before the database is opened below, since SQLite may itself remove a log when a
    // connection opens or closes, which would hide one the install had left.
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral("-wal")));
    EXPECT_TRUE(is_valid_database(database));
    EXPECT_EQ(macro_names(database), std::vector<std::string>{"other"});
}

} // namespace
