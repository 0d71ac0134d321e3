#include "app/ui/action.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/tavo.h"
#include "app/ui/text.h"
#include "tests/app/ui/widget_environment.h"

#include "ui_action.h"
#include "ui_text.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Presses a button without releasing it: the dialogs act on the press.
void press_only(QPushButton* button) { QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }

struct ActionCase {
    int confirm;
    const char* button;
    int expected_result;
};

TEST(ActionDialog, EachButtonEndsTheDialogWithItsResultOnPress) {
    const ActionCase cases[] = {
        {1, "button_save", 1},   {1, "button_cancel", 0}, {1, "button_close", 0},
        {0, "button_cancel", 0}, {0, "button_close", 0},  {7, "button_save", 1},
    };
    for (const ActionCase& c : cases) {
        Action dialog(nullptr, QStringLiteral("Title"), QStringLiteral("Text"), c.confirm);
        dialog.show();
        dialog.setResult(-1);
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        press_only(button);
        EXPECT_EQ(dialog.result(), c.expected_result) << c.button << " confirm " << c.confirm;
        EXPECT_FALSE(dialog.isVisible()) << c.button;
    }
}

TEST(ActionDialog, MessageFormShowsOneOkButtonAtTheMiddleOfTheFormerYes) {
    Action dialog(nullptr, QStringLiteral("Hint!"), QStringLiteral("Something happened"), 0);
    dialog.show();
    EXPECT_TRUE(dialog.ui->button_save->isHidden());
    EXPECT_TRUE(dialog.ui->button_cancel->isVisible());
    EXPECT_EQ(dialog.ui->button_cancel->geometry(), QRect(150, 150, 120, 40));
    EXPECT_EQ(dialog.ui->button_cancel->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.ui->label_title->text(), QStringLiteral("Hint!"));
    EXPECT_EQ(dialog.ui->label_text->text(), QStringLiteral("Something happened"));
}

TEST(ActionDialog, QuestionFormKeepsYesAndNo) {
    Action dialog(nullptr, QStringLiteral("Delete"), QStringLiteral("Delete it?"), 1);
    dialog.show();
    EXPECT_TRUE(dialog.ui->button_save->isVisible());
    EXPECT_EQ(dialog.ui->button_save->text(), QStringLiteral("Yes"));
    EXPECT_EQ(dialog.ui->button_cancel->text(), QStringLiteral("No"));
    EXPECT_EQ(dialog.ui->button_cancel->geometry(), QRect(220, 150, 120, 40));
}

