// Backup and restore as the main window runs them, with the file dialogs answered by the test.
#include "app/store/backup_file.h"
#include "app/ui/profile.h"
#include "tests/app/full_disk.h"
#include "tests/app/log_capture.h"
#include "tests/app/ui/window_fixture.h"
#include "ui_profile.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace widget_test;

// A file that cannot be opened gives an empty array, just like an empty file, so callers compare
// with content that is not empty.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What another program sees in a database file: the sqlite3 shell's answer to one query.
QString outside_query(const QString& path, const char* statement) {
    QProcess shell;
    // The path and the statement go as separate arguments, so neither needs quoting for a command
    // line.
    shell.start(QStringLiteral("sqlite3"), {path, QString::fromUtf8(statement)});
    // A timeout of ten seconds or a nonzero exit returns the error text instead of an answer. No
    // expected answer matches it, so the failing check prints the cause.
    if (!shell.waitForFinished(10000) || shell.exitCode() != 0) {
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(shell.readAllStandardError());
    }
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

// Every row of every table, each line naming its table: what a database holds, whatever its bytes. Read through
// SQLite: reading the live database's bytes in this process would drop the window's locks on it.
QStringList contents_of_file(const QString& path) {
    const TestConnection connection(path);
    QStringList lines;
    // Tables are ordered by name and rows by their first column, so two databases with the same
    // content give equal lists even if their tables were created in another order.
    for (const QString& table : query_rows(
             connection.db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))) {
        for (const QString& row :
             query_rows(connection.db(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table))) {
            lines << table + QStringLiteral(": ") + row;
        }
    }
    return lines;
}

QStringList macro_names_in(const QString& path) {
    const TestConnection connection(path);
    return query_rows(connection.db(), QStringLiteral("SELECT name FROM macros ORDER BY id"));
}

// What one call of a file dialog was given, kept so that a test can check it after the window has
// finished.
struct AskedFile {
    QString caption;
    QString start;
    QString filter;
};

