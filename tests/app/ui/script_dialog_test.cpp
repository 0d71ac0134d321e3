#include "app/ui/script.h"

#include "ui_script.h"
#include "widget_environment.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A stand-in for the engine's check, called on a pool thread: answers what the test asks (the empty script, which
// only fails where scripts cannot run at all, apart), notes what it was given, and holds the run while the test
// looks at the dialog.
struct CheckProbe {
    std::mutex mutex;
    std::condition_variable changed;
    int32_t answer = 0;
    int32_t empty_answer = 0;
    int sleep_ms = 0;
    bool hold = false;
    bool entered = false;
    std::vector<std::string> scripts;

    void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        answer = 0;
        empty_answer = 0;
        sleep_ms = 0;
        hold = false;
        entered = false;
        scripts.clear();
    }
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return scripts;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            hold = false;
        }
        changed.notify_all();
    }
};

CheckProbe probe;

int32_t QUILLET_CDECL probe_check(const char* script) {
    std::unique_lock<std::mutex> lock(probe.mutex);
    probe.scripts.push_back(script);
    probe.entered = true;
    probe.changed.notify_all();
    probe.changed.wait(lock, [] { return !probe.hold; });
    const int sleep_ms = probe.sleep_ms;
    const int32_t answer = *script == '\0' ? probe.empty_answer : probe.answer;
    lock.unlock();
    QThread::msleep(static_cast<unsigned long>(sleep_ms));
    return answer;
}

class ScriptDialogTest : public testing::Test {
protected:
    void SetUp() override { probe.reset(); }
    void TearDown() override {
        probe.release();
        QThreadPool::globalInstance()->waitForDone();
    }

    static void press(QPushButton* button) { QTest::mousePress(button, Qt::LeftButton); }
    // Presses Test and waits for the result the run sends back.
    static void test_script(Script& dialog) {
        press(dialog.ui->button_check);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ui->button_check->isEnabled(); }, 10000));
    }
    static bool wait_until_entered() {
        std::unique_lock<std::mutex> lock(probe.mutex);
        return probe.changed.wait_for(lock, std::chrono::seconds(10), [] { return probe.entered; });
    }
};

TEST_F(ScriptDialogTest, OpensOnTheCurrentScriptWithOkDisabled) {
    Script dialog(nullptr, QStringLiteral("print('hi')\n"), probe_check);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Python script"));
    EXPECT_EQ(dialog.ui->script_text->toPlainText(), QStringLiteral("print('hi')\n"));
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());
    EXPECT_EQ(dialog.ui->combo_preset->count(), 3);
    EXPECT_EQ(dialog.ui->combo_preset->currentText(), QStringLiteral("Mouse script example"));
    EXPECT_TRUE(probe.seen().empty());
}

TEST_F(ScriptDialogTest, OnlyAPassingTestOfTheCurrentTextEnablesOk) {
    struct Case {
        int32_t answer;
        int32_t empty_answer;
        bool ok_enabled;
        const char* pattern;
        std::vector<std::string> checked;
    };
    const std::string text = "x = 'ünï' + \"\\t\"\n\tpass";
    const Case cases[] = {
        {0, 0, true, "^Script ok! Execution time\\(ms\\): (\\d+)$", {text}},
        {-1, 0, false, "^Script execution error!$", {text, ""}},
        {-2, 0, false, "^Script execution error!$", {text, ""}},
        // The script that does nothing fails too: no script can run here.
        {-1, -1, false, "^Python 3.11 is needed: install the package python3.11$", {text, ""}},
    };
    for (const Case& c : cases) {
        probe.reset();
        probe.answer = c.answer;
        probe.empty_answer = c.empty_answer;
        probe.sleep_ms = 40;
        Script dialog(nullptr, QString(), probe_check);
        dialog.ui->script_text->setPlainText(QString::fromStdString(text));
        test_script(dialog);

        EXPECT_EQ(probe.seen(), c.checked) << c.answer;
        EXPECT_EQ(dialog.ui->button_ok->isEnabled(), c.ok_enabled) << c.answer;
        EXPECT_FALSE(dialog.ui->script_text->isReadOnly());
        const QRegularExpressionMatch match =
            QRegularExpression(QLatin1String(c.pattern)).match(dialog.ui->label_result->text());
        ASSERT_TRUE(match.hasMatch()) << dialog.ui->label_result->text().toStdString();
        if (c.ok_enabled) {
            // The time shown is the time the check took.
            EXPECT_GE(match.captured(1).toInt(), probe.sleep_ms);
        }
    }
}

