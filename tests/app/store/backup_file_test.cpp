/*
 * Exercises naming, writing and restoring backups against real SQLite files on disk. The fixture
 * keeps an open database holding one macro, "current", in a configuration folder, while the
 * backups offered to it live in a second temporary folder. Restore tests read the result back
 * through the same live connection, then look at the safety copy and often at the folder's file
 * list, so that a half-finished exchange shows up. Database files are inspected over short-lived
 * connections with names of their own, which leaves the program's connection alone. The last test
 * works on the folder from a separate process and kills it at varying moments.
 */
#include "app/store/backup_file.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"

#include "tests/app/full_disk.h"
#include "tests/app/store/store_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

namespace {

using namespace quillet::store;
using quillet::test_support::StoreTest;

// A file that cannot be opened reads as empty bytes, so this alone does not tell a missing file
// from an empty one.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. A failed assertion returns from this helper only: the test is
// marked as failed, but the calling code runs on.
void write_all(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every row of a query, each row's columns joined by commas; a failure comes back as one "error" row.
std::vector<std::string> rows(const QSqlDatabase& db, const QString& statement) {
    std::vector<std::string> result;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        // Handing the error back as a row makes a failing query differ from the expected list, and
        // SQLite's reason is printed with the mismatch.
        return {"error: " + query.lastError().text().toStdString()};
    }
    while (query.next()) {
        QStringList columns;
        for (int c = 0; c < query.record().count(); ++c) {
            columns << query.value(c).toString();
        }
        result.push_back(columns.join(QLatin1Char(',')).toStdString());
    }
    return result;
}

// Runs `work` on a connection of the test's own to a database file.
template <typename Work>
void with_database(const QString& path, Work work) {
    // Qt replaces an existing connection when a name is used again, so a fresh UUID keeps this one
    // apart from the program's connection and from other calls.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        work(db);
    }
    // Qt wants no handle or query left on a connection when it is removed. The inner block ends
    // the life of `db` first, and `work` must not keep a copy of it.
    QSqlDatabase::removeDatabase(name);
}

// Ordering by id gives the macros in the order they were added. The list stays empty if the file
// cannot be opened.
std::vector<std::string> macro_names(const QString& path) {
    std::vector<std::string> names;
    with_database(path, [&names](const QSqlDatabase& db) { names = rows(db, "SELECT name FROM macros ORDER BY id"); });
    return names;
}

// A backup as the program makes one: the macros table, holding these names.
void make_backup(const QString& path, const QStringList& macros) {
    // Nothing here creates a table: the file starts empty and add_macro has to make what it needs.
    // An empty `macros` list would therefore leave a file without the macros table.
    with_database(path, [&macros](const QSqlDatabase& db) {
        for (const QString& macro : macros) {
            ASSERT_GT(add_macro(db, macro), 0);
        }
    });
}

// Pairs the open configuration database of the base fixture with a separate folder for backups.
// The single macro "current" marks the original database, so a test can tell by name which
// database ended up live and which became the safety copy.
class Backup : public StoreTest {
protected:
    void SetUp() override {
        // The base has to run first, because adding the macro below needs `db_` open.
        StoreTest::SetUp();
        ASSERT_TRUE(outside.isValid());
        ASSERT_GT(add_macro(db_, QStringLiteral("current")), 0);
    }

