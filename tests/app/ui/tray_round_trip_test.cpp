// The window started completely, in-process, on a program folder that holds the recording engine, the compiled
// translations, a small database and one model file.
#include "tests/app/ui/window_fixture.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

using namespace widget_test;

// Each test begins with the window shown and its language taken from a Russian desktop. The order
// in SetUp matters: the model file, the database, the engine and the translations must be in the
// folder before start() builds the window on it.
class ProgramFolder : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um",
                   "name=Test mouse\nimage=/models/test.png\nkeyx=10,20,519,Middle\nkeyx=40,20,642,Wheel\n");
        run_sql({
            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
            "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
            "INSERT INTO profiles VALUES(2, 'Notes', 'notepad.exe', 0, 'keymap_2')",
            "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'wave')",
            "CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "INSERT INTO keymap_2(id, code, action) VALUES(2, 642, 3)",
            "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
            "INSERT INTO macros VALUES(1, 'wave', 'macro_data_1', '')",
            "INSERT INTO macros VALUES(2, 'const_macro_mmb', 'macro_data_2', '')",
            "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
            "INSERT INTO macro_data_1(type, code) VALUES(1, 30), (0, 250), (1, 16777246)",
            "CREATE TABLE macro_data_2(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
            "INSERT INTO macro_data_2(type, code) VALUES(1, 519)",
        });
        with_engine();
        with_translations();
        // This has to come after WindowTest::SetUp, which sets an English desktop, and before
        // start(), where the window picks its language.
        set_desktop_language(QLocale(QLocale::Russian, QLocale::Russia));
        start();
    }

    // Reading empties the record, so a bare calls() in a test discards what came before and the
    // next comparison sees newer calls alone.
    QString calls() { return engine_calls(); }

    QSystemTrayIcon* tray_icon() const { return window->findChild<QSystemTrayIcon*>(); }
};

// How the rows above reach the engine: 'Home' becomes "current", and the steps of its macro
// 'wave', (1, 30), (0, 250) and (1, 16777246), become e30, d250 and e16777246. 'Notes' goes under
// its exe name; its button 642 names no macro, yet action 3 gives e519, the one step stored for
// 'const_macro_mmb'.
const QString kFirstBlock = QStringLiteral("start_engine [ current 519:2/e30/d250/e16777246] [notepad.exe 642:2/e519]");

TEST_F(ProgramFolder, TrayClicksStartAndStopTheEngineWithTheCurrentDatabase) {
    // Starting the window asks the engine this one thing and starts nothing, because the window is
    // open.
    EXPECT_EQ(calls(), QStringLiteral("get_run\n"));

    window->icon_action(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window->isVisible());
    // A stop comes before the start even though no engine was running, so going to the tray shows
    // up as this pair.
    EXPECT_EQ(calls(), "stop_engine\n" + kFirstBlock + "\n");

    // These reasons must neither show the window nor touch the engine. A null QString equals an
    // empty one, so the comparison means that no call was made.
    for (auto ignored : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown}) {
        window->icon_action(ignored);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(calls(), QString());
    }

    // The same click works as a toggle: with the window hidden it shows the window and stops the
    // engine, without a start.
    window->icon_action(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\n"));

    // An edit made while the window was shown is in the next block.
    run_sql({"INSERT INTO keymap_1(id, code, action, exe) VALUES(2, 658, 6, '/usr/bin/xterm')"});
    // A double click hides the window just as a single one does. The configuration is built anew
    // from the database at that moment, so button 658 follows 519 in the "current" part.
    window->icon_action(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\nstart_engine [ current 519:2/e30/d250/e16777246 658:1] "
                                      "[notepad.exe 642:2/e519]\n"));

    window->on_restore();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\n"));

    // Destroying the window stops the engine once more, though it is stopped already. The fixture
    // holds the library itself, so the record can still be read, and TearDown then finds an empty
    // pointer.
    window.reset();
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\n"));
}

