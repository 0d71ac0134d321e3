// The macros page of the main window, started on a small database; the recorder is a library the test drives.
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "tests/app/ui/window_fixture.h"
#include "ui_macro.h"
#include "ui_profile.h"
#include "ui_script.h"

#include <QGraphicsBlurEffect>
#include <QLibrary>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <thread>

namespace {

using namespace widget_test;

// A database with two profiles and three listed macros (one a script) plus a hidden one.
const QStringList kDatabase = {
    "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
    "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
    "INSERT INTO profiles VALUES(2, 'Game', 'game.exe', 0, '')",
    "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT)",
    "INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'jump')",
    "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
    "INSERT INTO macros VALUES(1, 'jump', 'macro_data_1', '')",
    "INSERT INTO macros VALUES(2, 'Build', '', 'import os\r\nif True:\r\n\tpass\n')",
    "INSERT INTO macros VALUES(3, 'const_macro_mlb', 'macro_data_3', '')",
    "INSERT INTO macros VALUES(4, 'Zoom', NULL, NULL)",
    "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
    "INSERT INTO macro_data_1(type, code) VALUES(1, 262174), (0, 120), (1, 17039390)",
    "CREATE TABLE macro_data_3(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
    "INSERT INTO macro_data_3(type, code) VALUES(1, 513)",
};

// The test's handle on the recorder in the program folder: `send` reports a code as the recorder would.
struct FakeRecorder {
    void (*reset)() = nullptr;
    void (*send)(int32_t) = nullptr;

