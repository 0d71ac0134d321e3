// Backup and restore as the main window runs them, with the file dialogs answered by the test.
#include "app/store/backup_file.h"
#include "app/store/database.h"
#include "app/store/macro_store.h"
#include "tests/app/ui/window_fixture.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace widget_test;

// A file that cannot be opened gives the same empty array as an empty one, so callers compare the
// result with known, non-empty bytes.
QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the window passed to one file dialog. There is one record per call, so the number of
// records also tells how often a file was asked for.
struct AskedFile {
    QString caption;
    QString start;
    QString filter;
};

class BackupWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(outside.isValid());
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
        // The four macros differ on purpose: one has recorded steps in macro_data_1, one has a
        // script, one is not shown in the window's list, and one has NULL in both columns. The
        // tests therefore expect four names from the table but three from the list: Build, jump,
        // Zoom.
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
        // The model file and the tables are written before this call, so the window starts on this
        // data.
        start();
        // The file dialogs answer with whatever the test puts in `answer`, noting what they were asked.
        BackupDialogs dialogs;
        // `answer` is read when the dialog is asked for, not when this function is installed, so a
        // test can change it between a backup and a restore.
        dialogs.save_file = [this](QWidget*, const QString& caption, const QString& start, const QString& filter) {
            asked.push_back({caption, start, filter});
            return answer;
        };
        // Saving and opening share one function and one record: after a backup and a restore,
        // asked[0] is the save and asked[1] the open.
        dialogs.open_file = dialogs.save_file;
        window->set_backup_dialogs(dialogs);
    }

    // Where a restore leaves the database that it replaced.
    QString safety_copy() const { return path(QStringLiteral("config/db.bak")); }

    // Adds a macro through the test's own connection; the window sees it at its next look.
    void add_macro(const char* name) { run_sql({QStringLiteral("INSERT INTO macros(name) VALUES('%1')").arg(name)}); }

    // Folds the write-ahead log into the database file, so that its bytes can be compared.
    void checkpoint() {
        const TestConnection connection(database_file());
        ASSERT_TRUE(quillet::store::checkpoint_database(connection.db()));
    }

    QString outside_file(const char* name) const { return outside.path() + QLatin1Char('/') + QLatin1String(name); }

    // Runs a backup to `path` and returns the message shown.
    SeenMessage backup_to(const QString& path) {
        // This path is what the replaced save dialog will return; an empty one would mean that the
        // user cancelled.
        answer = path;
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen)});
            window->on_button_exp_profile();
        }
        // When no message was shown, a blank one is returned, so a caller's check of the text
        // fails instead of reading from an empty vector.
        return seen.empty() ? SeenMessage{} : seen.back();
    }

    // Confirms a restore from `path` and returns the messages shown.
    std::vector<SeenMessage> restore_from(const QString& path) {
        answer = path;
        std::vector<SeenMessage> seen;
        {
            // One answer for each dialog in turn: the first accepts the warning, the second closes
            // the result. Callers therefore expect two messages, with the outcome in seen[1].
            ModalAnswers answers({answer_action(true, &seen), answer_action(true, &seen)});
            window->on_button_imp_profile();
        }
        return seen;
    }

    // In id order, so back() is the macro added last.
    QStringList macro_names() const { return rows("SELECT name FROM macros ORDER BY id"); }

    QTemporaryDir outside;
    // Empty stands for a cancelled dialog, as with Qt's own file dialogs.
    QString answer;
    std::vector<AskedFile> asked;
};

TEST_F(BackupWindow, BackupCopiesTheDatabaseWithItsLatestChanges) {
    // A change still in the write-ahead log belongs in the backup.
    add_macro("fresh");
    const QString before = quillet::store::proposed_backup_name(QDateTime::currentDateTime());
    const SeenMessage message = backup_to(outside_file("mine.tavo"));
    const QString after = quillet::store::proposed_backup_name(QDateTime::currentDateTime());

    EXPECT_EQ(message.title, "Backup complete");
    EXPECT_EQ(message.text, "Backup result:ok");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Set file for save");
    EXPECT_EQ(asked[0].filter, "tavo (*.tavo)");
    EXPECT_TRUE(asked[0].start == before || asked[0].start == after) << asked[0].start;

    EXPECT_TRUE(quillet::store::is_valid_database(outside_file("mine.tavo")));
    {
        const QString name = QStringLiteral("backup_reader");
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            copy.setDatabaseName(outside_file("mine.tavo"));
            ASSERT_TRUE(copy.open());
            EXPECT_EQ(query_rows(copy, "SELECT name FROM macros ORDER BY id"),
                      (QStringList{"jump", "Build", "const_macro_mlb", "Zoom", "fresh"}));
        }
        QSqlDatabase::removeDatabase(name);
    }
}