TEST_F(ProgramFolder, GoingToTheTrayTwiceReplacesTheBlock) {
    calls();
    window->on_min();
    window->on_min();
    // The second call is not skipped as redundant: it gives a full stop and start again, so a
    // block never starts on top of a running one.
    EXPECT_EQ(calls(), "stop_engine\n" + kFirstBlock + "\nstop_engine\n" + kFirstBlock + "\n");
    // The window is hidden and minimised at once: hiding it keeps the minimised state.
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgramFolder, QuitFromTheTrayEndsTheEventLoop) {
    window->on_min();
    // The zero timer runs on_close() once exec() is under way; called before that, there would be
    // no loop to end.
    QTimer::singleShot(0, window.get(), [this] { window->on_close(); });
    // Should Quit not end the loop, this ends it with a code of its own.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    // Exit code 0 comes from the program's own quit, 99 from the time limit, so the code tells
    // which of them ended the loop.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgramFolder, TrayMenuHoldsShowPauseAndQuit) {
    ASSERT_NE(tray_icon(), nullptr);
    ASSERT_NE(tray_icon()->contextMenu(), nullptr);
    QStringList texts;
    QAction* quit = nullptr;
    for (QAction* action : tray_icon()->contextMenu()->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
            // Overwritten on each pass, so it ends as the last entry that is not a separator,
            // which the text comparison below confirms to be Quit.
            quit = action;
        }
    }
    // No settings file on a Russian desktop: the first start speaks Russian.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Показать"), QStringLiteral("Приостановить привязки"),
                                  QStringLiteral("&Выход")}));
    calls();
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    // Triggers the menu entry itself, so its connection to the quit is tested too, which a direct
    // on_close() would bypass.
    QTimer::singleShot(0, quit, &QAction::trigger);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(ProgramFolder, TheTrayMenuFollowsALanguageChange) {
    // Walks from the tray icon to the menu on each call and keeps no action pointers, so it reads
    // the right texts even if a language change rebuilds the menu.
    const auto texts = [this] {
        QStringList seen;
        for (QAction* action : tray_icon()->contextMenu()->actions()) {
            if (!action->isSeparator()) {
                seen << action->text();
            }
        }
        return seen.join(QLatin1Char('|'));
    };
    ASSERT_EQ(texts(), QStringLiteral("Показать|Приостановить привязки|&Выход"));
    window->load_translation(QStringLiteral("eng"));
    EXPECT_EQ(texts(), QStringLiteral("Show|Pause bindings|&Quit"));
    EXPECT_EQ(tray_icon()->toolTip(), QStringLiteral("quillet: bindings off while the window is open"));
    window->load_translation(QStringLiteral("rus"));
    EXPECT_EQ(texts(), QStringLiteral("Показать|Приостановить привязки|&Выход"));
}

TEST_F(ProgramFolder, WindowIsRoundedAndCarriesAnIdleBlur) {
    EXPECT_EQ(window->mask(), rounded_mask(QSize(800, 600), 10));
    // Checked apart from the helper that made the expected mask. With radius 10 the corner's
    // circle is centred on (10, 10); the middle of pixel (1, 1) lies 8.5 away on both axes, about
    // 12 in all, so it is cut off. The pixel at (798, 598) mirrors it.
    EXPECT_FALSE(window->mask().contains(QPoint(1, 1)));
    EXPECT_FALSE(window->mask().contains(QPoint(798, 598)));
    EXPECT_NE(qobject_cast<QGraphicsBlurEffect*>(window->graphicsEffect()), nullptr);
    // Zero means an effect that is installed but idle; blur_radius() gives -1 when there is none.
    EXPECT_EQ(blur_radius(), 0.0);
    EXPECT_FALSE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(ProgramFolder, LoadingALanguageRetranslatesTheWindowAtOnce) {
    struct Step {
        const char* language;
        QString profile_label;
        // The hidden first tab's text differs in the English translation only, so it tells it was loaded.
        QString first_tab;
    };
    // The steps run on one window, so each starts from the language before it. The last one
    // expects a mix that neither "rus" nor "eng" gives, which shows that the old translation was
    // removed and not merely left in place.
    const Step steps[] = {
        {"rus", QStringLiteral("Профиль:"), QStringLiteral("Страница")},
        {"eng", QStringLiteral("Profile:"), QStringLiteral("Page")},
        {"rus", QStringLiteral("Профиль:"), QStringLiteral("Страница")},
        // No such file: the built-in texts come back.
        {"deu", QStringLiteral("Profile:"), QStringLiteral("Страница")},
    };
    for (const Step& step : steps) {
        window->load_translation(QLatin1String(step.language));
        EXPECT_EQ(form.label_profile->text(), step.profile_label) << step.language;
        EXPECT_EQ(form.tab_page_holder->tabText(0), step.first_tab) << step.language;
    }
}

TEST_F(ProgramFolder, AConfigurationThatCannotBeReadStartsNoEngineAndSaysSo) {
    // A keymap table the builder cannot read: the column of the button codes is gone.
    run_sql({"DROP TABLE keymap_2", "CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, action INT)"});
    calls();
    std::vector<SeenMessage> seen;
    {
        // The answer must be waiting before the click, since the message box blocks icon_action()
        // until it is closed.
        ModalAnswers answers({answer_action(true, &seen)});
        window->icon_action(QSystemTrayIcon::Trigger);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Движок не запущен"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Не удалось прочитать настройки; кнопки работают как обычно."));
    // The stop is made before the configuration is read, so it is recorded although no start
    // follows.
    EXPECT_EQ(calls(), QStringLiteral("stop_engine\n"));
    EXPECT_TRUE(window->isVisible());
}

} // namespace