    bool load(QLibrary& library) {
        reset = reinterpret_cast<void (*)()>(library.resolve("fake_reset"));
        send = reinterpret_cast<void (*)(int32_t)>(library.resolve("fake_send"));
        return reset != nullptr && send != nullptr;
    }
};

ModalAnswers::Step name_macro(const QString& name) {
    return on<Profile>([name](Profile& profile) {
        EXPECT_EQ(profile.windowTitle(), QStringLiteral("Create macro"));
        profile.ui->text_profile->setText(name);
        press(profile.ui->button_add);
    });
}

// Presses "Start record" (the dialog sends the start code), runs `report` (the recorder's part), then closes the
// dialog with "Done"; without `start` it is closed at once.
ModalAnswers::Step record_with(std::function<void(Macro&)> report, bool start = true) {
    return on<Macro>([report, start](Macro& macro) {
        if (start) {
            press(macro.ui->button_rec);
            report(macro);
        }
        press(macro.ui->button_cancel);
    });
}

// The recorder reports `codes` on the window's thread, the last of them the stop code.
ModalAnswers::Step record(FakeRecorder& recorder, std::vector<int32_t> codes, bool start = true) {
    return record_with(
        [&recorder, codes](Macro& macro) {
            for (int32_t code : codes) {
                recorder.send(code);
            }
            EXPECT_EQ(macro.ui->label_info->text(), QStringLiteral("Successfully recorded"));
        },
        start);
}

ModalAnswers::Step write_script(const QString& text, bool accept) {
    return on<Script>([text, accept](Script& script) {
        script.ui->script_text->setPlainText(text);
        press(script.ui->button_check);
        // The test runs off the GUI thread; its end enables Test again.
        EXPECT_TRUE(QTest::qWaitFor([&script] { return script.ui->button_check->isEnabled(); }, 10000));
        press(accept ? script.ui->button_ok : script.ui->button_cancel);
    });
}

class MacrosPage : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
        run_sql(kDatabase);
        with_recorder();
        ASSERT_TRUE(recorder.load(recorder_library));
        recorder.reset();
        // Its check_script passes every script.
        with_engine();
        start();
        window->on_macros_setup();
    }

    int current_id() { return form.list_macros->currentItem()->data(Qt::UserRole).toInt(); }

    void select(const char* name) {
        const auto found = form.list_macros->findItems(QLatin1String(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        form.list_macros->setCurrentItem(found.first());
    }

    bool buttons_enabled() {
        return form.button_del_macro->isEnabled() && form.button_rec_macro->isEnabled() &&
               form.button_script_macro->isEnabled();
    }
    bool buttons_disabled() {
        return !form.button_del_macro->isEnabled() && !form.button_rec_macro->isEnabled() &&
               !form.button_script_macro->isEnabled();
    }

    FakeRecorder recorder;
};

TEST_F(MacrosPage, ListsTheUsersMacrosByNameAndSelectsTheFirst) {
    EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"}));
    ASSERT_NE(form.list_macros->currentItem(), nullptr);
    EXPECT_EQ(form.list_macros->currentItem()->text(), QStringLiteral("Build"));
    EXPECT_TRUE(buttons_enabled());
    // The script macro shows its lines: CR LF as one break, tabs as three spaces, the last empty line kept.
    EXPECT_EQ(item_texts(form.list_macros_data), (QStringList{"import os", "if True:", "   pass", ""}));
    const QListWidgetItem* build = form.list_macros->item(0);
    EXPECT_EQ(build->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(build->data(Qt::UserRole + 2).toString(), QStringLiteral("import os\r\nif True:\r\n\tpass\n"));
}

TEST_F(MacrosPage, SelectingShowsStepLinesAndCreatesAMissingDataTable) {
    select("jump");
    EXPECT_EQ(item_texts(form.list_macros_data),
              (QStringList{"Press, A + LSHIFT", "Delay, 120ms", "Release, A + LSHIFT"}));

    select("Zoom");
    EXPECT_TRUE(item_texts(form.list_macros_data).empty());
    EXPECT_EQ(form.list_macros->currentItem()->data(Qt::UserRole + 1).toString(), QStringLiteral("macro_data_4"));
    EXPECT_EQ(rows("SELECT data FROM macros WHERE id=4"), QStringList{"macro_data_4"});
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_4"), QStringList{"0"});
}

TEST_F(MacrosPage, AStoredTableNameOfAnotherFormIsNeverUsed) {
    run_sql({"UPDATE macros SET data='macros; DROP TABLE profiles' WHERE id=4"});
    window->fill_macros(4);
    EXPECT_EQ(form.list_macros->currentItem()->data(Qt::UserRole + 1).toString(), QStringLiteral("macro_data_4"));
    EXPECT_EQ(rows("SELECT data FROM macros WHERE id=4"), QStringList{"macro_data_4"});
    EXPECT_EQ(rows("SELECT count(*) FROM profiles"), QStringList{"2"});
}

TEST_F(MacrosPage, AddingSelectsTheNewMacroUnlessItsNameIsTaken) {
    {
        ModalAnswers answers({name_macro(QStringLiteral("apple"))});
        press(form.button_add_macro);
    }
    EXPECT_EQ(item_texts(form.list_macros), (QStringList{"apple", "Build", "jump", "Zoom"}));
    EXPECT_EQ(form.list_macros->currentItem()->text(), QStringLiteral("apple"));

    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({name_macro(QStringLiteral("jump")), answer_action(true, &seen)});
        press(form.button_add_macro);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Ignore add operation");
    EXPECT_EQ(seen[0].text, "Macro name exists!");
    EXPECT_EQ(rows("SELECT count(*) FROM macros WHERE name='jump'"), QStringList{"1"});

    // Names differ by case.
    {
        ModalAnswers answers({name_macro(QStringLiteral("JUMP"))});
        press(form.button_add_macro);
    }
    EXPECT_EQ(form.list_macros->currentItem()->text(), QStringLiteral("JUMP"));
    EXPECT_EQ(form.list_macros->count(), 5);
}

TEST_F(MacrosPage, AReservedNameIsStoredButNotListed) {
    select("Zoom");
    {
        ModalAnswers answers({name_macro(QStringLiteral("const_macro_x"))});
        press(form.button_add_macro);
    }
    EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"}));
    EXPECT_EQ(form.list_macros->currentRow(), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM macros WHERE name='const_macro_x'"), QStringList{"1"});
}

TEST_F(MacrosPage, CancelledOrEmptyNameAddsNothing) {
    for (const bool accept : {false, true}) {
        // An empty name keeps "Save" disabled, so the accepted case ends the dialog directly.
        ModalAnswers answers({[accept](QDialog* dialog) { dialog->done(accept ? 1 : 0); }});
        press(form.button_add_macro);
    }
    EXPECT_EQ(rows("SELECT count(*) FROM macros"), QStringList{"4"});
}

TEST_F(MacrosPage, DeletingAsksThenSelectsTheNeighbour) {
    struct Case {
        const char* deleted;
        const char* then_selected;
        QStringList left;
        const char* uses; // the question's second line: the buttons that play it
    };
    ASSERT_EQ(marker(1)->property("load").toInt(), 8);
    const Case cases[] = {
        {"jump",
         "Build",
         {"Build", "Zoom"},
         "\nButtons that play it: 1 in Home. They go back to their default behavior."},
        {"Build", "Zoom", {"Zoom"}, ""},
        {"Zoom", nullptr, {}, ""},
    };
    for (const Case& c : cases) {
        select(c.deleted);
        const int id = current_id();
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen)});
            press(form.button_del_macro);
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, "Confirm action!");
        EXPECT_EQ(seen[0].text, QStringLiteral("Delete macro '%1' ?%2").arg(QLatin1String(c.deleted), c.uses));
        EXPECT_EQ(item_texts(form.list_macros), c.left);
        if (c.then_selected != nullptr) {
            EXPECT_EQ(form.list_macros->currentItem()->text(), QLatin1String(c.then_selected));
            EXPECT_TRUE(buttons_enabled());
        } else {
            EXPECT_EQ(form.list_macros->currentItem(), nullptr);
            EXPECT_TRUE(buttons_disabled());
            EXPECT_TRUE(item_texts(form.list_macros_data).empty());
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM macros WHERE id=%1").arg(id)), QStringList{"0"});
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='macro_data_%1'").arg(id)),
                  QStringList{"0"});
    }
    // The hidden macro stays; the button that played a deleted macro keeps its own job again.
    EXPECT_EQ(rows("SELECT name FROM macros"), QStringList{"const_macro_mlb"});
    EXPECT_EQ(rows("SELECT count(*) FROM keymap_1"), QStringList{"0"});
    EXPECT_EQ(marker(1)->property("load").toInt(), 0) << "the buttons page shows it at once";
}