TEST_F(ScriptDialogTest, TheWindowStaysResponsiveWhileATestRuns) {
    probe.hold = true;
    Script dialog(nullptr, QStringLiteral("import time\ntime.sleep(5)\n"), probe_check);
    press(dialog.ui->button_check);
    ASSERT_TRUE(wait_until_entered());

    // The event loop runs meanwhile: a timer fires, the dialog says what it does.
    bool timer_fired = false;
    QTimer::singleShot(0, [&] { timer_fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timer_fired; }, 5000));
    EXPECT_EQ(dialog.ui->label_result->text(), QStringLiteral("Test running..."));
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(dialog.ui->script_text->isReadOnly());
    EXPECT_FALSE(dialog.ui->button_check->isEnabled());
    EXPECT_FALSE(dialog.ui->button_apply_preset->isEnabled());
    EXPECT_FALSE(dialog.ui->combo_preset->isEnabled());
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());
    EXPECT_TRUE(dialog.ui->button_cancel->isEnabled());
    // A second press while the first test runs starts nothing.
    dialog.on_check();
    EXPECT_EQ(probe.seen().size(), 1u);

    probe.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ui->button_check->isEnabled(); }, 10000));
    EXPECT_TRUE(dialog.ui->button_ok->isEnabled());
    EXPECT_TRUE(dialog.ui->label_result->text().startsWith(QStringLiteral("Script ok!")));
    EXPECT_TRUE(dialog.ui->button_apply_preset->isEnabled());
    EXPECT_TRUE(dialog.ui->combo_preset->isEnabled());
}

TEST_F(ScriptDialogTest, CancelWhileATestRunsClosesAtOnce) {
    probe.hold = true;
    {
        Script dialog(nullptr, QStringLiteral("while True:\n    pass\n"), probe_check);
        press(dialog.ui->button_check);
        ASSERT_TRUE(wait_until_entered());
        press(dialog.ui->button_cancel);
        EXPECT_EQ(dialog.QDialog::result(), 0);
        EXPECT_TRUE(dialog.result.isEmpty());
    }
    // The run ends on its own after its dialog has gone, and touches nothing of it.
    probe.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.seen().size(), 1u);
}

TEST_F(ScriptDialogTest, WithoutTheEngineEveryTestFails) {
    Script dialog(nullptr, QStringLiteral("pass"), nullptr);
    test_script(dialog);
    EXPECT_EQ(dialog.ui->label_result->text(), QStringLiteral("Script execution error!"));
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());
}

TEST_F(ScriptDialogTest, AnEditAfterAPassingTestDisablesOkAgain) {
    Script dialog(nullptr, QStringLiteral("pass"), probe_check);
    test_script(dialog);
    ASSERT_TRUE(dialog.ui->button_ok->isEnabled());
    dialog.ui->script_text->setFocus();
    QTest::keyClick(dialog.ui->script_text, Qt::Key_X);
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());

    test_script(dialog);
    ASSERT_TRUE(dialog.ui->button_ok->isEnabled());
    press(dialog.ui->button_apply_preset);
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());
}

TEST_F(ScriptDialogTest, AcceptedScriptIsStoredExactlyAsTested) {
    Script dialog(nullptr, QString(), probe_check);
    dialog.ui->combo_preset->setCurrentIndex(1);
    press(dialog.ui->button_apply_preset);
    test_script(dialog);
    press(dialog.ui->button_ok);

    EXPECT_EQ(dialog.QDialog::result(), 1);
    EXPECT_EQ(dialog.result, Script::preset_script(1));
    EXPECT_EQ(probe.seen(), std::vector<std::string>{dialog.result.toStdString()});
    const QStringList lines = dialog.result.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(2), QStringLiteral("keyboard.press_and_release('shift+s,a,b,c')"));
    EXPECT_EQ(lines.value(4), QStringLiteral("\tkeyboard.send('a')"));
}

