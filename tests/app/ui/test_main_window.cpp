// The window's own behaviour: page navigation, the page labels and dragging by the info strip. The test program's
// folder has no config/, so the window stops right after its form is built, which is all these tests need.
#include "app/ui/tavo.h"
#include "tests/app/ui/widget_environment.h"

#include "ui_tavo.h"

#include <QApplication>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Both strings are compared verbatim with the labels' style sheets, so even a changed space fails
// the page tests. They are what the labels carry after a page switch; at start the first label
// holds a differently written sheet.
const QString kUnderlined = QStringLiteral("QLabel {font: 14px;border-bottom: 2px solid white;}");
const QString kPlain = QStringLiteral("QLabel {font: 14px;border: 0px;}");

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(window.startup_failure(), -1) << "the test folder must not hold a config/ folder";
        window.move(50, 40);
        window.show();
        QApplication::processEvents();
    }

    QStringList label_styles() const {
        return {window.ui->label_page1->styleSheet(), window.ui->label_page2->styleSheet(),
                window.ui->label_page3->styleSheet()};
    }

    // Expected styles in the order of label_styles(): styles_for(1) gives plain, underlined,
    // plain. The page must be 0 to 2, since it indexes the three-entry list directly.
    QStringList styles_for(int page) const {
        QStringList styles{kPlain, kPlain, kPlain};
        styles[page] = kUnderlined;
        return styles;
    }

    Tavo window;
};