TEST_F(MacrosPage, DeclinedDeleteKeepsTheMacro) {
    select("jump");
    {
        ModalAnswers answers({answer_action(false)});
        press(form.button_del_macro);
    }
    EXPECT_EQ(form.list_macros->count(), 3);
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_1"), QStringList{"3"});
    EXPECT_EQ(rows("SELECT macro FROM keymap_1"), QStringList{"jump"}) << "its button stays bound";
}

TEST_F(MacrosPage, StoredCodesLeaveOutLeadingReleasesAndDelays) {
    struct Case {
        const char* name;
        std::vector<int32_t> codes;
        QStringList stored;
    };
    const int32_t delay_120 = static_cast<int32_t>(0x80000078u);
    const int32_t delay_0 = static_cast<int32_t>(0x80000000u);
    // The dialog sends the start code; every recording here ends with the stop code.
    const Case cases[] = {
        {"the start code empties the table", {}, {}},
        {"press, pause, release", {0x4001E, delay_120, 0x104001E}, {"1|262174", "0|120", "1|17039390"}},
        {"release of the start click and a pause first",
         {0x1000201, delay_120, 0x201, delay_0, 0x1000201},
         {"1|513", "0|0", "1|16777729"}},
        {"a system-key release first", {0x2100021, 0x21, 0x2100021}, {"1|33", "1|34603041"}},
        {"only releases and pauses", {0x1000201, delay_120, 0x104001E}, {}},
        {"wheel and extended keys are presses", {0x282, 0x400004D}, {"1|642", "1|67108941"}},
    };
    select("jump");
    for (const Case& c : cases) {
        std::vector<ModalAnswers::Step> steps;
        if (form.list_macros_data->count() > 0) {
            steps.push_back(answer_action(true));
        }
        std::vector<int32_t> codes = c.codes;
        codes.push_back(0);
        steps.push_back(record(recorder, codes));
        {
            ModalAnswers answers(steps);
            press(form.button_rec_macro);
        }
        EXPECT_EQ(rows("SELECT type,code FROM macro_data_1 ORDER BY id"), c.stored) << c.name;
    }
}

