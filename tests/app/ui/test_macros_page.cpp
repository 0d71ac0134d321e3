// The macros page of the main window, started on a small database; the recorder is a library the test drives.
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "tests/app/ui/test_macros_fixture.h"
#include "ui_macro.h"
#include "ui_profile.h"
#include "ui_script.h"

#include <QGraphicsBlurEffect>
#include <QLibrary>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <thread>

namespace {

using namespace macros_fixture;

// The recorder library in the program folder, as the recording dialog will load it.
struct FakeRecorder {
    QLibrary library{Macro::hook_library_path()};
    void (*reset)() = nullptr;
    void (*send)(int32_t) = nullptr;

    bool load() {
        if (!library.load()) {
            return false;
        }
        reset = reinterpret_cast<void (*)()>(library.resolve("fake_reset"));
        send = reinterpret_cast<void (*)(int32_t)>(library.resolve("fake_send"));
        return reset != nullptr && send != nullptr;
    }
};

int32_t QUILLET_CDECL passing_check(const char*) { return 0; }

ModalAnswers::Step name_macro(const QString& name) {
    return [name](QDialog* dialog) {
        auto* profile = qobject_cast<Profile*>(dialog);
        ASSERT_NE(profile, nullptr) << dialog->metaObject()->className();
        EXPECT_EQ(profile->windowTitle(), QStringLiteral("Create macro"));
        profile->ui->text_profile->setText(name);
        press(profile->ui->button_add);
    };
}

// Presses "Start record", lets the recorder report `codes`, then closes the dialog with "Done".
ModalAnswers::Step record(FakeRecorder& recorder, std::vector<int32_t> codes, bool start = true) {
    return [&recorder, codes, start](QDialog* dialog) {
        auto* macro = qobject_cast<Macro*>(dialog);
        ASSERT_NE(macro, nullptr) << dialog->metaObject()->className();
        if (start) {
            press(macro->ui->button_rec);
            for (int32_t code : codes) {
                recorder.send(code);
            }
            EXPECT_EQ(macro->ui->label_info->text(), QStringLiteral("Successfully recorded"));
        }
        press(macro->ui->button_cancel);
    };
}

ModalAnswers::Step write_script(const QString& text, bool accept) {
    return [text, accept](QDialog* dialog) {
        auto* script = qobject_cast<Script*>(dialog);
        ASSERT_NE(script, nullptr) << dialog->metaObject()->className();
        script->ui->script_text->setPlainText(text);
        press(script->ui->button_check);
        press(accept ? script->ui->button_ok : script->ui->button_cancel);
    };
}

class MacrosPage : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(recorder.load()) << Macro::hook_library_path().toStdString();
        recorder.reset();
        start_window();
    }

    int current_id() { return ui().list_macros->currentItem()->data(Qt::UserRole).toInt(); }

    void select(const char* name) {
        const auto found = ui().list_macros->findItems(QLatin1String(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        ui().list_macros->setCurrentItem(found.first());
    }

    bool buttons_enabled() {
        return ui().button_del_macro->isEnabled() && ui().button_rec_macro->isEnabled() &&
               ui().button_script_macro->isEnabled();
    }
    bool buttons_disabled() {
        return !ui().button_del_macro->isEnabled() && !ui().button_rec_macro->isEnabled() &&
               !ui().button_script_macro->isEnabled();
    }

    FakeRecorder recorder;
};

TEST_F(MacrosPage, ListsTheUsersMacrosByNameAndSelectsTheFirst) {
    EXPECT_EQ(texts(ui().list_macros), (std::vector<std::string>{"Build", "jump", "Zoom"}));
    ASSERT_NE(ui().list_macros->currentItem(), nullptr);
    EXPECT_EQ(ui().list_macros->currentItem()->text(), QStringLiteral("Build"));
    EXPECT_TRUE(buttons_enabled());
    // The script macro shows its lines: CR LF as one break, tabs as three spaces, the last empty line kept.
    EXPECT_EQ(texts(ui().list_macros_data), (std::vector<std::string>{"import os", "if True:", "   pass", ""}));
    const QListWidgetItem* build = ui().list_macros->item(0);
    EXPECT_EQ(build->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(build->data(Qt::UserRole + 2).toString(), QStringLiteral("import os\r\nif True:\r\n\tpass\n"));
}

TEST_F(MacrosPage, SelectingShowsStepLinesAndCreatesAMissingDataTable) {
    select("jump");
    EXPECT_EQ(texts(ui().list_macros_data),
              (std::vector<std::string>{"Press, A + LSHIFT", "Delay, 120ms", "Release, A + LSHIFT"}));

    select("Zoom");
    EXPECT_TRUE(texts(ui().list_macros_data).empty());
    EXPECT_EQ(ui().list_macros->currentItem()->data(Qt::UserRole + 1).toString(), QStringLiteral("macro_data_4"));
    EXPECT_EQ(rows(window->db, "SELECT data FROM macros WHERE id=4"), std::vector<std::string>{"macro_data_4"});
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macro_data_4"), std::vector<std::string>{"0"});
}

TEST_F(MacrosPage, AStoredTableNameOfAnotherFormIsNeverUsed) {
    run_sql(database_file(), {"UPDATE macros SET data='macros; DROP TABLE profiles' WHERE id=4"});
    window->fill_macros(4);
    EXPECT_EQ(ui().list_macros->currentItem()->data(Qt::UserRole + 1).toString(), QStringLiteral("macro_data_4"));
    EXPECT_EQ(rows(window->db, "SELECT data FROM macros WHERE id=4"), std::vector<std::string>{"macro_data_4"});
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM profiles"), std::vector<std::string>{"2"});
}

TEST_F(MacrosPage, AddingSelectsTheNewMacroUnlessItsNameIsTaken) {
    {
        ModalAnswers answers({name_macro(QStringLiteral("apple"))});
        press(ui().button_add_macro);
    }
    EXPECT_EQ(texts(ui().list_macros), (std::vector<std::string>{"apple", "Build", "jump", "Zoom"}));
    EXPECT_EQ(ui().list_macros->currentItem()->text(), QStringLiteral("apple"));

    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({name_macro(QStringLiteral("jump")), answer_action(true, &seen)});
        press(ui().button_add_macro);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Ignore add operation");
    EXPECT_EQ(seen[0].text, "Macro name exists!");
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macros WHERE name='jump'"), std::vector<std::string>{"1"});

    // Names differ by case.
    {
        ModalAnswers answers({name_macro(QStringLiteral("JUMP"))});
        press(ui().button_add_macro);
    }
    EXPECT_EQ(ui().list_macros->currentItem()->text(), QStringLiteral("JUMP"));
    EXPECT_EQ(ui().list_macros->count(), 5);
}

TEST_F(MacrosPage, AReservedNameIsStoredButNotListed) {
    select("Zoom");
    {
        ModalAnswers answers({name_macro(QStringLiteral("const_macro_x"))});
        press(ui().button_add_macro);
    }
    EXPECT_EQ(texts(ui().list_macros), (std::vector<std::string>{"Build", "jump", "Zoom"}));
    EXPECT_EQ(ui().list_macros->currentRow(), 0);
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macros WHERE name='const_macro_x'"),
              std::vector<std::string>{"1"});
}

TEST_F(MacrosPage, CancelledOrEmptyNameAddsNothing) {
    for (const bool accept : {false, true}) {
        // An empty name keeps "Save" disabled, so the accepted case ends the dialog directly.
        ModalAnswers answers({[accept](QDialog* dialog) { dialog->done(accept ? 1 : 0); }});
        press(ui().button_add_macro);
    }
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macros"), std::vector<std::string>{"4"});
}

TEST_F(MacrosPage, DeletingAsksThenSelectsTheNeighbour) {
    struct Case {
        const char* deleted;
        const char* then_selected;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"jump", "Build", {"Build", "Zoom"}},
        {"Build", "Zoom", {"Zoom"}},
        {"Zoom", nullptr, {}},
    };
    for (const Case& c : cases) {
        select(c.deleted);
        const int id = current_id();
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen)});
            press(ui().button_del_macro);
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, "Confirm action!");
        EXPECT_EQ(seen[0].text, "Delete macro '" + std::string(c.deleted) + "' ?");
        EXPECT_EQ(texts(ui().list_macros), c.left);
        if (c.then_selected != nullptr) {
            EXPECT_EQ(ui().list_macros->currentItem()->text().toStdString(), c.then_selected);
            EXPECT_TRUE(buttons_enabled());
        } else {
            EXPECT_EQ(ui().list_macros->currentItem(), nullptr);
            EXPECT_TRUE(buttons_disabled());
            EXPECT_TRUE(texts(ui().list_macros_data).empty());
        }
        EXPECT_EQ(rows(window->db, QStringLiteral("SELECT count(*) FROM macros WHERE id=%1").arg(id)),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(
            rows(window->db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='macro_data_%1'").arg(id)),
            std::vector<std::string>{"0"});
    }
    // The hidden macro and the binding that named a deleted macro stay.
    EXPECT_EQ(rows(window->db, "SELECT name FROM macros"), std::vector<std::string>{"const_macro_mlb"});
    EXPECT_EQ(rows(window->db, "SELECT macro FROM keymap_1"), std::vector<std::string>{"jump"});
}

