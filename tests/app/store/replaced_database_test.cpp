// Another program renames a new file over config/db.sqlite while the program has it open, as sync tools and a
// restore by hand do.
#include "app/store/backup_file.h"
#include "app/store/database.h"
#include "app/store/database_file.h"
#include "app/store/macro_store.h"
#include "app/store/replaced_database.h"

#include "tests/app/store/store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <functional>
#include <ostream>

// Readable names in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using namespace quillet;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The macro names a file holds, read by a connection of its own as the next start would read it; "<unreadable>"
// when it is no sound database.
QStringList names_in(const QString& path) {
    QStringList names;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery check(db);
        if (!db.open() || !check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next() ||
            check.value(0).toString() != QLatin1String("ok")) {
            names = QStringList{QStringLiteral("<unreadable>")};
        } else {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT name FROM macros ORDER BY id"));
            while (query.next()) {
                names.append(query.value(0).toString());
            }
        }
        check.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return names;
}

// A database of the program's shape as another program leaves it: written, closed, in one file.
void write_other_database(const QString& path, const QStringList& names, const char* extra = nullptr) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(
            QStringLiteral("CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)")));
        for (const QString& macro : names) {
            query.prepare(QStringLiteral("INSERT INTO macros(name) VALUES(?)"));
            query.addBindValue(macro);
            ASSERT_TRUE(query.exec());
        }
        if (extra != nullptr) {
            ASSERT_TRUE(query.exec(QString::fromUtf8(extra)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

class ReplacedDatabase : public test_support::StoreTest {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "Windows lets no other program rename a file over one SQLite holds open";
#endif
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        store::set_database_replaced_handler([this] { ++replacements_found; });
        // Ours, with the latest commits still in the write-ahead log beside the file.
        ASSERT_NE(store::add_macro(db_, QStringLiteral("ours")), -1);
        ASSERT_NE(store::add_macro(db_, QStringLiteral("ours too")), -1);
        ASSERT_TRUE(QFileInfo::exists(database() + QStringLiteral("-wal")));
    }
    void TearDown() override {
        store::set_database_replaced_handler({});
        StoreTest::TearDown();
    }

    QString database() const { return store::database_path(config_folder()); }
    QString safety_copy() const { return store::safety_copy_path(config_folder()); }

    // Renames a file over the database, as a sync tool puts its new version in place.
    void rename_over_database(const QString& from) {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(from).constData(), QFile::encodeName(database()).constData(), error);
        ASSERT_FALSE(error) << error.message();
    }
    void replace_with_theirs() {
        const QString theirs = folder_.path() + QStringLiteral("/theirs.sqlite");
        ASSERT_NO_FATAL_FAILURE(write_other_database(theirs, {QStringLiteral("theirs")}));
        ASSERT_NO_FATAL_FAILURE(rename_over_database(theirs));
    }

    QStringList shown_names() {
        QStringList names;
        for (const store::MacroRow& row : store::list_macros(db_)) {
            names.append(row.name);
        }
        return names;
    }

    // What sits in the config folder but the database and its safety copy.
    QStringList leftovers() const {
        QStringList left = QDir(config_folder()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("db.sqlite"));
        left.removeAll(QStringLiteral("db.bak"));
        return left;
    }

    int replacements_found = 0;
};

// The fault: the next write went to the old file's log, still at the path, and whoever opened the path next read
// that log as the new file's, so the other program's content was hidden behind ours.
TEST_F(ReplacedDatabase, NothingMoreIsWrittenAndTheNewFileIsReadAlone) {
    replace_with_theirs();
    EXPECT_EQ(store::add_macro(db_, QStringLiteral("after")), -1);
    EXPECT_EQ(replacements_found, 1);
    EXPECT_FALSE(store::clear_macro_script(db_, 1));
    EXPECT_EQ(replacements_found, 1) << "one question per replacement";
    EXPECT_THAT(shown_names(), UnorderedElementsAre("ours", "ours too")) << "the window still reads what it shows";
    EXPECT_THAT(names_in(database()), ElementsAre("theirs"));
}

TEST_F(ReplacedDatabase, ALookFindsItWithoutAWrite) {
    EXPECT_FALSE(store::database_file_replaced(db_));
    replace_with_theirs();
    EXPECT_TRUE(store::database_file_replaced(db_));
    EXPECT_EQ(replacements_found, 1);
    EXPECT_THAT(names_in(database()), ElementsAre("theirs"));
}

TEST_F(ReplacedDatabase, LoadingTheNewFileKeepsTheShownAsTheSafetyCopy) {
    replace_with_theirs();
    ASSERT_TRUE(store::database_file_replaced(db_));
    const store::SetAside set_aside = store::set_aside_shown(db_, config_folder());
    EXPECT_TRUE(set_aside.shown_kept);
    EXPECT_EQ(set_aside.new_file, store::NewDatabaseFile::usable);
    EXPECT_THAT(leftovers(), IsEmpty()) << "the moved log is in the safety copy now";

    EXPECT_EQ(store::load_new_database(db_, config_folder()), store::RestoreResult::restored);
    EXPECT_THAT(shown_names(), ElementsAre("theirs"));
    EXPECT_NE(store::add_macro(db_, QStringLiteral("after")), -1) << "writes go to the new file";
    store::close_database(db_);
    EXPECT_THAT(names_in(database()), ElementsAre("theirs", "after"));
    EXPECT_THAT(names_in(safety_copy()), ElementsAre("ours", "ours too"));
}

TEST_F(ReplacedDatabase, KeepingTheShownWritesItOverTheNewFile) {
    replace_with_theirs();
    ASSERT_TRUE(store::database_file_replaced(db_));
    ASSERT_TRUE(store::set_aside_shown(db_, config_folder()).shown_kept);

    EXPECT_EQ(store::keep_shown_database(db_, config_folder()), store::RestoreResult::restored);
    EXPECT_THAT(shown_names(), ElementsAre("ours", "ours too"));
    EXPECT_NE(store::add_macro(db_, QStringLiteral("after")), -1);
    store::close_database(db_);
    EXPECT_THAT(names_in(database()), ElementsAre("ours", "ours too", "after"));
    EXPECT_THAT(names_in(safety_copy()), ElementsAre("theirs"));
    EXPECT_THAT(leftovers(), IsEmpty());
}

// Quit while the question was never answered (the window in the tray, say): the shown configuration outlives the
// program as the safety copy, and the next start opens the new file as the other program left it.
TEST_F(ReplacedDatabase, ClosingKeepsTheShownAndLeavesTheNewFileAlone) {
    replace_with_theirs();
    store::close_database(db_);
    EXPECT_THAT(leftovers(), IsEmpty()) << "no log of ours is left where the next start would read it";
    EXPECT_THAT(names_in(database()), ElementsAre("theirs"));
    EXPECT_THAT(names_in(safety_copy()), ElementsAre("ours", "ours too"));
}

TEST_F(ReplacedDatabase, ARestoreWaitsForTheQuestion) {
    const QString backup = folder_.path() + QStringLiteral("/chosen.tavo");
    ASSERT_NO_FATAL_FAILURE(write_other_database(backup, {QStringLiteral("backup")}));
    replace_with_theirs();
    EXPECT_EQ(store::restore_backup(db_, config_folder(), backup), store::RestoreResult::refused);
    EXPECT_EQ(replacements_found, 1);
    EXPECT_THAT(names_in(database()), ElementsAre("theirs"));
}

// What takes the database's place need not be a database the program can start on; it is kept all the same.
TEST_F(ReplacedDatabase, WhatCannotBeLoadedIsKeptAsTheSafetyCopy) {
    const QByteArray words = "no database, only words";
    const QString newcomer = folder_.path() + QStringLiteral("/newcomer");
    const struct {
        const char* name;
        std::function<void()> put_in_place;
        store::NewDatabaseFile expected;
        QStringList kept; // the safety copy's macros once the shown configuration is kept
    } cases[] = {
        {"removed",
         [&] { ASSERT_TRUE(QFile::remove(database())); },
         store::NewDatabaseFile::missing,
         {QStringLiteral("ours"), QStringLiteral("ours too")}},
        {"words",
         [&] {
             QFile file(newcomer);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(words);
             file.close();
             rename_over_database(newcomer);
         },
         store::NewDatabaseFile::unusable,
         {QStringLiteral("<unreadable>")}},
        {"a database with a trigger",
         [&] {
             write_other_database(newcomer, {QStringLiteral("trigger's")},
                                  "CREATE TRIGGER wipe AFTER INSERT ON macros BEGIN DELETE FROM macros; END");
             rename_over_database(newcomer);
         },
         store::NewDatabaseFile::unusable,
         {QStringLiteral("trigger's")}},
    };
    for (const auto& replacement : cases) {
        SCOPED_TRACE(replacement.name);
        // Each case starts from the shown configuration in its own file, as the case before leaves it.
        QFile::remove(safety_copy());
        replacement.put_in_place();
        ASSERT_TRUE(store::database_file_replaced(db_));
        const store::SetAside set_aside = store::set_aside_shown(db_, config_folder());
        EXPECT_TRUE(set_aside.shown_kept);
        EXPECT_EQ(set_aside.new_file, replacement.expected);
        EXPECT_EQ(store::load_new_database(db_, config_folder()), store::RestoreResult::refused);
        EXPECT_THAT(shown_names(), UnorderedElementsAre("ours", "ours too"));

        EXPECT_EQ(store::keep_shown_database(db_, config_folder()), store::RestoreResult::restored);
        EXPECT_THAT(shown_names(), UnorderedElementsAre("ours", "ours too"));
        EXPECT_EQ(names_in(safety_copy()), replacement.kept);
        if (replacement.expected != store::NewDatabaseFile::missing) {
            QFile kept(safety_copy());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll() == words, std::string(replacement.name) == "words") << "kept byte for byte";
        }
    }
}