TEST_F(MacrosPage, RecordingThroughTheDialogStoresAndShowsTheSteps) {
    select("Zoom");
    {
        ModalAnswers answers({record(recorder, {0x1000201, static_cast<int32_t>(0x80000050u), 0x4001F,
                                                static_cast<int32_t>(0x800000C8u), 0x104001F, 0x292, 0})});
        press(form.button_rec_macro);
    }
    EXPECT_EQ(form.list_macros->currentItem()->text(), QStringLiteral("Zoom"));
    EXPECT_EQ(item_texts(form.list_macros_data),
              (QStringList{"Press, S + LSHIFT", "Delay, 200ms", "Release, S + LSHIFT", "Scroll, WHEELDOWN"}));
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_4 ORDER BY id"),
              (QStringList{"1|262175", "0|200", "1|17039391", "1|658"}));
    // A stop code after the dialog has gone finds no dialog to finish and stores nothing.
    record_callback(0, reinterpret_cast<intptr_t>(window.get()));
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_4"), QStringList{"4"});
}

TEST_F(MacrosPage, TheWindowIsBlurredOnlyWhileItsOwnDialogsRun) {
    select("Zoom");
    std::vector<qreal> radii;
    const auto note_blur = [&](ModalAnswers::Step step) {
        return [&radii, step](QDialog* dialog) {
            radii.push_back(
                qobject_cast<const QGraphicsBlurEffect*>(dialog->parentWidget()->graphicsEffect())->blurRadius());
            step(dialog);
        };
    };
    {
        ModalAnswers answers({note_blur(name_macro(QStringLiteral("blurred")))});
        press(form.button_add_macro);
    }
    {
        ModalAnswers answers({note_blur(record(recorder, {0x1E, 0}))});
        press(form.button_rec_macro);
    }
    {
        // The question before replacing steps is shown without blur; the script dialog with it.
        ModalAnswers answers({note_blur(answer_action(true)), note_blur(write_script(QStringLiteral("pass"), true))});
        press(form.button_script_macro);
    }
    {
        ModalAnswers answers({note_blur(answer_action(false))});
        press(form.button_del_macro);
    }
    EXPECT_EQ(radii, (std::vector<qreal>{5.0, 5.0, 0.0, 5.0, 0.0}));
    EXPECT_EQ(blur_radius(), 0.0);
}

TEST_F(MacrosPage, RecordingOverStepsAsksFirst) {
    select("jump");
    const QStringList before = rows("SELECT type,code FROM macro_data_1 ORDER BY id");
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(false, &seen)});
        press(form.button_rec_macro);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Confirm action!");
    EXPECT_EQ(seen[0].text, "Replace existing data ?");
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_1 ORDER BY id"), before);

    // Accepting, then closing the dialog without recording, keeps the steps.
    {
        ModalAnswers answers({answer_action(true), record(recorder, {}, false)});
        press(form.button_rec_macro);
    }
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_1 ORDER BY id"), before);
    EXPECT_EQ(item_texts(form.list_macros_data).size(), 3u);
}

TEST_F(MacrosPage, RecordingIntoAScriptMacroMakesItARecordedOne) {
    select("Build");
    {
        ModalAnswers answers({answer_action(true), record(recorder, {0x1E, 0})});
        press(form.button_rec_macro);
    }
    EXPECT_EQ(rows("SELECT script FROM macros WHERE id=2"), QStringList{""});
    EXPECT_EQ(item_texts(form.list_macros_data), QStringList{"Press, A"});
    EXPECT_TRUE(form.list_macros->currentItem()->data(Qt::UserRole + 2).toString().isEmpty());
}

TEST_F(MacrosPage, CodesFromAnotherThreadAreStoredInOrderOnTheWindowsThread) {
    select("jump");
    const auto report_from_a_thread = [this](Macro&) {
        std::thread recorder_thread([this] {
            for (int32_t key = 2; key < 50; ++key) {
                recorder.send(key);
                recorder.send(static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(key)));
            }
        });
        recorder_thread.join();
        // Nothing was written from the recorder's thread: the start code emptied the table, and that is all.
        EXPECT_EQ(rows("SELECT count(*) FROM macro_data_1"), QStringList{"0"});
    };
    {
        ModalAnswers answers({answer_action(true), record_with(report_from_a_thread)});
        press(form.button_rec_macro);
    }
    QStringList expected;
    for (int key = 2; key < 50; ++key) {
        expected << QStringLiteral("1|%1").arg(key) << QStringLiteral("0|%1").arg(key);
    }
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_1 ORDER BY id"), expected);
}

TEST_F(MacrosPage, ANullOwnerIsIgnored) {
    record_callback(0x1E, 0);
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_1"), QStringList{"3"});
}

