// Backup and restore as the main window runs them, with the file dialogs answered by the test.
#include "app/store/backup_file.h"
#include "app/store/database.h"
#include "app/store/macro_store.h"
#include "tests/app/ui/test_macros_fixture.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace macros_fixture;

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString safety_copy() { return folder() + QStringLiteral("/config/db.bak"); }

struct AskedFile {
    std::string caption;
    std::string start;
    std::string filter;
};

class BackupWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(outside.isValid());
        start_window();
        // The file dialogs answer with whatever the test puts in `answer`, noting what they were asked.
        window->backup_dialogs.save_file = [this](QWidget*, const QString& caption, const QString& start,
                                                  const QString& filter) {
            asked.push_back({caption.toStdString(), start.toStdString(), filter.toStdString()});
            return answer;
        };
        window->backup_dialogs.open_file = window->backup_dialogs.save_file;
    }

    QString outside_file(const char* name) const { return outside.path() + QLatin1Char('/') + QLatin1String(name); }

    // Runs a backup to `path` and returns the message shown.
    SeenMessage backup_to(const QString& path) {
        answer = path;
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen)});
            window->on_button_exp_profile();
        }
        return seen.empty() ? SeenMessage{} : seen.back();
    }

    // Confirms a restore from `path` and returns the messages shown.
    std::vector<SeenMessage> restore_from(const QString& path) {
        answer = path;
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen), answer_action(true, &seen)});
            window->on_button_imp_profile();
        }
        return seen;
    }

    std::vector<std::string> macro_names() { return rows(window->db, "SELECT name FROM macros ORDER BY id"); }

    QTemporaryDir outside;
    QString answer;
    std::vector<AskedFile> asked;
};