TEST_F(MacrosPage, DeclinedDeleteKeepsTheMacro) {
    select("jump");
    {
        ModalAnswers answers({answer_action(false)});
        press(ui().button_del_macro);
    }
    EXPECT_EQ(ui().list_macros->count(), 3);
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macro_data_1"), std::vector<std::string>{"3"});
}

TEST_F(MacrosPage, StoredCodesLeaveOutLeadingReleasesAndDelays) {
    struct Case {
        const char* name;
        std::vector<int32_t> codes;
        std::vector<std::string> stored;
    };
    const int32_t delay_120 = static_cast<int32_t>(0x80000078u);
    const int32_t delay_0 = static_cast<int32_t>(0x80000000u);
    const Case cases[] = {
        {"the start code empties the table", {-1}, {}},
        {"press, pause, release", {-1, 0x4001E, delay_120, 0x104001E}, {"1,262174", "0,120", "1,17039390"}},
        {"release of the start click and a pause first",
         {-1, 0x1000201, delay_120, 0x201, delay_0, 0x1000201},
         {"1,513", "0,0", "1,16777729"}},
        {"a system-key release first", {-1, 0x2100021, 0x21, 0x2100021}, {"1,33", "1,34603041"}},
        {"only releases and pauses", {-1, 0x1000201, delay_120, 0x104001E}, {}},
        {"wheel and extended keys are presses", {-1, 0x282, 0x400004D}, {"1,642", "1,67108941"}},
    };
    for (const Case& c : cases) {
        window->macro_table = QStringLiteral("macro_data_1");
        window->event_stored = false;
        for (int32_t code : c.codes) {
            window->add_record_event(code);
        }
        EXPECT_EQ(rows(window->db, "SELECT type,code FROM macro_data_1 ORDER BY id"), c.stored) << c.name;
    }
}