TEST_F(ScriptDialogTest, AnEmptyScriptCanBeStoredAfterPassing) {
    Script dialog(nullptr, QStringLiteral("old"), probe_check);
    dialog.ui->script_text->clear();
    test_script(dialog);
    press(dialog.ui->button_ok);
    EXPECT_EQ(dialog.QDialog::result(), 1);
    EXPECT_TRUE(dialog.result.isEmpty());
    EXPECT_EQ(probe.seen(), std::vector<std::string>{""});
}

TEST_F(ScriptDialogTest, CancelAndCloseLeaveNoResult) {
    for (const char* button : {"button_cancel", "button_close"}) {
        Script dialog(nullptr, QStringLiteral("pass"), probe_check);
        test_script(dialog);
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
    const int line_counts[] = {8, 5, 4};
    for (int index = 0; index < 3; ++index) {
        const QString script = Script::preset_script(index);
        EXPECT_TRUE(script.endsWith(QLatin1Char('\n'))) << index;
        EXPECT_EQ(script.count(QLatin1Char('\n')), line_counts[index]) << index;
    }
    for (int index : {0, 1}) {
        EXPECT_TRUE(Script::preset_script(index).startsWith(QLatin1String("# api: https://"))) << index;
    }
    EXPECT_TRUE(Script::preset_script(3).isEmpty());
    EXPECT_TRUE(Script::preset_script(-1).isEmpty());
}

} // namespace

namespace {

// A stand-in for the engine's check that hands back what the script printed: fails whatever has "fail" in it, with
// twenty lines before its traceback.
int32_t QUILLET_CDECL printing_check(const char* script, char* output, int32_t capacity) {
    const bool fails = std::string(script).find("fail") != std::string::npos;
    std::string printed;
    for (int i = 1; i <= 20; ++i) {
        printed += "noise " + std::to_string(i) + "\n";
    }
    printed += fails ? "Traceback (most recent call last):\n  File \"<stdin>\", line 1, in <module>\n"
                       "ZeroDivisionError: division by zero\n\n"
                     : "fine\n";
    if (output != nullptr && capacity > 0) {
        const std::string kept = printed.substr(0, static_cast<std::size_t>(capacity - 1));
        std::copy(kept.begin(), kept.end(), output);
        output[kept.size()] = '\0';
    }
    return fails ? -1 : 0;
}

TEST_F(ScriptDialogTest, AFailedTestShowsTheLastLinesOfTheTracebackUnderTheResult) {
    Script dialog(nullptr, QStringLiteral("fail = 1 / 0\n"), nullptr, printing_check);
    dialog.show();
    const QSize closed = dialog.size();
    const int test_y = dialog.ui->button_check->y();
    EXPECT_TRUE(dialog.ui->text_error->isHidden());
    test_script(dialog);
    EXPECT_EQ(dialog.ui->label_result->text(), QStringLiteral("Script execution error!"));
    ASSERT_FALSE(dialog.ui->text_error->isHidden());
    EXPECT_TRUE(dialog.ui->text_error->isReadOnly());
    const QStringList lines = dialog.ui->text_error->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 12) << "the last twelve lines";
    EXPECT_EQ(lines.first(), QStringLiteral("noise 12"));
    EXPECT_EQ(lines.last(), QStringLiteral("ZeroDivisionError: division by zero"));
    EXPECT_GT(dialog.height(), closed.height()) << "the dialog grows to hold the box";
    EXPECT_GT(dialog.ui->button_check->y(), dialog.ui->text_error->geometry().bottom()) << "the buttons below it";
    EXPECT_FALSE(dialog.ui->button_ok->isEnabled());

    // Mended, the next test passes: the box goes and the dialog is as it was.
    dialog.ui->script_text->setPlainText(QStringLiteral("x = 1\n"));
    test_script(dialog);
    EXPECT_TRUE(dialog.ui->text_error->isHidden());
    EXPECT_EQ(dialog.size(), closed);
    EXPECT_EQ(dialog.ui->button_check->y(), test_y);
    EXPECT_TRUE(dialog.ui->button_ok->isEnabled());
}

} // namespace