// Starts the main window on a small known configuration and replaces its file dialogs. A test sets
// `answer` through backup_to or restore_from, which also answer the message boxes and return what
// they said; `asked` keeps the dialog calls in order. Files chosen by the user live in `outside`,
// apart from the config folder, so that leftovers in either can be listed separately.
class BackupWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(outside.isValid());
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
        // Four macros, of which the window's list shows three: const_macro_mlb is in the table but
        // not in the list. The list is also in another order, Build, jump, Zoom, against jump,
        // Build, const_macro_mlb, Zoom by id. Zoom has NULL where the others have text, so the
        // copies must carry both.
        run_sql({
            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
            "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
            "INSERT INTO profiles VALUES(2, 'Game', 'game.exe', 0, '')",
            "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'jump')",
            "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
            "INSERT INTO macros VALUES(1, 'jump', 'macro_data_1', '')",
            "INSERT INTO macros VALUES(2, 'Build', '', 'import os')",
            "INSERT INTO macros VALUES(3, 'const_macro_mlb', '', '')",
            "INSERT INTO macros VALUES(4, 'Zoom', NULL, NULL)",
            "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
            "INSERT INTO macro_data_1(type, code) VALUES(1, 262174), (0, 120), (1, 17039390)",
        });
        // The rows are in place before the window starts, and the window must exist before it can
        // be given dialogs.
        start();
        // The file dialogs answer with whatever the test puts in `answer`, noting what they were asked.
        BackupDialogs dialogs;
        // `answer` is read when the dialog is called, not now, so a test may change it between two
        // operations. An empty one means that the user cancelled.
        dialogs.save_file = [this](QWidget*, const QString& caption, const QString& start, const QString& filter) {
            asked.push_back({caption, start, filter});
            return answer;
        };
        // Both dialogs share one function, so `asked` holds saves and opens in one sequence: after
        // a backup and a restore, index 0 is the save and index 1 the open.
        dialogs.open_file = dialogs.save_file;
        window->set_backup_dialogs(dialogs);
    }

    // Where a restore puts the database it is about to replace.
    QString safety_copy() const { return path(QStringLiteral("config/db.bak")); }

    // Adds a macro through the test's own connection; the window sees it at its next look.
    void add_macro(const char* name) { run_sql({QStringLiteral("INSERT INTO macros(name) VALUES('%1')").arg(name)}); }

    // Adds a macro as the user does, so the window's own connection writes it.
    void add_macro_in_window(const QString& name) {
        // The answers are set up before the button is pressed, because the press does not return
        // until the modal dialog has been dealt with.
        ModalAnswers answers({on<Profile>([name](Profile& dialog) {
            dialog.ui->text_profile->setText(name);
            press(dialog.ui->button_add);
        })});
        press(form.button_add_macro);
    }

    QStringList config_files() const {
        // Hidden files are included so that a temporary file left behind is noticed. Folders are
        // not, and the order by name makes two lists comparable.
        return QDir(path(QStringLiteral("config"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // A backup file made by the test from statements of its own.
    QString crafted_backup(const char* name, const QStringList& statements) {
        const QString file = outside_file(name);
        // Opening the connection creates the file, and leaving the function closes it before the
        // caller uses the path. The checks inside are EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        const TestConnection connection(file);
        for (const QString& statement : statements) {
            QSqlQuery query(connection.db());
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        return file;
    }

    // Only builds the path; nothing is created, so it serves for missing files too.
    QString outside_file(const char* name) const { return outside.path() + QLatin1Char('/') + QLatin1String(name); }

    // Runs a backup to `path` and returns the message shown.
    SeenMessage backup_to(const QString& path) {
        answer = path;
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen)});
            window->on_button_exp_profile();
        }
        // If no message was shown, an empty one is returned, so a comparison with expected text
        // fails instead of reading past the end of the vector.
        return seen.empty() ? SeenMessage{} : seen.back();
    }

    // Confirms a restore from `path` and returns the messages shown.
    std::vector<SeenMessage> restore_from(const QString& path) {
        answer = path;
        std::vector<SeenMessage> seen;
        {
            // Two answers, used in order: the question before the restore, then the message with
            // its result. That is why callers expect two messages, with the result at index 1.
            ModalAnswers answers({answer_action(true, &seen), answer_action(true, &seen)});
            window->on_button_imp_profile();
        }
        return seen;
    }

    // Reads the table and not the widget, so const_macro_mlb is included and the order is by id.
    QStringList macro_names() const { return rows("SELECT name FROM macros ORDER BY id"); }

    QTemporaryDir outside;
    QString answer;
    std::vector<AskedFile> asked;
};

TEST_F(BackupWindow, BackupCopiesTheDatabaseWithItsLatestChanges) {
    // A change still in the write-ahead log belongs in the backup.
    add_macro("fresh");
    // The proposed name depends on the time, which may move on while the backup runs. It is worked
    // out before and after, and either one is accepted.
    const QString before = quillet::store::proposed_backup_name(QDateTime::currentDateTime());
    const SeenMessage message = backup_to(outside_file("mine.tavo"));
    const QString after = quillet::store::proposed_backup_name(QDateTime::currentDateTime());

    EXPECT_EQ(message.title, "Backup complete");
    EXPECT_EQ(message.text, "Backup result:ok");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Set file for save");
    EXPECT_EQ(asked[0].filter, "tavo (*.tavo)");
    EXPECT_TRUE(asked[0].start == before || asked[0].start == after) << asked[0].start;

    // Rows are compared, not bytes: two database files can hold the same rows and still differ in
    // their pages.
    EXPECT_EQ(contents_of_file(outside_file("mine.tavo")), contents_of_file(database_file()));
    EXPECT_EQ(macro_names_in(outside_file("mine.tavo")),
              (QStringList{"jump", "Build", "const_macro_mlb", "Zoom", "fresh"}));
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.tavo"})
        << "only the backup itself is left in its folder";
}