TEST(ActionDialog, ReleaseAloneDoesNothing) {
    Action dialog(nullptr, QStringLiteral("Title"), QStringLiteral("Text"), 1);
    dialog.show();
    QTest::mouseRelease(dialog.ui->button_save, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(dialog.isVisible());
}

struct TextCase {
    const char* name;
    QString initial;
    QString typed;
    const char* button;
    int expected_result;
    QString expected_text;
};

TEST(TextDialog, OkReturnsThePlainTextAndCancelReturnsNothing) {
    const QString nbsp = QString(QChar(0x00A0));
    const TextCase cases[] = {
        {"empty ok", QString(), QString(), "button_ok", 1, QString()},
        {"initial kept", QStringLiteral("hello"), QString(), "button_ok", 1, QStringLiteral("hello")},
        {"nbsp becomes space", QString(), QStringLiteral("a") + nbsp + QStringLiteral("b"), "button_ok", 1,
         QStringLiteral("a b")},
        {"paragraph separator", QString(), QStringLiteral("one") + QChar(0x2029) + QStringLiteral("two"), "button_ok",
         1, QStringLiteral("one\ntwo")},
        {"cancel drops typing", QStringLiteral("x"), QStringLiteral("typed"), "button_cancel", 0, QString()},
        {"close drops typing", QString(), QStringLiteral("typed"), "button_close", 0, QString()},
    };
    for (const TextCase& c : cases) {
        Text dialog(nullptr, c.initial);
        dialog.show();
        dialog.ui->text_copy->moveCursor(QTextCursor::End);
        dialog.ui->text_copy->insertPlainText(c.typed);
        press_only(dialog.findChild<QPushButton*>(QLatin1String(c.button)));
        EXPECT_EQ(dialog.result(), c.expected_result) << c.name;
        EXPECT_EQ(dialog.text, c.expected_text) << c.name;
    }
}

TEST(TextDialog, StartsWithTheGivenTextAndTabStops) {
    Text dialog(nullptr, QStringLiteral("C:\\tools\tgo"));
    EXPECT_EQ(dialog.ui->text_copy->toPlainText(), QStringLiteral("C:\\tools\tgo"));
    EXPECT_DOUBLE_EQ(dialog.ui->text_copy->tabStopDistance(), 15.0);
    EXPECT_EQ(dialog.size(), QSize(543, 250));
}

struct MaskPoint {
    int x;
    int y;
    bool inside;
};

TEST(RoundedMask, CutsEachCornerRound) {
    struct MaskCase {
        QSize size;
        int radius;
        std::vector<MaskPoint> points;
    };
    const MaskCase cases[] = {
        {{800, 600},
         10,
         {{0, 0, false},
          {1, 1, false},
          {2, 2, false},
          {799, 0, false},
          {798, 1, false},
          {799, 599, false},
          {797, 597, false},
          {0, 599, false},
          {2, 597, false},
          {5, 5, true},
          {794, 5, true},
          {794, 594, true},
          {5, 594, true},
          {10, 0, true},
          {0, 10, true},
          {400, 300, true},
          {789, 0, true}}},
        {{426, 220},
         5,
         {{0, 0, false},
          {1, 0, false},
          {425, 0, false},
          {425, 219, false},
          {0, 219, false},
          {3, 3, true},
          {422, 216, true},
          {5, 0, true},
          {0, 5, true},
          {213, 110, true}}},
    };
    for (const MaskCase& c : cases) {
        const QRegion mask = rounded_mask(c.size, c.radius);
        EXPECT_EQ(mask.boundingRect(), QRect(QPoint(0, 0), c.size));
        for (const MaskPoint& p : c.points) {
            EXPECT_EQ(mask.contains(QPoint(p.x, p.y)), p.inside)
                << c.size.width() << "x" << c.size.height() << " at " << p.x << "," << p.y;
        }
    }
}

TEST(DialogFrame, DialogIsFramelessTranslucentAndMasked) {
    Action dialog(nullptr, QStringLiteral("T"), QStringLiteral("X"), 1);
    EXPECT_EQ(dialog.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(dialog.mask(), rounded_mask(QSize(426, 220), 5));
}

TEST(DialogFrame, PaintsADarkPanelWithATealOutline) {
    Action dialog(nullptr, QStringLiteral("T"), QStringLiteral("X"), 1);
    const QImage image = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor outline = image.pixelColor(0, 100);
    EXPECT_EQ(outline.rgb(), QColor(0x00, 0x60, 0x70).rgb());
    const QColor panel = image.pixelColor(5, 130);
    EXPECT_NEAR(panel.alpha(), 240, 2);
    EXPECT_NEAR(panel.red(), 0, 2);
    EXPECT_NEAR(panel.green(), 48, 2);
    EXPECT_NEAR(panel.blue(), 64, 2);
}

struct DragCase {
    const char* handle;
    Qt::MouseButton button;
    bool moves;
};

TEST(DialogFrame, DragsOnlyByTheTitleWithTheLeftButton) {
    const DragCase cases[] = {
        {"label_title", Qt::LeftButton, true},
        {"label_title", Qt::RightButton, false},
        {"label_text", Qt::LeftButton, false},
    };
    for (const DragCase& c : cases) {
        Action dialog(nullptr, QStringLiteral("T"), QStringLiteral("X"), 1);
        dialog.move(100, 100);
        dialog.show();
        QApplication::processEvents();
        const QPoint start = dialog.geometry().topLeft();
        auto* handle = dialog.findChild<QWidget*>(QLatin1String(c.handle));
        const QPoint grab = handle->mapToGlobal(QPoint(20, 10));
        send_mouse(handle, QEvent::MouseButtonPress, c.button, c.button, grab);
        send_mouse(handle, QEvent::MouseMove, Qt::NoButton, c.button, grab + QPoint(37, 21));
        const QPoint expected = c.moves ? start + QPoint(37, 21) : start;
        EXPECT_EQ(dialog.geometry().topLeft(), expected) << c.handle << " button " << c.button;
    }
}

} // namespace