TEST_F(MacrosPage, AcceptedScriptIsStoredExactlyAndShown) {
    select("jump");
    const QString script = QStringLiteral("name = 'it\\'s'\nif name:\n\tprint(\"x\")");
    {
        ModalAnswers answers({answer_action(true), write_script(script, true)});
        press(form.button_script_macro);
    }
    EXPECT_EQ(rows("SELECT script FROM macros WHERE id=1"), QStringList{script});
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_1"), QStringList{"0"});
    EXPECT_EQ(form.list_macros->currentItem()->text(), QStringLiteral("jump"));
    EXPECT_EQ(item_texts(form.list_macros_data), (QStringList{"name = 'it\\'s'", "if name:", "   print(\"x\")"}));

    // Editing a script macro asks nothing and starts from its script.
    {
        ModalAnswers answers({on<Script>([script](Script& dialog) {
            EXPECT_EQ(dialog.ui->script_text->toPlainText(), script);
            dialog.done(0);
        })});
        press(form.button_script_macro);
    }
}

TEST_F(MacrosPage, CancelledScriptAfterReplacingLeavesTheStepsGone) {
    select("jump");
    {
        ModalAnswers answers({answer_action(true), write_script(QStringLiteral("pass"), false)});
        press(form.button_script_macro);
    }
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_1"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT script FROM macros WHERE id=1"), QStringList{""});
    // The list shows the old steps until the selection changes.
    EXPECT_EQ(item_texts(form.list_macros_data).size(), 3u);
}

TEST_F(MacrosPage, AnEmptyAcceptedScriptMakesARecordedMacro) {
    select("Build");
    {
        ModalAnswers answers({write_script(QString(), true)});
        press(form.button_script_macro);
    }
    EXPECT_EQ(rows("SELECT script FROM macros WHERE id=2"), QStringList{""});
    EXPECT_TRUE(item_texts(form.list_macros_data).empty());
}

// The database refuses one kind of statement on one table from now on.
QString refusal(const char* when, const char* table) {
    return QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
        .arg(QLatin1String(when), QLatin1String(table));
}

void expect_not_saved(const std::vector<SeenMessage>& seen) {
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Not saved"));
    EXPECT_EQ(seen[0].text, QStringLiteral("The change could not be written to the database."));
}