    QString outside_file(const char* name) const { return outside.path() + QLatin1Char('/') + QLatin1String(name); }
    QString safety() const { return safety_copy_path(config_folder()); }
    // Hidden files are listed too, so a leftover staging file cannot escape notice, and sorting by
    // name lets the result be compared with a literal list.
    QStringList config_files() const { return QDir(config_folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    std::vector<std::string> names() const { return rows(db_, QStringLiteral("SELECT name FROM macros ORDER BY id")); }

    // Kept apart from the configuration folder so that backups made by a test never appear in
    // config_files().
    QTemporaryDir outside;
};

// Every field keeps its full width: 9 January 2025 at 00:07:03 becomes 09012025_000703, with zeros
// before the single digits.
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

// Only the end of the file name counts, in either case. "MINE.TAVO" stays as typed, "mine.bak"
// keeps its own ending and becomes "mine.bak.tavo", and a folder called "u.tavo" does not spare
// the file inside it from getting the extension.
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

TEST_F(Backup, HoldsEveryCommitAndNeverOverwrites) {
    const int id = add_macro(db_, QStringLiteral("recorded"));
    const QString table = ensure_macro_data_table(db_, id, QString());
    // No transaction is open, so each of the 300 steps is a commit of its own. Some may still be
    // only in the write-ahead log when the backup is made, and a plain copy of the main file would
    // miss them.
    for (uint32_t code = 1; code <= 300; ++code) {
        ASSERT_TRUE(append_macro_step(db_, table, kEventStep, code));
    }
    const QString target = outside_file("backup.tavo");
    ASSERT_TRUE(write_backup(db_, target));
    with_database(target, [&](const QSqlDatabase& copy) {
        EXPECT_EQ(load_macro_data(copy, id, table).rows.size(), 300);
        EXPECT_EQ(rows(copy, QStringLiteral("SELECT name FROM macros ORDER BY id")),
                  (std::vector<std::string>{"current", "recorded"}));
    });

    // Plain words in place of the first backup make even a partial overwrite visible in the byte
    // comparison below.
    write_all(target, "older backup");
    BackupFault fault;
    EXPECT_FALSE(write_backup(db_, target, &fault));
    EXPECT_EQ(fault.kind, BackupFault::Kind::exists);
    EXPECT_EQ(fault.path, target);
    EXPECT_EQ(read_all(target), QByteArray("older backup"));
    // Two folder levels are missing here. The fault has to name the folder "no/such" and not the
    // file that was asked for.
    EXPECT_FALSE(write_backup(db_, outside_file("no/such/folder.tavo"), &fault));
    EXPECT_EQ(fault.kind, BackupFault::Kind::no_folder);
    EXPECT_EQ(fault.path, outside_file("no/such"));
    // Neither refused attempt may leave a temporary file beside the finished backup.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.tavo"});
}

TEST_F(Backup, RestoreReplacesTheDatabaseAndKeepsTheOldOneAsSafetyCopy) {
    const QString backup = outside_file("backup.tavo");
    // The apostrophe would break any SQL statement that pasted the name in without quoting it.
    make_backup(backup, {QStringLiteral("restored"), QStringLiteral("it's quoted")});

    EXPECT_EQ(restore_backup(db_, config_folder(), backup), RestoreResult::restored);
    EXPECT_TRUE(db_.isOpen());
    // Reading through the `db_` the test already had shows that the caller's handle serves the new
    // database after a restore.
    EXPECT_EQ(names(), (std::vector<std::string>{"restored", "it's quoted"}));
    EXPECT_EQ(macro_names(safety()), std::vector<std::string>{"current"});
    // The -shm and -wal files belong to the open connection in write-ahead mode. The list is
    // exact, so a staged copy left behind would fail here.
    EXPECT_EQ(config_files(), (QStringList{"db.bak", "db.sqlite", "db.sqlite-shm", "db.sqlite-wal"}));
    EXPECT_TRUE(QFileInfo(database_path(config_folder())).isWritable());
}

// Only one generation is kept. After the first restore the safety copy holds "current" and the
// live database "one"; after the second they hold "one" and "two", and "current" is gone.
TEST_F(Backup, SecondRestoreReplacesTheSafetyCopy) {
    const QString one = outside_file("one.tavo");
    const QString two = outside_file("two.tavo");
    make_backup(one, {QStringLiteral("one")});
    make_backup(two, {QStringLiteral("two")});

    ASSERT_EQ(restore_backup(db_, config_folder(), one), RestoreResult::restored);
    ASSERT_EQ(restore_backup(db_, config_folder(), two), RestoreResult::restored);
    EXPECT_EQ(macro_names(safety()), std::vector<std::string>{"one"});
    EXPECT_EQ(names(), std::vector<std::string>{"two"});
}

// Here the source is one of the two files that a restore replaces. Going back to the safety copy
// swaps the contents: "current" becomes live and "restored" becomes the safety copy. Choosing the
// live database leaves the same rows in both.
TEST_F(Backup, RestoringTheSafetyCopyOrTheDatabaseItselfLosesNothing) {
    const QString backup = outside_file("backup.tavo");
    make_backup(backup, {QStringLiteral("restored")});
    ASSERT_EQ(restore_backup(db_, config_folder(), backup), RestoreResult::restored);

    // Going back to the safety copy: the copy is read before it is replaced.
    ASSERT_EQ(restore_backup(db_, config_folder(), safety()), RestoreResult::restored);
    EXPECT_EQ(names(), std::vector<std::string>{"current"});
    EXPECT_EQ(macro_names(safety()), std::vector<std::string>{"restored"});

    // The live database chosen as its own backup is read through SQLite like any other.
    ASSERT_GT(add_macro(db_, QStringLiteral("unsaved")), 0);
    ASSERT_EQ(restore_backup(db_, config_folder(), database_path(config_folder())), RestoreResult::restored);
    EXPECT_EQ(names(), (std::vector<std::string>{"current", "unsaved"}));
    EXPECT_EQ(macro_names(safety()), (std::vector<std::string>{"current", "unsaved"}));
}

TEST_F(Backup, FilesThatAreNoSoundBackupAreRefusedAndNothingChanges) {
    // A safety copy that already exists shows whether a refused restore had begun to replace it.
    make_backup(safety(), {QStringLiteral("older safety copy")});
    const QByteArray safety_before = read_all(safety());
    const QStringList files_before = config_files();

    const QString empty = outside_file("empty.tavo");
    write_all(empty, QByteArray());
    const QString garbage = outside_file("garbage.tavo");
    write_all(garbage, QByteArray("this is not a database at all, just some words").repeated(100));
    // The right first bytes alone do not make a database.
    const QString header_only = outside_file("header.tavo");
    // The explicit length of 16 keeps the zero byte that ends SQLite's signature. What follows is
    // filler, so only a check that goes beyond the signature can refuse this file.
    write_all(header_only, QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a'));
    // A real database whose pages were partly overwritten.
    const QString damaged = outside_file("damaged.tavo");
    with_database(damaged, [](const QSqlDatabase& db) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, "
                                              "data TEXT, script TEXT)")));
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE INDEX i ON macros(name)")));
        // 400 names of 200 letters come to 80000 bytes in the table and as many again in the
        // index, well above the 32768 bytes that the size check below asks for.
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(query.exec(
                QStringLiteral("INSERT INTO macros(name) VALUES('%1')").arg(QString(200, QChar('a' + i % 26)))));
        }
    });
    {
        QByteArray bytes = read_all(damaged);
        ASSERT_GT(bytes.size(), 8 * 4096);
        // Overwrites bytes 12288 to 16383 and leaves the start of the file, with its header,
        // intact. The damage is thus not visible from the first bytes.
        bytes.replace(3 * 4096, 4096, QByteArray(4096, '\x7f'));
        write_all(damaged, bytes);
    }
    // A schema whose entry names another table than its statement makes: SQLite calls the file malformed, and only
    // a copy, which overlooks that, would read it.
    const QString malformed = outside_file("malformed.tavo");
    make_backup(malformed, {QStringLiteral("restored")});
    with_database(malformed, [](const QSqlDatabase& db) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA writable_schema=ON")));
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE sqlite_master SET name='macros_0' WHERE name='macros'")));
    });
    // A database with no table at all would replace the configuration with nothing.
    const QString no_tables = outside_file("no_tables.tavo");
    // Setting a version makes SQLite write a real header, so the result is a valid database
    // without tables and not a file of zero bytes.
    with_database(no_tables,
                  [](const QSqlDatabase& db) { QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version=7")); });
    // Root reads any file whatever its mode, so a folder stands for a file that cannot be read.
    const QString folder = outside_file("folder.tavo");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = outside_file("pipe.tavo");
    // Opening a pipe for reading can block until a writer appears, so the kind of file has to be
    // found out before it is opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = QStringLiteral("/dev/zero");

    using Kind = BackupFault::Kind;
    // Two kinds are listed where the fault may come to light either on opening the file or on
    // checking its contents; either answer passes.
    const std::pair<QString, std::vector<Kind>> cases[] = {
        {empty, {Kind::empty}},
        {garbage, {Kind::not_database}},
        {header_only, {Kind::not_database, Kind::damaged}},
        {damaged, {Kind::not_database, Kind::damaged}},
        {malformed, {Kind::not_database, Kind::damaged}},
        {no_tables, {Kind::foreign}},
        {folder, {Kind::not_regular}},
        {fifo, {Kind::not_regular}},
        {device, {Kind::not_regular}},
        {outside_file("missing.tavo"), {Kind::missing}},
    };
    // All cases run against the same connection and folder, so harm done by one refusal would also
    // show in the cases after it.
    for (const auto& [bad, why] : cases) {
        BackupFault fault;
        EXPECT_EQ(restore_backup(db_, config_folder(), bad, &fault), RestoreResult::refused) << bad.toStdString();
        EXPECT_THAT(why, testing::Contains(fault.kind))
            << bad.toStdString() << ": " << fault_log_text(fault).toStdString();
        EXPECT_EQ(fault.path, bad) << "the chosen file is named";
        EXPECT_TRUE(db_.isOpen()) << bad.toStdString();
        EXPECT_EQ(names(), std::vector<std::string>{"current"}) << bad.toStdString();
        EXPECT_EQ(read_all(safety()), safety_before) << bad.toStdString();
        EXPECT_EQ(config_files(), files_before) << bad.toStdString();
    }
}

TEST_F(Backup, ARestoreThatRunsOutOfSpaceAtAnyStepLeavesEveryFileAsItWas) {
    make_backup(safety(), {QStringLiteral("older safety copy")});
    const QByteArray safety_before = read_all(safety());
    // The configuration is large, the backup small.
    const int id = add_macro(db_, QStringLiteral("long"));
    const QString table = ensure_macro_data_table(db_, id, QString());
    // One transaction around the 30000 steps spares a commit for each of them.
    ASSERT_TRUE(db_.transaction());
    for (uint32_t code = 0; code < 30000; ++code) {
        ASSERT_TRUE(append_macro_step(db_, table, kEventStep, code));
    }
    ASSERT_TRUE(db_.commit());
    const QString backup = outside_file("small.tavo");
    make_backup(backup, {QStringLiteral("small")});
    // The limits below are derived from this size. For a backup of 8192 bytes they would be 4096,
    // too small for the backup itself, and 24576, enough for it but not for a copy of the large
    // configuration.
    const qint64 small = QFileInfo(backup).size();
    const QStringList files_before = config_files();

    // Too little room for the staged backup, then room for it but not for the safety copy.
    for (const qint64 room : {small / 2, small * 3}) {
        BackupFault fault;
        {
            // The object lives in a block of its own around the restore, so the checks that follow
            // are outside its scope.
            const FileSizeLimit full_disk(static_cast<rlim_t>(room));
            EXPECT_EQ(restore_backup(db_, config_folder(), backup, &fault), RestoreResult::refused) << room;
        }
        // A file the limit stops says so in SQLite's words and names the file in the configuration's folder.
        EXPECT_NE(fault.kind, BackupFault::Kind::none) << room;
        EXPECT_TRUE(fault.path.startsWith(config_folder())) << fault_log_text(fault).toStdString();
        EXPECT_TRUE(db_.isOpen());
        // The row count shows that the large database is still the live one; the small backup does
        // not have this table's 30000 steps.
        EXPECT_EQ(rows(db_, QStringLiteral("SELECT count(*) FROM ") + table), std::vector<std::string>{"30000"});
        EXPECT_EQ(read_all(safety()), safety_before) << room;
        EXPECT_EQ(config_files(), files_before) << room;
    }
}

TEST_F(Backup, AReaderOfTheOldDatabaseNeitherKeepsNorDeletesTheNewOnesLog) {
    const QString backup = outside_file("backup.tavo");
    make_backup(backup, {QStringLiteral("restored")});
    const QString reader_name = QStringLiteral("old_reader");
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), reader_name);
        reader.setDatabaseName(database_path(config_folder()));
        ASSERT_TRUE(reader.open());
        QSqlQuery held(reader);
        // Stopping at the first row leaves the statement unfinished, so the reader holds a read on
        // the old database throughout the restore.
        ASSERT_TRUE(held.exec(QStringLiteral("SELECT name FROM macros")) && held.next());

        ASSERT_EQ(restore_backup(db_, config_folder(), backup), RestoreResult::restored);
        ASSERT_GT(add_macro(db_, QStringLiteral("after restore")), 0);
        // The reader still sees the database it opened.
        EXPECT_EQ(rows(reader, QStringLiteral("SELECT name FROM macros")), std::vector<std::string>{"current"});
    }
    // Its last close must not fold its own log into the new file or delete the one the program writes to.
    QSqlDatabase::removeDatabase(reader_name);
    // The row added after the restore may so far be only in the new log. Finding it over a fresh
    // connection shows that the reader's close left that log alone.
    EXPECT_EQ(macro_names(database_path(config_folder())), (std::vector<std::string>{"restored", "after restore"}));
    with_database(database_path(config_folder()), [](const QSqlDatabase& db) {
        EXPECT_EQ(rows(db, QStringLiteral("PRAGMA integrity_check")), std::vector<std::string>{"ok"});
    });
}

