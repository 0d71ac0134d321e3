#include "app/ui/script.h"

#include "ui_script.h"
#include "widget_environment.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <string>

#include <gtest/gtest.h>

namespace {

// A stand-in for the engine's check: answers what the test asks and notes what it was given.
struct CheckProbe {
    int32_t answer = 0;
    int sleep_ms = 0;
    int calls = 0;
    std::string script;
    bool dialog_enabled_during_check = true;
    Script* dialog = nullptr;
};

// Global because the dialog takes a plain function pointer, which leaves no way to hand the check
// an object.
CheckProbe probe;

int32_t QUILLET_CDECL probe_check(const char* script) {
    ++probe.calls;
    probe.script = script;
    if (probe.dialog != nullptr) {
        probe.dialog_enabled_during_check = probe.dialog->isEnabled();
    }
    if (probe.sleep_ms > 0) {
        QThread::msleep(static_cast<unsigned long>(probe.sleep_ms));
    }
    return probe.answer;
}

class ScriptDialogTest : public testing::Test {
protected:
    void SetUp() override { probe = CheckProbe{}; }

    static void press(QPushButton* button) { QTest::mousePress(button, Qt::LeftButton); }
};

TEST_F(ScriptDialogTest, OpensOnTheCurrentScriptWithOkDisabled) {
    Script dialog(nullptr, QStringLiteral("print('hi')\n"), probe_check);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Python script"));
    EXPECT_EQ(dialog.ui->script_text->toPlainText(), QStringLiteral("print('hi')\n"));
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());
    EXPECT_EQ(dialog.ui->combo_preset->count(), 3);
    EXPECT_EQ(dialog.ui->combo_preset->currentText(), QStringLiteral("Mouse script example"));
    EXPECT_EQ(probe.calls, 0);
}

TEST_F(ScriptDialogTest, OnlyAPassingTestOfTheCurrentTextEnablesOk) {
    struct Case {
        int32_t answer;
        bool ok_enabled;
        const char* pattern;
    };
    const Case cases[] = {
        {0, true, "^Script ok! Execution time\\(ms\\): (\\d+)$"},
        {-1, false, "^Script execution error!$"},
        {-2, false, "^Script execution error!$"},
    };
    for (const Case& c : cases) {
        probe = CheckProbe{};
        probe.answer = c.answer;
        probe.sleep_ms = 40;
        Script dialog(nullptr, QString(), probe_check);
        probe.dialog = &dialog;
        dialog.ui->script_text->setPlainText(QStringLiteral("x = 'ünï' + \"\\t\"\n\tpass"));
        press(dialog.ui->button_check);

        EXPECT_EQ(probe.script, "x = 'ünï' + \"\\t\"\n\tpass");
        EXPECT_FALSE(probe.dialog_enabled_during_check);
        EXPECT_TRUE(dialog.isEnabled());
        EXPECT_EQ(dialog.ui->button_ok->isEnabled(), c.ok_enabled) << c.answer;
        const QRegularExpressionMatch match =
            QRegularExpression(QLatin1String(c.pattern)).match(dialog.ui->label_result->text());
        ASSERT_TRUE(match.hasMatch()) << dialog.ui->label_result->text().toStdString();
        if (c.ok_enabled) {
            // The time shown is the time the check took.
            EXPECT_GE(match.captured(1).toInt(), probe.sleep_ms);
        }
    }
}

TEST_F(ScriptDialogTest, WithoutTheEngineEveryTestFails) {
    Script dialog(nullptr, QStringLiteral("pass"), nullptr);
    press(dialog.ui->button_check);
    EXPECT_EQ(dialog.ui->label_result->text(), QStringLiteral("Script execution error!"));
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());
}

