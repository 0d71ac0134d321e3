#include "app/ui/macro.h"

#include "ui_macro.h"
#include "widget_environment.h"

#include <QLibrary>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <vector>

#include <gtest/gtest.h>

namespace {

// The test's handle on the recorder library the dialog loads from the program folder.
struct FakeRecorder {
    QLibrary library{Macro::hook_library_path()};
    void (*reset)() = nullptr;
    int32_t (*set_hook_calls)() = nullptr;
    int32_t (*remove_hook_calls)() = nullptr;
    int32_t (*last_with_delays)() = nullptr;
    int32_t (*installed)() = nullptr;
    void (*send)(int32_t) = nullptr;

    bool load() {
        if (!library.load()) {
            return false;
        }
        reset = reinterpret_cast<void (*)()>(library.resolve("fake_reset"));
        set_hook_calls = reinterpret_cast<int32_t (*)()>(library.resolve("fake_set_hook_calls"));
        remove_hook_calls = reinterpret_cast<int32_t (*)()>(library.resolve("fake_remove_hook_calls"));
        last_with_delays = reinterpret_cast<int32_t (*)()>(library.resolve("fake_last_with_delays"));
        installed = reinterpret_cast<int32_t (*)()>(library.resolve("fake_installed"));
        send = reinterpret_cast<void (*)(int32_t)>(library.resolve("fake_send"));
        return reset && set_hook_calls && remove_hook_calls && last_with_delays && installed && send;
    }
};

// Plays the owner's part: notes every code and finishes the dialog on the stop code, as the macros page does.
struct Owner {
    std::vector<int32_t> codes;
    Macro* dialog = nullptr;
};

void QUILLET_CDECL owner_callback(int32_t code, intptr_t value) {
    auto* owner = reinterpret_cast<Owner*>(value);
    owner->codes.push_back(code);
    if (code == 0 && owner->dialog != nullptr) {
        owner->dialog->finish_record();
    }
}

bool timer_running(const Macro& dialog) {
    for (const QTimer* timer : dialog.findChildren<QTimer*>()) {
        if (timer->isActive()) {
            return true;
        }
    }
    return false;
}

QString countdown_text(int seconds) {
    return QStringLiteral("Record started. Press F12 to finish. [ %1 seconds left ]").arg(seconds);
}

class MacroDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(recorder.load()) << Macro::hook_library_path().toStdString();
        recorder.reset();
    }

    void start(Macro& dialog, bool with_delays) {
        owner.dialog = &dialog;
        dialog.ui->check_delay->setChecked(with_delays);
        QTest::mousePress(dialog.ui->button_rec, Qt::LeftButton);
    }

    FakeRecorder recorder;
    Owner owner;
};