TEST_F(BackupWindow, BackupCopiesTheDatabaseWithItsLatestChanges) {
    // A change still in the write-ahead log belongs in the backup.
    ASSERT_GT(quillet::store::add_macro(window->db, QStringLiteral("fresh")), 0);
    const QString before = quillet::store::proposed_backup_name(QDateTime::currentDateTime());
    const SeenMessage message = backup_to(outside_file("mine.tavo"));
    const QString after = quillet::store::proposed_backup_name(QDateTime::currentDateTime());

    EXPECT_EQ(message.title, "Backup complete");
    EXPECT_EQ(message.text, "Backup result:ok");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Set file for save");
    EXPECT_EQ(asked[0].filter, "tavo (*.tavo)");
    EXPECT_TRUE(asked[0].start == before.toStdString() || asked[0].start == after.toStdString()) << asked[0].start;

    EXPECT_TRUE(quillet::store::is_valid_database(outside_file("mine.tavo")));
    {
        const QString name = QStringLiteral("backup_reader");
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            copy.setDatabaseName(outside_file("mine.tavo"));
            ASSERT_TRUE(copy.open());
            EXPECT_EQ(rows(copy, "SELECT name FROM macros ORDER BY id"),
                      (std::vector<std::string>{"jump", "Build", "const_macro_mlb", "Zoom", "fresh"}));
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

TEST_F(BackupWindow, CancelledBackupShowsNothing) {
    answer.clear();
    ModalAnswers none({});
    window->on_button_exp_profile();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BackupWindow, RestoreBringsBackTheBackupAndKeepsTheDatabaseBeforeIt) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    // Changes after the backup: a macro and a profile that the restore must take away.
    ASSERT_GT(quillet::store::add_macro(window->db, QStringLiteral("later")), 0);
    run_sql(database_file(), {"INSERT INTO profiles VALUES(3, 'Later', '', 0, '')"});
    window->fill_macros(-1);
    ASSERT_EQ(texts(ui().list_macros), (std::vector<std::string>{"Build", "jump", "later", "Zoom"}));
    ASSERT_TRUE(quillet::store::checkpoint_database(window->db));
    const QByteArray before_restore = read_all(database_file());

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

    EXPECT_TRUE(window->db.isOpen());
    EXPECT_EQ(texts(ui().list_macros), (std::vector<std::string>{"Build", "jump", "Zoom"}));
    EXPECT_EQ(rows(window->db, "SELECT name FROM profiles ORDER BY id"), (std::vector<std::string>{"Home", "Game"}));
    EXPECT_EQ(rows(window->db, "SELECT id,code,action,macro FROM keymap_1"), std::vector<std::string>{"1,519,8,jump"});
    EXPECT_EQ(rows(window->db, "SELECT type,code FROM macro_data_1 ORDER BY id"),
              (std::vector<std::string>{"1,262174", "0,120", "1,17039390"}));
    EXPECT_EQ(ui().combo_profile->findText(QStringLiteral("Later")), -1);
    EXPECT_EQ(read_all(safety_copy()), before_restore);
}

TEST_F(BackupWindow, ASecondRestoreReplacesTheSafetyCopy) {
    ASSERT_EQ(backup_to(outside_file("one.tavo")).text, "Backup result:ok");
    ASSERT_GT(quillet::store::add_macro(window->db, QStringLiteral("two")), 0);
    ASSERT_EQ(backup_to(outside_file("two.tavo")).text, "Backup result:ok");

    ASSERT_EQ(restore_from(outside_file("one.tavo")).back().text, "Restore result:ok");
    ASSERT_TRUE(quillet::store::checkpoint_database(window->db));
    const QByteArray first_restored = read_all(database_file());
    ASSERT_EQ(restore_from(outside_file("two.tavo")).back().text, "Restore result:ok");

    EXPECT_EQ(read_all(safety_copy()), first_restored);
    EXPECT_EQ(macro_names(), (std::vector<std::string>{"jump", "Build", "const_macro_mlb", "Zoom", "two"}));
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

    ASSERT_TRUE(quillet::store::checkpoint_database(window->db));
    const QByteArray before = read_all(database_file());
    for (const char* name : {"empty.tavo", "garbage.tavo", "folder.tavo", "missing.tavo"}) {
        const std::vector<SeenMessage> seen = restore_from(outside_file(name));
        ASSERT_EQ(seen.size(), 2u) << name;
        EXPECT_EQ(seen[1].title, "Restore complete") << name;
        EXPECT_EQ(seen[1].text, "Restore result:error") << name;
        EXPECT_TRUE(window->db.isOpen()) << name;
        EXPECT_EQ(macro_names(), (std::vector<std::string>{"jump", "Build", "const_macro_mlb", "Zoom"})) << name;
        EXPECT_EQ(texts(ui().list_macros), (std::vector<std::string>{"Build", "jump", "Zoom"})) << name;
        EXPECT_FALSE(QFileInfo::exists(safety_copy())) << name;
    }
    ASSERT_TRUE(quillet::store::checkpoint_database(window->db));
    EXPECT_EQ(read_all(database_file()), before);
}

TEST_F(BackupWindow, WhenTheDatabaseCannotBeReplacedTheCurrentOneStays) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    ASSERT_GT(quillet::store::add_macro(window->db, QStringLiteral("kept")), 0);
    // A folder in the safety copy's place can be neither removed nor overwritten, so no safety copy can be made.
    ASSERT_TRUE(QDir().mkpath(safety_copy() + QStringLiteral("/blocked")));

    const std::vector<SeenMessage> seen = restore_from(outside_file("saved.tavo"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "Restore result:error");
    EXPECT_TRUE(window->db.isOpen());
    EXPECT_EQ(macro_names().back(), "kept");
    EXPECT_EQ(texts(ui().list_macros), (std::vector<std::string>{"Build", "jump", "kept", "Zoom"}));
    EXPECT_FALSE(QFileInfo::exists(quillet::store::staged_backup_path(database_file())));
}

TEST_F(BackupWindow, DeclinedOrCancelledRestoreChangesNothing) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    ASSERT_GT(quillet::store::add_macro(window->db, QStringLiteral("kept")), 0);
    asked.clear();
    {
        ModalAnswers answers({answer_action(false)});
        window->on_button_imp_profile();
    }
    EXPECT_TRUE(asked.empty());
    answer.clear();
    {
        ModalAnswers answers({answer_action(true)});
        window->on_button_imp_profile();
    }
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(macro_names().back(), "kept");
    EXPECT_FALSE(QFileInfo::exists(safety_copy()));
}

TEST_F(BackupWindow, RestoringTheSafetyCopyGoesBackOneStep) {
    ASSERT_EQ(backup_to(outside_file("saved.tavo")).text, "Backup result:ok");
    ASSERT_GT(quillet::store::add_macro(window->db, QStringLiteral("undo me")), 0);
    ASSERT_EQ(restore_from(outside_file("saved.tavo")).back().text, "Restore result:ok");
    ASSERT_EQ(macro_names().back(), "Zoom");

    ASSERT_EQ(restore_from(safety_copy()).back().text, "Restore result:ok");
    EXPECT_EQ(macro_names().back(), "undo me");
}

} // namespace