TEST_F(ScriptDialogTest, AnEditAfterAPassingTestDisablesOkAgain) {
    Script dialog(nullptr, QStringLiteral("pass"), probe_check);
    press(dialog.ui->button_check);
    ASSERT_TRUE(dialog.ui->button_ok->isEnabled());
    dialog.ui->script_text->setFocus();
    QTest::keyClick(dialog.ui->script_text, Qt::Key_X);
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());

    press(dialog.ui->button_check);
    ASSERT_TRUE(dialog.ui->button_ok->isEnabled());
    press(dialog.ui->button_apply_preset);
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());
}

TEST_F(ScriptDialogTest, AcceptedScriptIsStoredExactlyAsTested) {
    Script dialog(nullptr, QString(), probe_check);
    dialog.ui->combo_preset->setCurrentIndex(1);
    press(dialog.ui->button_apply_preset);
    press(dialog.ui->button_check);
    press(dialog.ui->button_ok);

    EXPECT_EQ(dialog.QDialog::result(), 1);
    EXPECT_EQ(dialog.result, Script::preset_script(1));
    EXPECT_EQ(dialog.result.toStdString(), probe.script);
    const QStringList lines = dialog.result.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(2), QStringLiteral("keyboard.press_and_release('shift+s,a,b,c')"));
    EXPECT_EQ(lines.value(4), QStringLiteral("\tkeyboard.send('a')"));
}

TEST_F(ScriptDialogTest, AnEmptyScriptCanBeStoredAfterPassing) {
    Script dialog(nullptr, QStringLiteral("old"), probe_check);
    dialog.ui->script_text->clear();
    press(dialog.ui->button_check);
    press(dialog.ui->button_ok);
    EXPECT_EQ(dialog.QDialog::result(), 1);
    EXPECT_TRUE(dialog.result.isEmpty());
    EXPECT_EQ(probe.script, "");
}

TEST_F(ScriptDialogTest, CancelAndCloseLeaveNoResult) {
    for (const char* button : {"button_cancel", "button_close"}) {
        Script dialog(nullptr, QStringLiteral("pass"), probe_check);
        press(dialog.ui->button_check);
        press(dialog.findChild<QPushButton*>(QLatin1String(button)));
        EXPECT_EQ(dialog.QDialog::result(), 0) << button;
        EXPECT_TRUE(dialog.result.isEmpty()) << button;
    }
}

TEST_F(ScriptDialogTest, PresetsAreWholeScriptsWithTabIndentation) {
    struct Case {
        int index;
        int line;
        const char* text;
    };
    // Line numbers count from 0. In the notepad row the script itself holds two backslashes, which
    // Python reads as one.
    const Case cases[] = {
        {0, 1, "import mouse"},
        {0, 5, "\tmouse.wheel(3) # wheel up, if x coord < 500"},
        {0, 7, "\tmouse.wheel(-3) # wheel down"},
        {1, 1, "import keyboard"},
        {1, 4, "\tkeyboard.send('a')"},
        {2, 0, "# example: gets windows dir path and run notepad"},
        {2, 2, "notepad_path=os.environ['WINDIR']+\"\\\\notepad.exe\""},
        {2, 3, "os.startfile(notepad_path)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Script::preset_script(c.index).split(QLatin1Char('\n')).value(c.line).toStdString(), c.text)
            << c.index << ":" << c.line;
    }
    // Each preset ends in a line break, so the breaks equal the lines: preset 1 has 5, numbered 0
    // to 4, and split() adds an empty item after them.
    const int line_counts[] = {8, 5, 4};
    for (int index = 0; index < 3; ++index) {
        const QString script = Script::preset_script(index);
        EXPECT_TRUE(script.endsWith(QLatin1Char('\n'))) << index;
        EXPECT_EQ(script.count(QLatin1Char('\n')), line_counts[index]) << index;
    }
    for (int index : {0, 1}) {
        EXPECT_TRUE(Script::preset_script(index).startsWith(QLatin1String("# api: https://"))) << index;
    }
    // An index just past either end gives an empty text.
    EXPECT_TRUE(Script::preset_script(3).isEmpty());
    EXPECT_TRUE(Script::preset_script(-1).isEmpty());
}

} // namespace
