// The window started completely, in-process: this test program is the program, and its folder holds a recording
// engine as libengine.so, the compiled translations, a small database and one model file.
#include "app/ui/tavo.h"
#include "tests/app/ui/widget_environment.h"

#include "ui_tavo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QLibrary>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using TakeCallsFn = const char* (*)();

QString folder() { return QCoreApplication::applicationDirPath(); }

void run_all(QSqlDatabase& db, const QStringList& statements) {
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }
}

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(folder() + "/config").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder() + "/config"));
        ASSERT_TRUE(QDir().mkpath(folder() + "/models"));
        QFile model(folder() + "/models/test.um");
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write("name=Test mouse\nimage=/models/test.png\nkeyx=10,20,519,Middle\nkeyx=40,20,642,Wheel\n");
        model.close();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(folder() + "/config/db.sqlite");
            ASSERT_TRUE(db.open());
            run_all(db, {
                            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, "
                            "keymap TEXT)",
                            "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
                            "INSERT INTO profiles VALUES(2, 'Notes', 'notepad.exe', 0, 'keymap_2')",
                            "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, "
                            "exe TEXT, txt TEXT)",
                            "INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'wave')",
                            "CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, "
                            "exe TEXT, txt TEXT)",
                            "INSERT INTO keymap_2(id, code, action) VALUES(2, 642, 3)",
                            "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
                            "INSERT INTO macros VALUES(1, 'wave', 'macro_data_1', '')",
                            "INSERT INTO macros VALUES(2, 'const_macro_mmb', 'macro_data_2', '')",
                            "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
                            "INSERT INTO macro_data_1(type, code) VALUES(1, 30), (0, 250), (1, 16777246)",
                            "CREATE TABLE macro_data_2(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
                            "INSERT INTO macro_data_2(type, code) VALUES(1, 519)",
                        });
            db.close();
        }
        QSqlDatabase::removeDatabase("fixture");
        engine.setFileName(folder() + "/libengine.so");
        ASSERT_TRUE(engine.load()) << engine.errorString().toStdString();
        take_calls = reinterpret_cast<TakeCallsFn>(engine.resolve("take_recorded_calls"));
        ASSERT_NE(take_calls, nullptr);
    }

    void TearDown() override {
        QDir(folder() + "/config").removeRecursively();
        QDir(folder() + "/models").removeRecursively();
    }

    QString calls() { return QString::fromUtf8(take_calls()); }

    QLibrary engine;
    TakeCallsFn take_calls = nullptr;
};

// Traced from SetUp(): Home binds 519 to the macro wave, whose rows (1, 30), (0, 250), (1,
// 16777246) become e30/d250/e16777246, so type 1 is written as e and type 0 as d. Notes binds 642
// with action 3 and no macro name, and gets e519, the single row of macro_data_2 that
// const_macro_mmb points to.
const QString kFirstBlock = QStringLiteral("start_engine [ current 519:2/e30/d250/e16777246] [notepad.exe 642:2/e519]");

TEST_F(ProgramFolder, TrayClicksStartAndStopTheEngineWithTheCurrentDatabase) {
    auto window = std::make_unique<Tavo>();
    ASSERT_EQ(window->startup_failure(), 0);
    ASSERT_NE(window->start_engine, nullptr);
    window->show();
    calls();

    window->icon_action(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(calls(), "stop_engine\n" + kFirstBlock + "\n");
    ASSERT_NE(window->current_block, nullptr);

    for (auto ignored : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown}) {
        window->icon_action(ignored);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(calls(), QString());
    }

    window->icon_action(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\n"));
    EXPECT_EQ(window->current_block, nullptr);

    // An edit made while the window was shown is in the next block.
    {
        QSqlQuery query(window->db);
        ASSERT_TRUE(query.exec("INSERT INTO keymap_1(id, code, action, exe) VALUES(2, 658, 6, '/usr/bin/xterm')"));
    }
    window->icon_action(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\nstart_engine [ current 519:2/e30/d250/e16777246 658:1] "
                                      "[notepad.exe 642:2/e519]\n"));

    window->on_restore();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\n"));

    window.reset();
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\n"));
}

TEST_F(ProgramFolder, GoingToTheTrayTwiceReplacesTheBlock) {
    Tavo window;
    ASSERT_EQ(window.startup_failure(), 0);
    window.show();
    calls();
    window.on_min();
    window.on_min();
    EXPECT_EQ(calls(), "stop_engine\n" + kFirstBlock + "\nstop_engine\n" + kFirstBlock + "\n");
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgramFolder, QuitFromTheTrayEndsTheEventLoop) {
    Tavo window;
    ASSERT_EQ(window.startup_failure(), 0);
    window.show();
    window.on_min();
    QTimer::singleShot(0, &window, [&] { window.on_close(); });
    // Should Quit not end the loop, this ends it with a code of its own.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ProgramFolder, TrayMenuHoldsOnlyQuit) {
    Tavo window;
    ASSERT_EQ(window.startup_failure(), 0);
    ASSERT_NE(window.tray_icon, nullptr);
    ASSERT_EQ(window.tray_icon->contextMenu(), window.tray_menu);
    const auto actions = window.tray_menu->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first(), window.quit_action);
    // No settings file: the first start speaks Russian.
    EXPECT_EQ(actions.first()->text(), QStringLiteral("&Выход"));
}

TEST_F(ProgramFolder, QuitFollowsALanguageChange) {
    Tavo window;
    ASSERT_EQ(window.startup_failure(), 0);
    ASSERT_EQ(window.quit_action->text(), QStringLiteral("&Выход"));
    window.load_translation(QStringLiteral("eng"));
    EXPECT_EQ(window.quit_action->text(), QStringLiteral("&Quit"));
    window.load_translation(QStringLiteral("rus"));
    EXPECT_EQ(window.quit_action->text(), QStringLiteral("&Выход"));
}

TEST_F(ProgramFolder, WindowIsRoundedAndCarriesAnIdleBlur) {
    Tavo window;
    ASSERT_EQ(window.startup_failure(), 0);
    EXPECT_EQ(window.mask(), rounded_mask(QSize(800, 600), 10));
    EXPECT_FALSE(window.mask().contains(QPoint(1, 1)));
    EXPECT_FALSE(window.mask().contains(QPoint(798, 598)));
    EXPECT_EQ(window.graphicsEffect(), window.blur);
    EXPECT_EQ(window.blur->blurRadius(), 0.0);
    EXPECT_FALSE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(ProgramFolder, LoadingALanguageRetranslatesTheWindowAtOnce) {
    Tavo window;
    ASSERT_EQ(window.startup_failure(), 0);
    struct Step {
        const char* language;
        QString profile_label;
        bool translator_loaded;
    };
    const Step steps[] = {
        {"rus", QStringLiteral("Профиль:"), true},
        {"eng", QStringLiteral("Profile:"), true},
        {"rus", QStringLiteral("Профиль:"), true},
        // No such file: the built-in texts come back.
        {"deu", QStringLiteral("Profile:"), false},
    };
    for (const Step& step : steps) {
        window.load_translation(QLatin1String(step.language));
        EXPECT_EQ(window.ui->label_profile->text(), step.profile_label) << step.language;
        EXPECT_EQ(!window.translator.isEmpty(), step.translator_loaded) << step.language;
    }
}

} // namespace