TEST_F(MacrosPage, RecordingThroughTheDialogStoresAndShowsTheSteps) {
    select("Zoom");
    {
        ModalAnswers answers({record(recorder, {0x1000201, static_cast<int32_t>(0x80000050u), 0x4001F,
                                                static_cast<int32_t>(0x800000C8u), 0x104001F, 0x292, 0})});
        press(ui().button_rec_macro);
    }
    EXPECT_EQ(ui().list_macros->currentItem()->text(), QStringLiteral("Zoom"));
    EXPECT_EQ(texts(ui().list_macros_data), (std::vector<std::string>{"Press, S + LSHIFT", "Delay, 200ms",
                                                                      "Release, S + LSHIFT", "Scroll, WHEELDOWN"}));
    EXPECT_EQ(rows(window->db, "SELECT type,code FROM macro_data_4 ORDER BY id"),
              (std::vector<std::string>{"1,262175", "0,200", "1,17039391", "1,658"}));
    EXPECT_EQ(window->macro_dialog, nullptr);
}

TEST_F(MacrosPage, TheWindowIsBlurredOnlyWhileItsOwnDialogsRun) {
    window->check_script = passing_check;
    select("Zoom");
    std::vector<qreal> radii;
    const auto note_blur = [&](ModalAnswers::Step step) {
        return [&radii, step](QDialog* dialog) {
            radii.push_back(qobject_cast<Tavo*>(dialog->parentWidget())->blur->blurRadius());
            step(dialog);
        };
    };
    {
        ModalAnswers answers({note_blur(name_macro(QStringLiteral("blurred")))});
        press(ui().button_add_macro);
    }
    {
        ModalAnswers answers({note_blur(record(recorder, {0x1E, 0}))});
        press(ui().button_rec_macro);
    }
    {
        // The question before replacing steps is shown without blur; the script dialog with it.
        ModalAnswers answers({note_blur(answer_action(true)), note_blur(write_script(QStringLiteral("pass"), true))});
        press(ui().button_script_macro);
    }
    {
        ModalAnswers answers({note_blur(answer_action(false))});
        press(ui().button_del_macro);
    }
    EXPECT_EQ(radii, (std::vector<qreal>{5.0, 5.0, 0.0, 5.0, 0.0}));
    EXPECT_EQ(window->blur->blurRadius(), 0.0);
}