void send_mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                const QPoint& global) {
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(MainWindow, StartsOnTheHomePageWithItsLabelUnderlined) {
    EXPECT_EQ(window.ui->tab_page_holder->currentIndex(), 0);
    EXPECT_EQ(window.ui->label_page1->styleSheet(), QStringLiteral("font: 14px;\nborder-bottom: 2px solid white;"));
    EXPECT_TRUE(window.ui->list_keys->isHidden());
    EXPECT_TRUE(window.ui->text_action->isHidden());
    EXPECT_EQ(window.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_EQ(window.size(), QSize(800, 600));
}

TEST_F(MainWindow, PageButtonsSwitchOnPressAndRestyleTheLabels) {
    struct Step {
        QPushButton* button;
        int page;
    };
    const Step steps[] = {{window.ui->button_sel_page1, 1},
                          {window.ui->button_sel_page1, 1},
                          {window.ui->button_sel_page2, 2},
                          {window.ui->button_sel_page0, 0},
                          {window.ui->button_sel_page2, 2}};
    for (const Step& step : steps) {
        // Only the press: the page is already switched before the button comes up, wherever that happens.
        QTest::mousePress(step.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(window.ui->tab_page_holder->currentIndex(), step.page);
        EXPECT_EQ(label_styles(), styles_for(step.page));
        QTest::mouseRelease(step.button, Qt::LeftButton, Qt::NoModifier, QPoint(-40, -40));
        EXPECT_EQ(window.ui->tab_page_holder->currentIndex(), step.page);
    }
}

TEST_F(MainWindow, PressOnAPageLabelWithAnyButtonSwitchesPage) {
    struct Step {
        QLabel* label;
        Qt::MouseButton button;
        int page;
    };
    const Step steps[] = {{window.ui->label_page3, Qt::RightButton, 2},
                          {window.ui->label_page2, Qt::LeftButton, 1},
                          {window.ui->label_page1, Qt::MiddleButton, 0},
                          {window.ui->label_page3, Qt::LeftButton, 2}};
    for (const Step& step : steps) {
        QTest::mousePress(step.label, step.button, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(window.ui->tab_page_holder->currentIndex(), step.page);
        EXPECT_EQ(label_styles(), styles_for(step.page));
    }
}

TEST_F(MainWindow, OtherLabelsDoNotSwitchPage) {
    window.on_macros_setup();
    QTest::mousePress(window.ui->label_model, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(window.ui->label_info, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(window.ui->tab_page_holder->currentIndex(), 2);
}

TEST_F(MainWindow, DragsOnlyByTheInfoStripWithTheLeftButton) {
    struct DragCase {
        QWidget* handle;
        Qt::MouseButton button;
        bool moves;
    };
    const DragCase cases[] = {{window.ui->label_info, Qt::LeftButton, true},
                              {window.ui->label_info, Qt::RightButton, false},
                              {window.ui->label_model, Qt::LeftButton, false},
                              {window.ui->label_page1, Qt::LeftButton, false}};
    for (const DragCase& c : cases) {
        window.move(50, 40);
        QApplication::processEvents();
        const QPoint start = window.geometry().topLeft();
        const QPoint grab = c.handle->mapToGlobal(QPoint(30, 20));
        send_mouse(c.handle, QEvent::MouseButtonPress, c.button, c.button, grab);
        for (const QPoint step : {QPoint(10, 5), QPoint(120, -30)}) {
            send_mouse(c.handle, QEvent::MouseMove, Qt::NoButton, c.button, grab + step);
            // The grab point stays under the pointer.
            EXPECT_EQ(window.geometry().topLeft(), c.moves ? start + step : start) << c.handle->objectName();
        }
        send_mouse(c.handle, QEvent::MouseButtonRelease, c.button, Qt::NoButton, grab);
    }
}

TEST_F(MainWindow, MovingWithTheLeftButtonAfterARightPressUsesTheLastLeftGrab) {
    const QPoint start = window.geometry().topLeft();
    const QPoint grab = window.ui->label_info->mapToGlobal(QPoint(30, 20));
    send_mouse(window.ui->label_info, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    send_mouse(window.ui->label_info, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, grab);
    send_mouse(window.ui->label_info, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, grab + QPoint(9, 9));
    send_mouse(window.ui->label_info, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grab + QPoint(40, 0));
    EXPECT_EQ(window.geometry().topLeft(), start + QPoint(40, 0));
}

TEST_F(MainWindow, BlurFollowsModalDialogs) {
    auto* effect = qobject_cast<QGraphicsBlurEffect*>(window.blur);
    ASSERT_NE(effect, nullptr);
    window.set_blur(0.0);
    QDialog dialog(&window);
    qreal during = -1;
    QTimer::singleShot(0, &dialog, [&] {
        during = effect->blurRadius();
        dialog.done(0);
    });
    window.exec_blurred(dialog);
    EXPECT_EQ(during, 5.0);
    EXPECT_EQ(effect->blurRadius(), 0.0);
}

TEST_F(MainWindow, DeclaresItsSlotsInOrderWithTheirParameterNames) {
    const QStringList expected = {
        "on_min()",
        "on_restore()",
        "on_close()",
        "on_button()",
        "icon_action(QSystemTrayIcon::ActivationReason) reason",
        "on_choose_profile(int) idx",
        "on_choose_model(int) idx",
        "on_edit_profile(int) idx",
        "on_button_add_profile()",
        "on_button_del_profile()",
        "on_button_imp_profile()",
        "on_button_exp_profile()",
        "on_key_action(QListWidgetItem*) pitem",
        "on_select_action(int) ikey_id",
        "on_apply_action(int) iaction_id",
        "on_apply_macro(int) imacro",
        "on_key_info()",
        "on_home_setup()",
        "on_buttons_setup()",
        "on_macros_setup()",
        "on_button_add_macro()",
        "on_button_del_macro()",
        "on_button_rec_macro()",
        "on_button_script_macro()",
        "on_select_macro()",
        "on_settings()",
        "on_url()",
    };
    const QMetaObject* meta = window.metaObject();
    QStringList declared;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        EXPECT_EQ(method.methodType(), QMetaMethod::Slot) << method.methodSignature().toStdString();
        EXPECT_EQ(method.access(), QMetaMethod::Public) << method.methodSignature().toStdString();
        QString entry = QString::fromLatin1(method.methodSignature());
        const QList<QByteArray> names = method.parameterNames();
        if (!names.isEmpty()) {
            entry += QLatin1Char(' ') + QString::fromLatin1(names.join(','));
        }
        declared << entry;
    }
    EXPECT_EQ(declared, expected);
    EXPECT_EQ(meta->propertyCount(), meta->propertyOffset());
}

} // namespace
