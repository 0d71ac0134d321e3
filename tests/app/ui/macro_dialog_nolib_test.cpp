// The recording dialog in a program folder without the recorder library.
#include "app/ui/macro.h"

#include "ui_macro.h"
#include "widget_environment.h"

#include <QFileInfo>
#include <QTest>

#include <vector>

#include <gtest/gtest.h>

namespace {

void QUILLET_CDECL note_code(int32_t code, intptr_t value) {
    reinterpret_cast<std::vector<int32_t>*>(value)->push_back(code);
}

TEST(MacroDialogWithoutRecorder, StillEmptiesTheMacroAndCountsDown) {
    ASSERT_FALSE(QFileInfo::exists(Macro::hook_library_path()));
    std::vector<int32_t> codes;
    Macro dialog(note_code, reinterpret_cast<intptr_t>(&codes), nullptr);
    QTest::mousePress(dialog.ui->button_rec, Qt::LeftButton);
    EXPECT_EQ(codes, std::vector<int32_t>{-1});
    for (int tick = 0; tick < 30; ++tick) {
        dialog.on_timeout();
    }
    EXPECT_EQ(dialog.ui->label_info->text(), QStringLiteral("Successfully recorded"));
    EXPECT_EQ(codes, std::vector<int32_t>{-1});
}

TEST(MacroDialogWithoutRecorder, NullCallbackIsHarmless) {
    Macro dialog(nullptr, 0, nullptr);
    QTest::mousePress(dialog.ui->button_rec, Qt::LeftButton);
    EXPECT_EQ(dialog.ui->button_cancel->text(), QStringLiteral("Done"));
}

} // namespace