TEST_F(BackupWindow, BackupNeverOverwritesAndAddsTheExtension) {
    // A name without an extension gets one: "plain" is written as "plain.tavo", and nothing may
    // appear under the bare name.
    EXPECT_EQ(backup_to(outside_file("plain")).text, "Backup result:ok");
    EXPECT_TRUE(QFileInfo::exists(outside_file("plain.tavo")));
    EXPECT_FALSE(QFileInfo::exists(outside_file("plain")));

    make_file(outside_file("taken.tavo"), "someone else's file");
    const SeenMessage message = backup_to(outside_file("taken.tavo"));
    EXPECT_EQ(message.title, "Backup failed");
    EXPECT_EQ(message.text, "Backup result:error\nThe file " + outside_file("taken.tavo") +
                                " exists already; a backup never replaces a file.");
    // The message alone would not prove it, so the bytes of the file that was there are checked as
    // well.
    EXPECT_EQ(read_all(outside_file("taken.tavo")), QByteArray("someone else's file"));

    // Missing folders are reported and not created.
    EXPECT_EQ(backup_to(outside.path() + QStringLiteral("/no/such/folder/x.tavo")).text,
              "Backup result:error\nThe folder " + outside.path() + "/no/such/folder does not exist.");
}

TEST_F(BackupWindow, AFailedBackupIsLoggedOnceWithThePathAndTheCause) {
    make_file(outside_file("taken.tavo"), "someone else's file");
    quillet::test_support::LogCapture log;
    backup_to(outside_file("taken.tavo"));
    std::vector<std::string> ours;
    for (const auto& line : log.lines()) {
        // The offscreen platform has its own say about window masks.
        if (line.text.contains(QStringLiteral("taken.tavo"))) {
            ours.push_back(line.text.toStdString());
        }
    }
    EXPECT_EQ(ours, std::vector<std::string>{"backup not written to " + outside_file("taken.tavo").toStdString() +
                                             ": " + outside_file("taken.tavo").toStdString() + " exists already"});
}