TEST_F(MacrosPage, RefusedAddsDeletesAndScriptsAreReportedAndTheListShowsWhatIsStored) {
    struct Case {
        const char* refused; // the statement kind the macros table refuses
        const char* selected;
        ModalAnswers::Step first; // the dialog before the write
        QPushButton* button;
        QStringList shown; // the selected macro's lines afterwards
    };
    const Case cases[] = {
        {"INSERT",
         "Build",
         name_macro(QStringLiteral("apple")),
         form.button_add_macro,
         {"import os", "if True:", "   pass", ""}},
        {"DELETE",
         "jump",
         answer_action(true),
         form.button_del_macro,
         {"Press, A + LSHIFT", "Delay, 120ms", "Release, A + LSHIFT"}},
        {"UPDATE",
         "Build",
         write_script(QStringLiteral("print('new')"), true),
         form.button_script_macro,
         {"import os", "if True:", "   pass", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        run_sql({"DROP TRIGGER IF EXISTS refuse", refusal(c.refused, "macros")});
        select(c.selected);
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({c.first, answer_action(true, &seen)});
            press(c.button);
        }
        expect_not_saved(seen);
        EXPECT_EQ(item_texts(form.list_macros), (QStringList{"Build", "jump", "Zoom"}));
        EXPECT_EQ(form.list_macros->currentItem()->text(), QLatin1String(c.selected));
        EXPECT_EQ(item_texts(form.list_macros_data), c.shown);
    }
}

TEST_F(MacrosPage, ARecordingWithALostStepKeepsNoneOfItAndSaysSo) {
    select("Zoom");
    // The third step (the press of S) cannot be stored; the ones after it could be again.
    run_sql({"CREATE TRIGGER refuse BEFORE INSERT ON macro_data_4 WHEN NEW.code = 31 "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers(
            {record(recorder, {0x1E, 0x101001E, 0x1F, 0x101001F, 0x20, 0x1010020, 0}), answer_action(true, &seen)});
        press(form.button_rec_macro);
    }
    expect_not_saved(seen);
    EXPECT_EQ(rows("SELECT count(*) FROM macro_data_4"), QStringList{"0"});
    EXPECT_TRUE(item_texts(form.list_macros_data).isEmpty());
}

TEST_F(MacrosPage, AClickOnDoneWhileRecordingIsNoStepAndNothingIsStoredAfterTheEnd) {
    select("Zoom");
    const auto delay = [](uint32_t ms) { return static_cast<int32_t>(0x80000000u | ms); };
    {
        // A key, then the way to "Done" and its click, which the recorder sees before the dialog does.
        ModalAnswers answers({record_with([&](Macro&) {
            for (const int32_t code : {0x1E, delay(100), 0x100001E, delay(900), 0x201, delay(80), 0x1000201}) {
                recorder.send(code);
            }
        })});
        press(form.button_rec_macro);
    }
    const QStringList kept = {"1|30", "0|100", "1|16777246"};
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_4 ORDER BY id"), kept);
    EXPECT_EQ(item_texts(form.list_macros_data), (QStringList{"Press, A", "Delay, 100ms", "Release, A"}));
    // A code the recorder still had under way when the recording ended belongs to no recording.
    record_callback(0x1F, reinterpret_cast<intptr_t>(window.get()));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_4 ORDER BY id"), kept);
}

TEST_F(MacrosPage, StepsAreMendedOneAtATimeAndStoredInTheOrderShown) {
    select("jump");
    const auto stored = [this] { return rows("SELECT type,code FROM macro_data_1 ORDER BY id"); };
    EXPECT_FALSE(form.button_step_delete->isEnabled()) << "no step selected";
    EXPECT_FALSE(form.spin_pause->isEnabled());
    EXPECT_TRUE(form.button_play_macro->isEnabled());

    form.list_macros_data->setCurrentRow(1);
    EXPECT_TRUE(form.spin_pause->isEnabled()) << "a pause is selected";
    EXPECT_EQ(form.spin_pause->value(), 120);
    form.spin_pause->setFocus();
    form.spin_pause->selectAll();
    QTest::keyClicks(form.spin_pause, QStringLiteral("250"));
    QTest::keyClick(form.spin_pause, Qt::Key_Return);
    EXPECT_EQ(stored(), (QStringList{"1|262174", "0|250", "1|17039390"}));
    EXPECT_EQ(form.list_macros_data->currentItem()->text(), QStringLiteral("Delay, 250ms"));

    form.button_step_up->click();
    EXPECT_EQ(stored(), (QStringList{"0|250", "1|262174", "1|17039390"}));
    EXPECT_EQ(form.list_macros_data->currentRow(), 0) << "the moved step stays selected";
    EXPECT_FALSE(form.button_step_up->isEnabled()) << "the first step goes no higher";
    form.button_step_down->click();
    form.button_step_down->click();
    EXPECT_EQ(stored(), (QStringList{"1|262174", "1|17039390", "0|250"}));
    EXPECT_FALSE(form.button_step_down->isEnabled()) << "the last step goes no lower";

    form.list_macros_data->setCurrentRow(0);
    EXPECT_FALSE(form.spin_pause->isEnabled()) << "an input has no length";
    form.button_step_delete->click();
    EXPECT_EQ(stored(), (QStringList{"1|17039390", "0|250"}));
    EXPECT_EQ(item_texts(form.list_macros_data), (QStringList{"Release, A + LSHIFT", "Delay, 250ms"}));
    EXPECT_EQ(form.list_macros_data->currentRow(), 0);

    // A script has no steps to mend or play.
    select("Build");
    form.list_macros_data->setCurrentRow(0);
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.button_step_up, form.button_step_down, form.button_step_delete,
                                         form.spin_pause, form.button_play_macro}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
}

TEST_F(MacrosPage, AMendThatCannotBeStoredSaysSoAndShowsWhatIsStored) {
    select("jump");
    form.list_macros_data->setCurrentRow(2);
    run_sql({"CREATE TRIGGER refuse BEFORE INSERT ON macro_data_1 BEGIN SELECT RAISE(ABORT, 'no'); END"});
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(true, &seen)});
        form.button_step_delete->click();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(rows("SELECT type,code FROM macro_data_1 ORDER BY id"), (QStringList{"1|262174", "0|120", "1|17039390"}))
        << "all or nothing";
    EXPECT_EQ(form.list_macros_data->count(), 3);
}

} // namespace
