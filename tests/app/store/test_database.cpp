/*
 * Opens, closes and checkpoints the SQLite database on real files, each test in a temporary folder
 * that vanishes at its end. An OpenDatabase test makes the config folder first, because opening
 * does not make it, then passes one QSqlDatabase handle through open_database, the store calls and
 * close_database. That handle is Qt's default connection, shared by the whole process, so each of
 * these tests ends by closing it. The Checkpoint test takes its open database from the fixture
 * instead and reads a copied file through a second, named connection.
 */
#include "app/store/database.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"

#include "tests/app/store/store_fixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace quillet;
using quillet::test_support::LogCapture;

TEST(OpenDatabase, CreatesAnEmptyFileInAFreshConfigFolder) {
    test_support::ensure_application();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("config")));
    QSqlDatabase db;
    ASSERT_EQ(store::open_database(db, folder.path() + QStringLiteral("/config")), 0);
    EXPECT_EQ(db.connectionName(), QLatin1String(QSqlDatabase::defaultConnection));
    EXPECT_EQ(db.driverName(), QStringLiteral("QSQLITE"));
    EXPECT_EQ(db.databaseName(), folder.path() + QStringLiteral("/config/db.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(folder.path() + QStringLiteral("/config/db.sqlite")));
    EXPECT_TRUE(db.tables().isEmpty());
    store::close_database(db);
    // With no argument, contains() asks for the default connection: closing must unregister it as
    // well as close the file.
    EXPECT_FALSE(QSqlDatabase::contains());
}

TEST(OpenDatabase, MissingConfigFolderLogsAtInformationLevelAndFails) {
    test_support::ensure_application();
    QTemporaryDir folder;
    QSqlDatabase db;
    {
        // The capture lives only in this block, so nothing logged by the later close is counted.
        LogCapture log;
        EXPECT_EQ(store::open_database(db, folder.path() + QStringLiteral("/config")), -1);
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
    }
    // A failed open must not create the missing folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/config")));
    store::close_database(db);
}

TEST(OpenDatabase, ReopensAfterCloseSoTheFileCanBeReplaced) {
    test_support::ensure_application();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("config")));
    QSqlDatabase db;
    ASSERT_EQ(store::open_database(db, folder.path() + QStringLiteral("/config")), 0);
    ASSERT_NE(store::add_macro(db, QStringLiteral("kept")), -1);
    store::close_database(db);
    // Closing folds the write-ahead log back, so the file alone carries everything.
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/config/db.sqlite-wal")));
    // The same handle is used again, so close_database must leave it fit for another open.
    ASSERT_EQ(store::open_database(db, folder.path() + QStringLiteral("/config")), 0);
    EXPECT_NE(store::macro_id_by_name(db, QStringLiteral("kept")), -1);
    store::close_database(db);
}

// One insert per recorded event must not wait for the disk; the log keeps the file safe from a crash.
TEST(OpenDatabase, UsesTheWriteAheadLogWithNormalSync) {
    test_support::ensure_application();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("config")));
    QSqlDatabase db;
    ASSERT_EQ(store::open_database(db, folder.path() + QStringLiteral("/config")), 0);
    {
        // The query must be gone before close_database removes the connection, since Qt warns
        // about a connection removed while queries still use it; hence the block.
        QSqlQuery query(db);
        // After exec() the query stands before the first row, so next() is needed before value(0).
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
        EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
        EXPECT_EQ(query.value(0).toInt(), 1) << "NORMAL";
    }
    store::close_database(db);
}

class Checkpoint : public test_support::StoreTest {};

TEST_F(Checkpoint, AByteCopyTakenWhileOpenHoldsEveryCommittedRow) {
    const int id = store::add_macro(db_, QStringLiteral("recorded"));
    const QString table = store::ensure_macro_data_table(db_, id, QString());
    // Codes run from 1 to 300, so the last row's code equals the row count: a lost tail shows in
    // both checks below.
    for (uint32_t code = 1; code <= 300; ++code) {
        ASSERT_TRUE(store::append_macro_step(db_, table, store::kEventStep, code));
    }
    ASSERT_TRUE(store::checkpoint_database(db_));

    // Only db.sqlite is copied, as a backup does; no log file travels with it.
    const QString copy_folder = folder_.path() + QStringLiteral("/copy");
    // QFile::copy does not create folders, so the target must exist first.
    ASSERT_TRUE(QDir().mkpath(copy_folder));
    ASSERT_TRUE(QFile::copy(store::database_path(config_folder()), store::database_path(copy_folder)));
    {
        // The connection needs a name of its own; an unnamed one would replace the default
        // connection. The block ends the handle before removeDatabase, which expects no handle to
        // be left.
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
        copy.setDatabaseName(store::database_path(copy_folder));
        ASSERT_TRUE(copy.open());
        // The id and table name come from the original database and hold for the copy, because
        // both are stored in the copied rows.
        const auto contents = store::load_macro_data(copy, id, table);
        ASSERT_EQ(contents.rows.size(), 300);
        EXPECT_EQ(contents.rows.back().code, 300u);
        copy.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy"));
}

} // namespace