TEST_F(BackupWindow, TheProgramsOwnChoosersAskForTheFileToWriteAndToRead) {
    // Puts the program's real dialogs in place of the test's functions, so `answer` and `asked`
    // play no part here and QFileDialog itself is driven.
    window->set_backup_dialogs(system_backup_dialogs());
    QString caption;
    QString proposed;
    QStringList filters;
    std::vector<SeenMessage> seen;
    {
        // For a backup the chooser comes first and the result message second. The callback sees
        // the chooser while it still holds the proposed name, before "mine.tavo" is chosen.
        ModalAnswers answers({choose_file(outside.path(), QStringLiteral("mine.tavo"),
                                          [&](QFileDialog& chooser) {
                                              caption = chooser.windowTitle();
                                              proposed = QFileInfo(chooser.selectedFiles().value(0)).fileName();
                                              filters = chooser.nameFilters();
                                              EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptSave);
                                          }),
                              answer_action(true, &seen)});
        window->on_button_exp_profile();
    }
    EXPECT_EQ(caption, QStringLiteral("Set file for save"));
    // The proposed name starts with day, month and year: 5 March 2024 would give "05032024". Only
    // this part is compared, as the rest depends on the moment.
    EXPECT_TRUE(proposed.startsWith(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy")))) << proposed;
    EXPECT_EQ(filters, QStringList{"tavo (*.tavo)"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Backup result:ok"));

    seen.clear();
    {
        // A restore asks in another order: the confirmation, the chooser, then the result. The
        // confirmation is answered without being recorded, so `seen` ends with one message.
        ModalAnswers answers({answer_action(true),
                              choose_file(outside.path(), QStringLiteral("mine.tavo"),
                                          [&](QFileDialog& chooser) {
                                              EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptOpen);
                                              EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
                                          }),
                              answer_action(true, &seen)});
        window->on_button_imp_profile();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Restore result:ok"));
}

TEST_F(BackupWindow, CancelledBackupShowsNothing) {
    answer.clear();
    // No dialog is expected, so no answer is prepared: the empty path must end the backup without
    // a message.
    ModalAnswers none({});
    window->on_button_exp_profile();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BackupWindow, RestoreBringsBackTheBackupAndKeepsTheDatabaseBeforeIt) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    // Changes after the backup: a macro and a profile that the restore must take away.
    add_macro("later");
    run_sql({"INSERT INTO profiles VALUES(3, 'Later', '', 0, '')"});
    // The rows were added behind the window's back, so its list is filled again; otherwise the
    // check after the restore could pass on a list that had never shown "later".
    window->fill_macros(-1);
    ASSERT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "later", "Zoom"}));
    // Taken after the changes and just before the restore, so it is what the safety copy must
    // hold.
    const QStringList before_restore = contents_of_file(database_file());

    const std::vector<SeenMessage> seen = restore_from(outside_file("saved.tavo"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Continue restore?");
    EXPECT_EQ(seen[0].text, "Restore procedure will replace all profile and macros data!");
    EXPECT_EQ(seen[1].title, "Restore complete");
    EXPECT_EQ(seen[1].text, "Restore result:ok");
    // The first entry belongs to the backup above, the second to this restore.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].caption, "Select file for restore");
    EXPECT_EQ(asked[1].start, "");
    EXPECT_EQ(asked[1].filter, "tavo (*.tavo)");

    // The test does not refill the list here, so the restore itself must have refreshed the
    // window. The tables are read separately below, to show that the file changed too.
    EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"}));
    EXPECT_EQ(rows("SELECT name FROM profiles ORDER BY id"), (QStringList{"Home", "Game"}));
    EXPECT_EQ(rows("SELECT id,code,action,macro FROM keymap_1"), QStringList{"1|519|8|jump"});
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_1 ORDER BY id"), (QStringList{"1|262174", "0|120", "1|17039390"}));
    EXPECT_EQ(form.combo_profile->findText(QStringLiteral("Later")), -1);
    EXPECT_EQ(contents_of_file(safety_copy()), before_restore);
}

TEST_F(BackupWindow, ASecondRestoreReplacesTheSafetyCopy) {
    ASSERT_EQ(backup_to(outside_file("one.tavo")).text, "Backup result:ok");
    add_macro("two");
    ASSERT_EQ(backup_to(outside_file("two.tavo")).text, "Backup result:ok");

    ASSERT_EQ(restore_from(outside_file("one.tavo")).back().text, "Restore result:ok");
    // The state between the two restores, without "two". The second restore must save this one,
    // replacing the first safety copy, which did hold "two".
    const QStringList first_restored = contents_of_file(database_file());
    ASSERT_EQ(restore_from(outside_file("two.tavo")).back().text, "Restore result:ok");

    EXPECT_EQ(contents_of_file(safety_copy()), first_restored);
    EXPECT_EQ(macro_names(), (QStringList{"jump", "Build", "const_macro_mlb", "Zoom", "two"}));
}

TEST_F(BackupWindow, FilesThatAreNoDatabaseAreRefusedAndNothingIsLost) {
    make_file(outside_file("empty.tavo"));
    // The 28 characters repeated 500 times make 14000 bytes, well over SQLite's 100-byte header,
    // so the file is refused for its content and not for being short.
    make_file(outside_file("garbage.tavo"), QByteArray("not a database, only words. ").repeated(500));
    // Root reads any file whatever its mode, so a folder stands for a file that cannot be read.
    ASSERT_TRUE(QDir().mkpath(outside_file("folder.tavo")));

    // Read once before the loop and compared once after it, so damage done by any of the cases
    // would show.
    const QStringList before = contents_of_file(database_file());
    const std::pair<const char*, const char*> cases[] = {
        {"empty.tavo", "%1 is empty."},
        {"garbage.tavo", "%1 is not a database, or a damaged one."},
        {"folder.tavo", "%1 is not a regular file."},
        {"missing.tavo", "The file %1 does not exist."},
    };
    for (const auto& [name, cause] : cases) {
        const std::vector<SeenMessage> seen = restore_from(outside_file(name));
        // The question is asked before the file is examined, so even a missing file gives two
        // messages.
        ASSERT_EQ(seen.size(), 2u) << name;
        EXPECT_EQ(seen[1].title, "Restore failed") << name;
        EXPECT_EQ(seen[1].text, "Restore result:error\n" + QString::fromUtf8(cause).arg(outside_file(name))) << name;
        EXPECT_EQ(macro_names(), (QStringList{"jump", "Build", "const_macro_mlb", "Zoom"})) << name;
        EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"})) << name;
        // A refused file must be found out before the safety copy is made; otherwise a failed
        // attempt could replace a useful older one.
        EXPECT_FALSE(QFileInfo::exists(safety_copy())) << name;
    }
    EXPECT_EQ(contents_of_file(database_file()), before);
}

TEST_F(BackupWindow, WhenTheDatabaseCannotBeReplacedTheCurrentOneStays) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    add_macro("kept");
    window->fill_macros(-1);
    // A folder in the safety copy's place can be neither removed nor overwritten, so no safety copy can be made.
    ASSERT_TRUE(QDir().mkpath(safety_copy() + QStringLiteral("/blocked")));
    // Only files are listed, so the folder called db.bak does not appear. The equal list
    // afterwards means that the failed restore left no temporary file.
    const QStringList files_before = config_files();

    const std::vector<SeenMessage> seen = restore_from(outside_file("saved.tavo"));
    ASSERT_EQ(seen.size(), 2u);
    // The text after the path is the system's own wording for the error.
    EXPECT_EQ(seen[1].text, "Restore result:error\n" + safety_copy() + ": Is a directory");
    EXPECT_EQ(macro_names().back(), "kept");
    // The window must go on showing the current database after the failure, including "kept",
    // which the backup does not have.
    EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "kept", "Zoom"}));
    EXPECT_EQ(config_files(), files_before);
}

