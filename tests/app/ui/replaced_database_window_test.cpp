// Another program renames a new file over the database while the window runs: the window asks which configuration
// to keep, when a write finds it and when it comes back from the tray.
#include "app/ui/profile.h"
#include "tests/app/ui/window_fixture.h"
#include "ui_profile.h"

#include <QElapsedTimer>
#include <QSystemTrayIcon>

#include <filesystem>

#include <gmock/gmock.h>

namespace {

using namespace widget_test;
using ::testing::HasSubstr;

class ReplacedDatabaseWindow : public WindowTest {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "Windows lets no other program rename a file over one SQLite holds open";
#endif
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
        run_sql({
            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
            "INSERT INTO profiles VALUES(1, 'Home', '', 1, '')",
            "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
            "INSERT INTO macros(name) VALUES('ours')",
        });
        start();
    }

    // The other program's version of the configuration, renamed over the database as a sync tool does.
    void replace_database() {
        const QString theirs = path(QStringLiteral("theirs.sqlite"));
        {
            const TestConnection connection(theirs);
            for (const char* statement :
                 {"CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
                  "INSERT INTO profiles VALUES(1, 'Their home', '', 1, '')",
                  "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
                  "INSERT INTO macros(name) VALUES('theirs')"}) {
                QSqlQuery query(connection.db());
                ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << statement;
            }
        }
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(database_file()).constData(),
                                error);
        ASSERT_FALSE(error) << error.message();
    }

    QStringList macros_in(const QString& file) const {
        const TestConnection connection(file);
        return query_rows(connection.db(), QStringLiteral("SELECT name FROM macros ORDER BY id"));
    }

    // The question comes once the call that found the replacement is over: runs the event loop until it was
    // answered.
    static void wait_for_answer(const std::vector<SeenMessage>& seen) {
        QElapsedTimer waited;
        waited.start();
        while (seen.empty() && waited.elapsed() < 5000) {
            QTest::qWait(10);
        }
    }

    QString safety_copy() const { return path(QStringLiteral("config/db.bak")); }
};

TEST_F(ReplacedDatabaseWindow, AWriteFindsItAndTheNewFileIsLoaded) {
    replace_database();
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({on<Profile>([](Profile& dialog) {
                                  dialog.ui->text_profile->setText(QStringLiteral("after"));
                                  press(dialog.ui->button_add);
                              }),
                              answer_action(true, &seen)});
        press(form.button_add_macro);
        wait_for_answer(seen);
    }
    ASSERT_EQ(seen.size(), 1u) << "one question, and no message that the change was not saved";
    EXPECT_EQ(seen[0].title, QStringLiteral("Configuration file replaced"));
    EXPECT_THAT(seen[0].text.toStdString(), HasSubstr(database_file().toStdString()));
    EXPECT_EQ(item_texts(form.list_macros), QStringList{"theirs"});
    EXPECT_EQ(macros_in(database_file()), QStringList{"theirs"}) << "the refused write went nowhere";
    EXPECT_EQ(macros_in(safety_copy()), QStringList{"ours"});
}

TEST_F(ReplacedDatabaseWindow, TheWindowBackFromTheTrayFindsItAndKeepsWhatItShows) {
    window->on_min();
    replace_database();
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(false, &seen)});
        window->icon_action(QSystemTrayIcon::Trigger);
        wait_for_answer(seen);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(item_texts(form.list_macros), QStringList{"ours"});
    EXPECT_EQ(macros_in(database_file()), QStringList{"ours"});
    EXPECT_EQ(macros_in(safety_copy()), QStringList{"theirs"});
    // The kept configuration takes writes again.
    {
        ModalAnswers answers({on<Profile>([](Profile& dialog) {
            dialog.ui->text_profile->setText(QStringLiteral("after"));
            press(dialog.ui->button_add);
        })});
        press(form.button_add_macro);
    }
    EXPECT_EQ(macros_in(database_file()), (QStringList{"ours", "after"}));
}

} // namespace