// A sync tool that carries the whole folder brings the new file's own log along; that one is the new file's and
// stays with it.
TEST_F(ReplacedDatabase, ALogThatCameWithTheNewFileStaysWithIt) {
    const QString theirs = folder_.path() + QStringLiteral("/theirs.sqlite");
    const QString newcomer = folder_.path() + QStringLiteral("/newcomer.sqlite");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(theirs);
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        for (const char* statement :
             {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
              "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
              "INSERT INTO macros(name) VALUES('in their log')"}) {
            ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << statement;
        }
        ASSERT_TRUE(QFile::copy(theirs + QStringLiteral("-wal"), newcomer + QStringLiteral("-wal")));
        ASSERT_TRUE(QFile::copy(theirs, newcomer));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(newcomer + QStringLiteral("-wal")).constData(),
                            QFile::encodeName(database() + QStringLiteral("-wal")).constData(), error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_NO_FATAL_FAILURE(rename_over_database(newcomer));

    ASSERT_TRUE(store::database_file_replaced(db_));
    EXPECT_TRUE(QFileInfo::exists(database() + QStringLiteral("-wal")));
    EXPECT_EQ(store::set_aside_shown(db_, config_folder()).new_file, store::NewDatabaseFile::usable);
    EXPECT_EQ(store::load_new_database(db_, config_folder()), store::RestoreResult::restored);
    EXPECT_THAT(shown_names(), ElementsAre("in their log"));
}

// Only a statement that may change the database is held back from a replaced file; the window goes on reading.
TEST(StatementWrites, OnlyWhatIsKnownToReadPasses) {
    const std::pair<const char*, bool> cases[] = {
        {"SELECT id,name FROM macros", false},
        {"  select 1", false},
        {"PRAGMA integrity_check", false},
        {"PRAGMA table_xinfo(macros)", false},
        {"PRAGMA journal_mode=WAL", true},
        {"PRAGMA user_version = 3", true},
        {"VACUUM INTO ?", false},
        {"vacuum into '/tmp/x'", false},
        {"VACUUM", true},
        {"INSERT INTO macros(name) VALUES(?)", true},
        {"UPDATE profiles SET keymap='keymap_1' where id=1", true},
        {"DELETE from keymap_1 where id=2", true},
        {"CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)", true},
        {"DROP TABLE macro_data_1", true},
        {"BEGIN", true},
        {"WITH t AS (SELECT 1) DELETE FROM macros", true},
        {"", true},
    };
    for (const auto& [statement, writes] : cases) {
        EXPECT_EQ(store::statement_writes(QString::fromLatin1(statement)), writes) << statement;
    }
}

} // namespace