TEST_F(BackupWindow, DeclinedOrCancelledRestoreChangesNothing) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    add_macro("kept");
    // Drops the entry made by the backup, so that the counts below are the restore's alone.
    asked.clear();
    {
        ModalAnswers answers({answer_action(false)});
        window->on_button_imp_profile();
    }
    // Declining ends the restore before the file dialog is reached.
    EXPECT_TRUE(asked.empty());
    answer.clear();
    {
        // Confirmed this time, but the dialog returns an empty path. One answer is enough because
        // a cancelled restore shows no result.
        ModalAnswers answers({answer_action(true)});
        window->on_button_imp_profile();
    }
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(macro_names().back(), "kept");
    EXPECT_FALSE(QFileInfo::exists(safety_copy()));
}

TEST_F(BackupWindow, RestoringTheSafetyCopyGoesBackOneStep) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    add_macro("undo me");
    ASSERT_EQ(restore_from(outside_file("saved.tavo")).back().text, "Restore result:ok");
    ASSERT_EQ(macro_names().back(), "Zoom");

    // The file restored from is the very one that a restore overwrites with the current database,
    // so its content has to be taken before the new safety copy goes into its place.
    ASSERT_EQ(restore_from(safety_copy()).back().text, "Restore result:ok");
    EXPECT_EQ(macro_names().back(), "undo me");
}

TEST_F(BackupWindow, ChangesAfterABackupReachTheFileWhileAnotherProgramOpensIt) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    // Another program opens the database, reads it and closes it, as a look with the sqlite3 shell does.
    ASSERT_EQ(outside_query(database_file(), "SELECT count(*) FROM macros"), QStringLiteral("4"));
    // The window's own connection must write this row. A new connection from the test would take
    // locks of its own and tell nothing about whether the window's survived the backup.
    add_macro_in_window(QStringLiteral("after backup"));
    // What another program reads now is what the next start would read if this one were killed.
    EXPECT_TRUE(outside_query(database_file(), "SELECT name FROM macros").contains(QLatin1String("after backup")));
}

