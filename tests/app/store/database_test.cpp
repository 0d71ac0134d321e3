/*
 * Tests opening, closing and copying the configuration database on real files. Opening must
 * register the default connection, switch on the write-ahead log and turn away a database of
 * another shape without altering it. Closing must remove the connection again and leave one
 * complete file. Copying must include commits that are still in the log and refuse a target that
 * exists.
 */
#include "app/store/database.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"

#include "tests/app/store/store_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

using namespace quillet;
using quillet::test_support::LogCapture;

// Starts with a configuration folder but no open database, since opening is what these tests
// examine.
class OpenDatabase : public test_support::ConfigFolderTest {};

TEST_F(OpenDatabase, CreatesAnEmptyFileInAFreshConfigFolder) {
    ASSERT_EQ(store::open_database(db_, config_folder()), 0);
    EXPECT_EQ(db_.connectionName(), QLatin1String(QSqlDatabase::defaultConnection));
    EXPECT_EQ(db_.driverName(), QStringLiteral("QSQLITE"));
    EXPECT_EQ(db_.databaseName(), config_folder() + QStringLiteral("/db.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(config_folder() + QStringLiteral("/db.sqlite")));
    // Opening alone creates no tables; they come later, when a macro is added.
    EXPECT_TRUE(db_.tables().isEmpty());
    store::close_database(db_);
    // Without an argument this asks about the default connection, so closing has to unregister it
    // and not merely close the file.
    EXPECT_FALSE(QSqlDatabase::contains());
}

TEST_F(OpenDatabase, MissingConfigFolderLogsAtInformationLevelAndFails) {
    // Two levels are missing below the temporary folder, and the last check confirms that opening
    // did not create them.
    const QString missing = folder_.path() + QStringLiteral("/elsewhere/config");
    {
        LogCapture log;
        EXPECT_EQ(store::open_database(db_, missing), -1);
        // Qt's driver may add its own warning; ours is exactly one line at information level.
        int ours = 0;
        for (const auto& line : log.lines()) {
            if (line.text == QStringLiteral("db init failed")) {
                EXPECT_EQ(line.type, QtInfoMsg);
                EXPECT_EQ(line.category, QStringLiteral("default"));
                ++ours;
            }
        }
        EXPECT_EQ(ours, 1);
        // And one warning naming the file and SQLite's reason.
        const QString named = QStringLiteral("database %1/db.sqlite not opened: ").arg(missing);
        int warned = 0;
        for (const auto& line : log.lines()) {
            // The line must be longer than its fixed beginning, which proves that a reason follows
            // the file name.
            if (line.type == QtWarningMsg && line.text.startsWith(named) && line.text.size() > named.size()) {
                ++warned;
            }
        }
        EXPECT_EQ(warned, 1);
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(OpenDatabase, ReopensAfterCloseSoTheFileCanBeReplaced) {
    ASSERT_EQ(store::open_database(db_, config_folder()), 0);
    // add_macro answers -1 on failure, so any other value means that the row was stored.
    ASSERT_NE(store::add_macro(db_, QStringLiteral("kept")), -1);
    store::close_database(db_);
    // Closing folds the write-ahead log back, so the file alone carries everything.
    EXPECT_FALSE(QFileInfo::exists(config_folder() + QStringLiteral("/db.sqlite-wal")));
    ASSERT_EQ(store::open_database(db_, config_folder()), 0);
    EXPECT_NE(store::macro_id_by_name(db_, QStringLiteral("kept")), -1);
}

// One insert per recorded event must not wait for the disk; the log keeps the file safe from a crash.
TEST_F(OpenDatabase, UsesTheWriteAheadLogWithNormalSync) {
    ASSERT_EQ(store::open_database(db_, config_folder()), 0);
    QSqlQuery query(db_);
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1) << "NORMAL";
}

// A database that holds what the program never makes is closed again unchanged, with the reason.
TEST_F(OpenDatabase, RefusesADatabaseOfAnotherShapeAndLeavesItAsItWas) {
    // The first case has a proper macros table, so the trigger alone is the reason for refusal.
    // The verdict carries the name of the offending object, or no name when the file cannot be
    // read as a database at all.
    const std::pair<QByteArray, store::SchemaVerdict> cases[] = {
        {"CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT);"
         "CREATE TRIGGER wipe AFTER INSERT ON macros BEGIN DELETE FROM macros; END;",
         {store::SchemaFault::trigger, QStringLiteral("wipe")}},
        {"CREATE TABLE notes(body TEXT);", {store::SchemaFault::unknown_table, QStringLiteral("notes")}},
        {"this is no database, only words", {store::SchemaFault::unreadable, QString()}},
    };
    for (const auto& [content, verdict] : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("config")));
        const QString config = folder.path() + QStringLiteral("/config");
        const QString path = store::database_path(config);
        if (content.startsWith("CREATE")) {
            // The sqlite3 command-line tool builds the file, so no code under test shapes it. The
            // tool must be installed where the tests run.
            ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {path, QString::fromUtf8(content)}), 0);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The 31 characters repeated 200 times make 6200 bytes, longer than SQLite's 100-byte
            // header, so the content and not a short length is what gets refused.
            file.write(content.repeated(200));
        }
        QFile before_file(path);
        ASSERT_TRUE(before_file.open(QIODevice::ReadOnly));
        const QByteArray before = before_file.readAll();
        before_file.close();

        // A handle of its own for each case, so nothing carries over from the one before.
        QSqlDatabase db;
        store::SchemaVerdict refused;
        EXPECT_EQ(store::open_database(db, config, &refused), -1) << content.toStdString();
        EXPECT_EQ(refused, verdict) << content.toStdString();
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(QSqlDatabase::contains());
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << content.toStdString();
        // No log or journal file may remain beside the refused database.
        EXPECT_EQ(QDir(config).entryList(QDir::Files), QStringList{"db.sqlite"});
    }
}