TEST_F(MacrosPage, RecordingOverStepsAsksFirst) {
    select("jump");
    const std::vector<std::string> before = rows(window->db, "SELECT type,code FROM macro_data_1 ORDER BY id");
    std::vector<SeenMessage> seen;
    {
        ModalAnswers answers({answer_action(false, &seen)});
        press(ui().button_rec_macro);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Confirm action!");
    EXPECT_EQ(seen[0].text, "Replace existing data ?");
    EXPECT_EQ(rows(window->db, "SELECT type,code FROM macro_data_1 ORDER BY id"), before);

    // Accepting, then closing the dialog without recording, keeps the steps.
    {
        ModalAnswers answers({answer_action(true), record(recorder, {}, false)});
        press(ui().button_rec_macro);
    }
    EXPECT_EQ(rows(window->db, "SELECT type,code FROM macro_data_1 ORDER BY id"), before);
    EXPECT_EQ(texts(ui().list_macros_data).size(), 3u);
}

TEST_F(MacrosPage, RecordingIntoAScriptMacroMakesItARecordedOne) {
    select("Build");
    {
        ModalAnswers answers({answer_action(true), record(recorder, {0x1E, 0})});
        press(ui().button_rec_macro);
    }
    EXPECT_EQ(rows(window->db, "SELECT script FROM macros WHERE id=2"), std::vector<std::string>{""});
    EXPECT_EQ(texts(ui().list_macros_data), std::vector<std::string>{"Press, A"});
    EXPECT_TRUE(ui().list_macros->currentItem()->data(Qt::UserRole + 2).toString().isEmpty());
}

TEST_F(MacrosPage, CodesFromAnotherThreadAreStoredInOrderOnTheWindowsThread) {
    window->macro_table = QStringLiteral("macro_data_1");
    window->event_stored = false;
    const auto owner = reinterpret_cast<intptr_t>(window.get());
    std::thread recorder_thread([owner] {
        record_callback(-1, owner);
        for (int32_t key = 2; key < 50; ++key) {
            record_callback(key, owner);
            record_callback(static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(key)), owner);
        }
    });
    recorder_thread.join();
    // Nothing was written from the recorder's thread.
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macro_data_1"), std::vector<std::string>{"3"});
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);

    std::vector<std::string> expected;
    for (int key = 2; key < 50; ++key) {
        expected.push_back("1," + std::to_string(key));
        expected.push_back("0," + std::to_string(key));
    }
    EXPECT_EQ(rows(window->db, "SELECT type,code FROM macro_data_1 ORDER BY id"), expected);
}

TEST_F(MacrosPage, ANullOwnerIsIgnored) {
    record_callback(0x1E, 0);
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macro_data_1"), std::vector<std::string>{"3"});
}

TEST_F(MacrosPage, AcceptedScriptIsStoredExactlyAndShown) {
    window->check_script = passing_check;
    select("jump");
    const QString script = QStringLiteral("name = 'it\\'s'\nif name:\n\tprint(\"x\")");
    {
        ModalAnswers answers({answer_action(true), write_script(script, true)});
        press(ui().button_script_macro);
    }
    EXPECT_EQ(rows(window->db, "SELECT script FROM macros WHERE id=1"), std::vector<std::string>{script.toStdString()});
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macro_data_1"), std::vector<std::string>{"0"});
    EXPECT_EQ(ui().list_macros->currentItem()->text(), QStringLiteral("jump"));
    EXPECT_EQ(texts(ui().list_macros_data),
              (std::vector<std::string>{"name = 'it\\'s'", "if name:", "   print(\"x\")"}));

    // Editing a script macro asks nothing and starts from its script.
    {
        ModalAnswers answers({[script](QDialog* dialog) {
            EXPECT_EQ(qobject_cast<Script*>(dialog)->ui->script_text->toPlainText(), script);
            dialog->done(0);
        }});
        press(ui().button_script_macro);
    }
}

TEST_F(MacrosPage, CancelledScriptAfterReplacingLeavesTheStepsGone) {
    window->check_script = passing_check;
    select("jump");
    {
        ModalAnswers answers({answer_action(true), write_script(QStringLiteral("pass"), false)});
        press(ui().button_script_macro);
    }
    EXPECT_EQ(rows(window->db, "SELECT count(*) FROM macro_data_1"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows(window->db, "SELECT script FROM macros WHERE id=1"), std::vector<std::string>{""});
    // The list shows the old steps until the selection changes.
    EXPECT_EQ(texts(ui().list_macros_data).size(), 3u);
}

TEST_F(MacrosPage, AnEmptyAcceptedScriptMakesARecordedMacro) {
    window->check_script = passing_check;
    select("Build");
    {
        ModalAnswers answers({write_script(QString(), true)});
        press(ui().button_script_macro);
    }
    EXPECT_EQ(rows(window->db, "SELECT script FROM macros WHERE id=2"), std::vector<std::string>{""});
    EXPECT_TRUE(texts(ui().list_macros_data).empty());
}

} // namespace