TEST_F(BackupWindow, ARestoreWhileAnotherConnectionReadsKeepsTheLatestChange) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    std::vector<SeenMessage> seen;
    {
        const TestConnection reader(database_file());
        // A read that has begun and not ended holds its view of the database.
        QSqlQuery held(reader.db());
        ASSERT_TRUE(held.exec(QStringLiteral("SELECT name FROM macros")));
        // Standing on the first of several rows keeps the statement unfinished, and with it the
        // read transaction.
        ASSERT_TRUE(held.next());
        // With a write-ahead log a reader does not block this write, but its older view limits how
        // much of the log can be folded back. The new row may therefore be in the log alone when
        // the restore begins.
        add_macro_in_window(QStringLiteral("latest"));
        seen = restore_from(outside_file("saved.tavo"));
    }
    ASSERT_EQ(seen.size(), 2u);
    // Either outcome is accepted as long as "latest" survives. If the restore went through, the
    // row must be in the safety copy; if it was refused, it must still be in the current database.
    if (seen[1].text == "Restore result:ok") {
        EXPECT_EQ(macro_names(), (QStringList{"jump", "Build", "const_macro_mlb", "Zoom"}));
        EXPECT_TRUE(macro_names_in(safety_copy()).contains(QStringLiteral("latest")));
    } else {
        EXPECT_TRUE(macro_names().contains(QStringLiteral("latest")));
    }
}

TEST_F(BackupWindow, ARestoreThatRunsOutOfSpaceLeavesEveryFileAsItWas) {
    ASSERT_EQ(backup_to(outside_file("small.tavo")).text, "Backup result:ok");
    // This first restore makes the safety copy that the failing one must leave alone.
    ASSERT_EQ(restore_from(outside_file("small.tavo")).back().text, "Restore result:ok");
    const QByteArray older_safety_copy = read_file("config/db.bak");
    ASSERT_FALSE(older_safety_copy.isEmpty());
    // The configuration grows well beyond what the disk has left.
    QStringList grow = {"CREATE TABLE macro_data_9(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)", "BEGIN"};
    // The inserts stand between BEGIN and COMMIT, because 30000 separate transactions would be far
    // slower.
    for (int i = 0; i < 30000; ++i) {
        grow << QStringLiteral("INSERT INTO macro_data_9(type, code) VALUES(1, %1)").arg(i);
    }
    grow << "COMMIT"
         << "UPDATE macros SET data='macro_data_9' WHERE id=4";
    run_sql(grow);
    const QStringList files_before = config_files();

    std::vector<SeenMessage> seen;
    {
        // The limit is three times the small backup: room enough for the file being restored, but
        // not for a copy of the grown database. So the safety copy is the step that fails, as the
        // path in the message confirms. The block lifts the limit before the checks read the
        // database.
        const FileSizeLimit full_disk(static_cast<rlim_t>(QFileInfo(outside_file("small.tavo")).size() * 3));
        seen = restore_from(outside_file("small.tavo"));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].text.startsWith("Restore result:error\n" + safety_copy())) << seen[1].text;
    // Compared byte for byte: the older copy must not be truncated or half replaced by the attempt
    // that failed.
    EXPECT_EQ(read_file("config/db.bak"), older_safety_copy);
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_9"), QStringList{"30000"});
    EXPECT_EQ(config_files(), files_before);
}