// Runs twenty rounds on one folder, each starting from whatever the last kill left behind. After
// every kill the database must exist, pass SQLite's integrity check and hold exactly one of the
// three complete sets of names; a mixture such as "a1" alone fails.
TEST_F(Backup, AKillAtAnyMomentLeavesTheDatabaseAndTheSafetyCopyWholeAndSound) {
    const QString a = outside_file("a.tavo");
    const QString b = outside_file("b.tavo");
    make_backup(a, {QStringLiteral("a1"), QStringLiteral("a2")});
    make_backup(b, {QStringLiteral("b")});
    const std::vector<std::vector<std::string>> whole = {{"current"}, {"a1", "a2"}, {"b"}};
    // Closed before another process starts working on the same folder.
    close_database(db_);

    // The fixed seed repeats the same series of delays on every run, though the step that a kill
    // interrupts still depends on the machine.
    std::mt19937 random(18);
    std::uniform_int_distribution<int> moment_ms(0, 120);
    for (int round = 0; round < 20; ++round) {
        QProcess loop;
        loop.start(QStringLiteral(QUILLET_RESTORE_LOOP), {config_folder(), a, b});
        // Waiting for the first output keeps the kill from landing before the process has started
        // its work.
        ASSERT_TRUE(loop.waitForReadyRead(10000)) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
        ::kill(static_cast<pid_t>(loop.processId()), SIGKILL);
        // The process must be gone before its files are opened, or the checks would race with its
        // last writes.
        ASSERT_TRUE(loop.waitForFinished(10000));

        ASSERT_TRUE(QFileInfo::exists(database_path(config_folder()))) << "round " << round;
        for (const QString& file : {database_path(config_folder()), safety()}) {
            // The safety copy may be absent if no round has come far enough to make it. The
            // database itself was already required above.
            if (!QFileInfo::exists(file)) {
                continue;
            }
            with_database(file, [&](const QSqlDatabase& db) {
                EXPECT_EQ(rows(db, QStringLiteral("PRAGMA integrity_check")), std::vector<std::string>{"ok"})
                    << file.toStdString() << " round " << round;
                EXPECT_THAT(whole, testing::Contains(rows(db, QStringLiteral("SELECT name FROM macros ORDER BY id"))))
                    << file.toStdString() << " round " << round;
            });
        }
    }
    // The next restore clears away what the killed ones left half-written.
    ASSERT_EQ(open_database(db_, config_folder()), 0);
    ASSERT_EQ(restore_backup(db_, config_folder(), a), RestoreResult::restored);
    EXPECT_EQ(config_files().filter(QStringLiteral(".new-")), QStringList());
}

} // namespace