// Starts with the database already open, as copying needs a live connection to read from.
class CopyDatabase : public test_support::StoreTest {};

TEST_F(CopyDatabase, HoldsEveryCommitStillInTheLogAndTouchesOnlyTheNewFile) {
    const int id = store::add_macro(db_, QStringLiteral("recorded"));
    const QString table = store::ensure_macro_data_table(db_, id, QString());
    for (uint32_t code = 1; code <= 300; ++code) {
        ASSERT_TRUE(store::append_macro_step(db_, table, store::kEventStep, code));
    }
    // Makes sure that the log still holds data; otherwise the copy would prove nothing about
    // commits that have not reached the main file.
    ASSERT_TRUE(QFileInfo(store::database_path(config_folder()) + QStringLiteral("-wal")).size() > 0);

    const QString copy_path = folder_.path() + QStringLiteral("/copy.sqlite");
    ASSERT_TRUE(store::copy_database(db_, copy_path));
    // The log stays where it is: the copy was read through SQLite, not by folding the log back first.
    EXPECT_TRUE(QFileInfo(store::database_path(config_folder()) + QStringLiteral("-wal")).size() > 0);
    {
        // A connection name of its own keeps this from replacing the default connection behind
        // `db_`.
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        copy.setDatabaseName(copy_path);
        ASSERT_TRUE(copy.open());
        const auto contents = store::load_macro_data(copy, id, table);
        ASSERT_EQ(contents.rows.size(), 300);
        // The codes ran from 1 to 300, so a last row of 300 shows that the newest commit came
        // along and the order was kept.
        EXPECT_EQ(contents.rows.back().code, 300u);
        copy.close();
    }
    // Comes after the block so that the handle `copy` is gone before its connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
    // A second copy never lands on the first.
    EXPECT_FALSE(store::copy_database(db_, copy_path));
}

} // namespace