TEST_F(BackupWindow, BackupsOfAnotherShapeAreRefusedAndNothingChanges) {
    // These two have the shape that quillet makes, so a case that starts with both is refused only
    // for the third thing it adds.
    const QString profiles = QStringLiteral(
        "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)");
    const QString macros =
        QStringLiteral("CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)");
    struct Shape {
        const char* shape;
        QStringList statements;
        const char* cause; // after the file's path
    };
    // The empty case sets user_version because SQLite writes nothing for a database that is merely
    // opened; a file of zero bytes would be refused as empty instead. The last case gives a view
    // the very columns of profiles, so checking column names alone would let it through.
    const Shape shapes[] = {
        {"another program's database",
         {"CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)"},
         " holds the table \"notes\", which quillet does not make."},
        {"no table at all", {"PRAGMA user_version=3"}, " holds neither profiles nor macros."},
        {"profiles without their columns",
         {"CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT)"},
         " the table \"profiles\" has other columns than quillet makes."},
        {"macros with a column more",
         {QStringLiteral("CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, "
                         "name TEXT, data TEXT, script TEXT, extra TEXT)")},
         " the table \"macros\" has other columns than quillet makes."},
        {"a table the program never makes",
         {profiles, macros, "CREATE TABLE extras(v TEXT)"},
         " holds the table \"extras\", which quillet does not make."},
        {"a keymap table of another shape",
         {profiles, macros, "CREATE TABLE keymap_1(id INTEGER, code INT)"},
         " the table \"keymap_1\" has other columns than quillet makes."},
        {"a macro data table of another shape",
         {profiles, macros, "CREATE TABLE macro_data_2(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT, x INT)"},
         " the table \"macro_data_2\" has other columns than quillet makes."},
        {"a view",
         {profiles, macros, "CREATE VIEW names AS SELECT name FROM profiles"},
         " holds the view \"names\", which quillet does not make."},
        {"a trigger",
         {profiles, macros, "CREATE TRIGGER wipe AFTER INSERT ON profiles BEGIN DELETE FROM macros; END"},
         " holds the trigger \"wipe\", which would run by itself."},
        {"a view in the place of a table",
         {macros, "CREATE VIEW profiles AS SELECT 1 AS id, '' AS name, '' AS exe, 0 AS type, '' AS keymap"},
         " holds the view \"profiles\", which quillet does not make."},
    };
    const QStringList names_before = macro_names();
    for (const auto& [shape, statements, cause] : shapes) {
        const QString file = crafted_backup("crafted.tavo", statements);
        const std::vector<SeenMessage> seen = restore_from(file);
        ASSERT_EQ(seen.size(), 2u) << shape;
        EXPECT_TRUE(seen[1].text.startsWith("Restore result:error\n")) << shape;
        EXPECT_TRUE(seen[1].text.contains(file)) << shape << ": " << seen[1].text;
        // The path stands between the fixed heading and the cause, so the message is checked in
        // three parts: start, path and end.
        EXPECT_TRUE(seen[1].text.endsWith(QString::fromUtf8(cause))) << shape << ": " << seen[1].text;
        EXPECT_EQ(macro_names(), names_before) << shape;
        EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"})) << shape;
        EXPECT_FALSE(QFileInfo::exists(safety_copy())) << shape;
        // Every case uses the same file name. Were the file left, the next case would add to its
        // tables, and creating profiles or macros again would fail.
        QFile::remove(file);
    }
    // The window still writes to the database it had.
    add_macro_in_window(QStringLiteral("still mine"));
    EXPECT_EQ(macro_names().back(), "still mine");
}

TEST_F(BackupWindow, AFifoChosenAsBackupIsRefusedWithoutBeingOpened) {
    const QString fifo = outside_file("pipe.tavo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Anyone who opens the pipe to read would wait for a writer for ever; this one lets such a reader go, and
    // tells.
    std::atomic<bool> done{false};
    std::atomic<bool> opened{false};
    std::thread writer([&] {
        while (!done) {
            // Opening a pipe for writing without blocking fails while nobody has it open for
            // reading. A success therefore proves that the restore opened it, and also releases a
            // reader stuck in its own open.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const std::vector<SeenMessage> seen = restore_from(fifo);
    // Must be set before the join, since the loop ends on nothing else.
    done = true;
    // The join comes before the first ASSERT: a failed one returns at once, and destroying a
    // thread that has not been joined ends the whole program.
    writer.join();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "Restore result:error\n" + fifo + " is not a regular file.");
    EXPECT_FALSE(opened) << "the pipe was opened";
    EXPECT_EQ(macro_names(), (QStringList{"jump", "Build", "const_macro_mlb", "Zoom"}));
}

} // namespace