TEST_F(MacroDialogTest, OpensReady) {
    Macro dialog(owner_callback, reinterpret_cast<intptr_t>(&owner), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Record macro"));
    EXPECT_TRUE(dialog.ui->button_rec->isEnabled());
    EXPECT_FALSE(dialog.ui->check_delay->isHidden());
    EXPECT_FALSE(dialog.ui->check_delay->isChecked());
    EXPECT_EQ(dialog.ui->button_cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(dialog.ui->label_info->text()).toPlainText().trimmed().isEmpty());
    EXPECT_FALSE(timer_running(dialog));
    EXPECT_TRUE(owner.codes.empty());
}

TEST_F(MacroDialogTest, StartSendsTheStartCodeThenHooksWithTheDelayChoice) {
    for (const bool with_delays : {false, true}) {
        recorder.reset();
        owner.codes.clear();
        Macro dialog(owner_callback, reinterpret_cast<intptr_t>(&owner), nullptr);
        start(dialog, with_delays);

        EXPECT_EQ(owner.codes, std::vector<int32_t>{-1});
        EXPECT_EQ(recorder.set_hook_calls(), 1);
        EXPECT_EQ(recorder.last_with_delays(), with_delays ? 1 : 0);
        EXPECT_EQ(dialog.ui->label_info->text(), countdown_text(30));
        EXPECT_FALSE(dialog.ui->button_rec->isEnabled());
        EXPECT_TRUE(dialog.ui->check_delay->isHidden());
        EXPECT_EQ(dialog.ui->button_cancel->text(), QStringLiteral("Done"));
        EXPECT_TRUE(timer_running(dialog));

        // The recorder reports straight to the owner's callback with the owner's value.
        recorder.send(0x1E);
        recorder.send(static_cast<int32_t>(0x80000078u));
        EXPECT_EQ(owner.codes, (std::vector<int32_t>{-1, 0x1E, static_cast<int32_t>(0x80000078u)}));
    }
}

TEST_F(MacroDialogTest, F12EndsTheRecordingAndClosingRemovesTheHooksOnceMore) {
    {
        Macro dialog(owner_callback, reinterpret_cast<intptr_t>(&owner), nullptr);
        start(dialog, false);
        for (int tick = 0; tick < 5; ++tick) {
            dialog.on_timeout();
        }
        EXPECT_EQ(dialog.ui->label_info->text(), countdown_text(25));
        recorder.send(0);

        EXPECT_EQ(dialog.ui->label_info->text(), QStringLiteral("Successfully recorded"));
        EXPECT_FALSE(timer_running(dialog));
        EXPECT_FALSE(dialog.ui->button_rec->isEnabled());
        EXPECT_EQ(recorder.remove_hook_calls(), 0);
        QTest::mousePress(dialog.ui->button_cancel, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), 0);
    }
    EXPECT_EQ(recorder.remove_hook_calls(), 1);
    EXPECT_EQ(owner.codes, (std::vector<int32_t>{-1, 0}));
}

TEST_F(MacroDialogTest, CountdownEndsTheRecordingItself) {
    Macro dialog(owner_callback, reinterpret_cast<intptr_t>(&owner), nullptr);
    start(dialog, true);
    for (int tick = 0; tick < 29; ++tick) {
        dialog.on_timeout();
    }
    EXPECT_EQ(dialog.ui->label_info->text(), countdown_text(1));
    EXPECT_EQ(recorder.installed(), 1);

    dialog.on_timeout();
    EXPECT_EQ(dialog.ui->label_info->text(), QStringLiteral("Successfully recorded"));
    EXPECT_FALSE(timer_running(dialog));
    EXPECT_EQ(recorder.remove_hook_calls(), 1);
    EXPECT_EQ(recorder.installed(), 0);
    EXPECT_FALSE(dialog.ui->button_rec->isEnabled());
}

TEST_F(MacroDialogTest, ClosingBeforeStartSendsNothing) {
    for (const char* button : {"button_cancel", "button_close"}) {
        recorder.reset();
        {
            Macro dialog(owner_callback, reinterpret_cast<intptr_t>(&owner), nullptr);
            QTest::mousePress(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            EXPECT_EQ(dialog.result(), 0);
        }
        EXPECT_TRUE(owner.codes.empty()) << button;
        EXPECT_EQ(recorder.set_hook_calls(), 0) << button;
    }
}

TEST_F(MacroDialogTest, CancelDuringARecordingStopsItWhenTheDialogGoes) {
    {
        Macro dialog(owner_callback, reinterpret_cast<intptr_t>(&owner), nullptr);
        start(dialog, false);
        QTest::mousePress(dialog.ui->button_cancel, Qt::LeftButton);
        EXPECT_FALSE(timer_running(dialog));
    }
    EXPECT_EQ(recorder.installed(), 0);
}

TEST_F(MacroDialogTest, RecordsOnlyOnce) {
    Macro dialog(owner_callback, reinterpret_cast<intptr_t>(&owner), nullptr);
    start(dialog, false);
    recorder.send(0);
    QTest::mousePress(dialog.ui->button_rec, Qt::LeftButton);
    EXPECT_EQ(recorder.set_hook_calls(), 1);
    EXPECT_EQ(owner.codes, (std::vector<int32_t>{-1, 0}));
}

} // namespace