TEST_F(BackupWindow, BackupNeverOverwritesAndAddsTheExtension) {
    EXPECT_EQ(backup_to(outside_file("plain")).text, "Backup result:ok");
    EXPECT_TRUE(QFileInfo::exists(outside_file("plain.tavo")));
    EXPECT_FALSE(QFileInfo::exists(outside_file("plain")));

    QFile taken(outside_file("taken.tavo"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's file");
    taken.close();
    const SeenMessage message = backup_to(outside_file("taken.tavo"));
    EXPECT_EQ(message.title, "Backup complete");
    EXPECT_EQ(message.text, "Backup result:error");
    EXPECT_EQ(read_all(outside_file("taken.tavo")), QByteArray("someone else's file"));

    EXPECT_EQ(backup_to(outside.path() + QStringLiteral("/no/such/folder/x.tavo")).text, "Backup result:error");
}

TEST_F(BackupWindow, TheProgramsOwnChoosersAskForTheFileToWriteAndToRead) {
    // Takes out the functions installed by SetUp, so `answer` and `asked` play no part here and
    // real QFileDialog windows have to be answered.
    window->set_backup_dialogs(system_backup_dialogs());
    QString caption;
    QString proposed;
    QStringList filters;
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({choose_file(outside.path(), QStringLiteral("mine.tavo"),
                                          [&](QFileDialog& chooser) {
                                              caption = chooser.windowTitle();
                                              // Read before the test's own file name is filled in,
                                              // so this is the name the program proposed. value(0)
                                              // gives an empty string if nothing is selected,
                                              // where at(0) would be out of range.
                                              proposed = QFileInfo(chooser.selectedFiles().value(0)).fileName();
                                              filters = chooser.nameFilters();
                                              EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptSave);
                                          }),
                              answer_action(true, &seen)});
        window->on_button_exp_profile();
    }
    EXPECT_EQ(caption, QStringLiteral("Set file for save"));
    EXPECT_TRUE(proposed.startsWith(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy")))) << proposed;
    EXPECT_EQ(filters, QStringList{"tavo (*.tavo)"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Backup result:ok"));

    seen.clear();
    {
        // A restore asks in another order than a backup: first the warning, then the chooser, then
        // the result. The first answer records nothing, so `seen` holds the result alone.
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
    // No answers are prepared, since neither a result nor an error message is expected after a
    // cancel.
    ModalAnswers none({});
    window->on_button_exp_profile();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BackupWindow, RestoreBringsBackTheBackupAndKeepsTheDatabaseBeforeIt) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    // Changes after the backup: a macro and a profile that the restore must take away.
    add_macro("later");
    run_sql({"INSERT INTO profiles VALUES(3, 'Later', '', 0, '')"});
    window->fill_macros(-1);
    ASSERT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "later", "Zoom"}));
    checkpoint();
    const QByteArray before_restore = read_file("config/db.sqlite");

    const std::vector<SeenMessage> seen = restore_from(outside_file("saved.tavo"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Continue restore?");
    EXPECT_EQ(seen[0].text, "Restore procedure will replace all profile and macros data!");
    EXPECT_EQ(seen[1].title, "Restore complete");
    EXPECT_EQ(seen[1].text, "Restore result:ok");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].caption, "Select file for restore");
    EXPECT_EQ(asked[1].start, "");
    EXPECT_EQ(asked[1].filter, "tavo (*.tavo)");

    EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"}));
    EXPECT_EQ(rows("SELECT name FROM profiles ORDER BY id"), (QStringList{"Home", "Game"}));
    EXPECT_EQ(rows("SELECT id,code,action,macro FROM keymap_1"), QStringList{"1|519|8|jump"});
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_1 ORDER BY id"), (QStringList{"1|262174", "0|120", "1|17039390"}));
    EXPECT_EQ(form.combo_profile->findText(QStringLiteral("Later")), -1);
    EXPECT_EQ(read_file("config/db.bak"), before_restore);
}

TEST_F(BackupWindow, ASecondRestoreReplacesTheSafetyCopy) {
    ASSERT_EQ(backup_to(outside_file("one.tavo")).text, "Backup result:ok");
    add_macro("two");
    ASSERT_EQ(backup_to(outside_file("two.tavo")).text, "Backup result:ok");

    ASSERT_EQ(restore_from(outside_file("one.tavo")).back().text, "Restore result:ok");
    checkpoint();
    const QByteArray first_restored = read_file("config/db.sqlite");
    ASSERT_EQ(restore_from(outside_file("two.tavo")).back().text, "Restore result:ok");

    EXPECT_EQ(read_file("config/db.bak"), first_restored);
    EXPECT_EQ(macro_names(), (QStringList{"jump", "Build", "const_macro_mlb", "Zoom", "two"}));
}

TEST_F(BackupWindow, FilesThatAreNoDatabaseAreRefusedAndNothingIsLost) {
    QFile empty(outside_file("empty.tavo"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile garbage(outside_file("garbage.tavo"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray("not a database, only words. ").repeated(500));
    garbage.close();
    // Root reads any file whatever its mode, so a folder stands for a file that cannot be read.
    ASSERT_TRUE(QDir().mkpath(outside_file("folder.tavo")));

    checkpoint();
    const QByteArray before = read_file("config/db.sqlite");
    for (const char* name : {"empty.tavo", "garbage.tavo", "folder.tavo", "missing.tavo"}) {
        const std::vector<SeenMessage> seen = restore_from(outside_file(name));
        ASSERT_EQ(seen.size(), 2u) << name;
        EXPECT_EQ(seen[1].title, "Restore complete") << name;
        EXPECT_EQ(seen[1].text, "Restore result:error") << name;
        EXPECT_EQ(macro_names(), (QStringList{"jump", "Build", "const_macro_mlb", "Zoom"})) << name;
        EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"})) << name;
        EXPECT_FALSE(QFileInfo::exists(safety_copy())) << name;
    }
    checkpoint();
    EXPECT_EQ(read_file("config/db.sqlite"), before);
}

TEST_F(BackupWindow, WhenTheDatabaseCannotBeReplacedTheCurrentOneStays) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    add_macro("kept");
    // A folder in the safety copy's place can be neither removed nor overwritten, so no safety copy can be made.
    ASSERT_TRUE(QDir().mkpath(safety_copy() + QStringLiteral("/blocked")));

    const std::vector<SeenMessage> seen = restore_from(outside_file("saved.tavo"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "Restore result:error");
    EXPECT_EQ(macro_names().back(), "kept");
    EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "kept", "Zoom"}));
    EXPECT_FALSE(QFileInfo::exists(quillet::store::staged_backup_path(database_file())));
}

TEST_F(BackupWindow, DeclinedOrCancelledRestoreChangesNothing) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    add_macro("kept");
    // Forgets the save dialog of the backup, so that the counts below are for the restore alone.
    asked.clear();
    {
        // The warning comes before the file dialog, so declining it must mean that no file is
        // asked for at all.
        ModalAnswers answers({answer_action(false)});
        window->on_button_imp_profile();
    }
    EXPECT_TRUE(asked.empty());
    answer.clear();
    {
        // Here the warning is accepted and the file dialog cancelled. A single answer is enough
        // because no result message follows.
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

    // The source of this restore is also the place where the restore puts the database it
    // replaces. The copy's content must therefore be taken before its place is filled again, or
    // "undo me" would be lost.
    ASSERT_EQ(restore_from(safety_copy()).back().text, "Restore result:ok");
    EXPECT_EQ(macro_names().back(), "undo me");
}

} // namespace
