// The window's own behaviour: page navigation, the page labels, dragging by the info strip, the blur and the slots.
#include "app/ui/action.h"
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "app/ui/settings.h"
#include "app/ui/text.h"
#include "app/ui/window_background.h"
#include "tests/app/log_capture.h"
#include "tests/app/ui/window_fixture.h"

#include <QApplication>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kUnderlined = QStringLiteral("QLabel {font: 14px;border-bottom: 2px solid white;}");
const QString kPlain = QStringLiteral("QLabel {font: 14px;border: 0px;}");

using namespace widget_test;

class MainWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/m.um", "name=Mouse\nkeyx=10,20,519,Middle\n");
        start();
        window->move(50, 40);
        QApplication::processEvents();
    }

    QStringList label_styles() const {
        return {form.label_page1->styleSheet(), form.label_page2->styleSheet(), form.label_page3->styleSheet()};
    }

    QStringList styles_for(int page) const {
        QStringList styles{kPlain, kPlain, kPlain};
        styles[page] = kUnderlined;
        return styles;
    }
};

TEST_F(MainWindow, StartsOnTheHomePageWithItsLabelUnderlined) {
    EXPECT_EQ(form.tab_page_holder->currentIndex(), 0);
    EXPECT_EQ(form.label_page1->styleSheet(), QStringLiteral("font: 14px;\nborder-bottom: 2px solid white;"));
    EXPECT_TRUE(form.list_keys->isHidden());
    EXPECT_TRUE(form.text_action->isHidden());
    EXPECT_EQ(window->windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_EQ(window->size(), QSize(800, 600));
}

TEST_F(MainWindow, PageButtonsSwitchOnPressAndRestyleTheLabels) {
    struct Step {
        QPushButton* button;
        int page;
    };
    const Step steps[] = {{form.button_sel_page1, 1},
                          {form.button_sel_page1, 1},
                          {form.button_sel_page2, 2},
                          {form.button_sel_page0, 0},
                          {form.button_sel_page2, 2}};
    for (const Step& step : steps) {
        // Only the press: the page is already switched before the button comes up, wherever that happens.
        QTest::mousePress(step.button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(form.tab_page_holder->currentIndex(), step.page);
        EXPECT_EQ(label_styles(), styles_for(step.page));
        QTest::mouseRelease(step.button, Qt::LeftButton, Qt::NoModifier, QPoint(-40, -40));
        EXPECT_EQ(form.tab_page_holder->currentIndex(), step.page);
    }
}

TEST_F(MainWindow, PressOnAPageLabelWithAnyButtonSwitchesPage) {
    struct Step {
        QLabel* label;
        Qt::MouseButton button;
        int page;
    };
    const Step steps[] = {{form.label_page3, Qt::RightButton, 2},
                          {form.label_page2, Qt::LeftButton, 1},
                          {form.label_page1, Qt::MiddleButton, 0},
                          {form.label_page3, Qt::LeftButton, 2}};
    for (const Step& step : steps) {
        QTest::mousePress(step.label, step.button, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(form.tab_page_holder->currentIndex(), step.page);
        EXPECT_EQ(label_styles(), styles_for(step.page));
    }
}

TEST_F(MainWindow, OtherLabelsDoNotSwitchPage) {
    window->on_macros_setup();
    QTest::mousePress(form.label_model, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(form.label_info, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(form.tab_page_holder->currentIndex(), 2);
}

TEST_F(MainWindow, DragsOnlyByTheInfoStripWithTheLeftButton) {
    struct DragCase {
        QWidget* handle;
        Qt::MouseButton button;
        bool moves;
    };
    const DragCase cases[] = {{form.label_info, Qt::LeftButton, true},
                              {form.label_info, Qt::RightButton, false},
                              {form.label_model, Qt::LeftButton, false},
                              {form.label_page1, Qt::LeftButton, false}};
    for (const DragCase& c : cases) {
        window->move(50, 40);
        QApplication::processEvents();
        const QPoint origin = window->geometry().topLeft();
        const QPoint grab = c.handle->mapToGlobal(QPoint(30, 20));
        send_mouse(c.handle, QEvent::MouseButtonPress, c.button, c.button, grab);
        for (const QPoint step : {QPoint(10, 5), QPoint(120, -30)}) {
            send_mouse(c.handle, QEvent::MouseMove, Qt::NoButton, c.button, grab + step);
            // The grab point stays under the pointer.
            EXPECT_EQ(window->geometry().topLeft(), c.moves ? origin + step : origin) << c.handle->objectName();
        }
        send_mouse(c.handle, QEvent::MouseButtonRelease, c.button, Qt::NoButton, grab);
    }
}

TEST_F(MainWindow, MovingWithTheLeftButtonAfterARightPressUsesTheLastLeftGrab) {
    const QPoint origin = window->geometry().topLeft();
    const QPoint grab = form.label_info->mapToGlobal(QPoint(30, 20));
    send_mouse(form.label_info, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    send_mouse(form.label_info, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, grab);
    send_mouse(form.label_info, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, grab + QPoint(9, 9));
    send_mouse(form.label_info, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, grab + QPoint(40, 0));
    EXPECT_EQ(window->geometry().topLeft(), origin + QPoint(40, 0));
}

TEST_F(MainWindow, BlurFollowsModalDialogs) {
    ASSERT_EQ(blur_radius(), 0.0);
    QDialog dialog(window.get());
    qreal during = -1;
    {
        ModalAnswers answers({[&](QDialog* shown) {
            during = blur_radius();
            shown->done(0);
        }});
        window->exec_blurred(dialog);
    }
    EXPECT_EQ(during, 5.0);
    EXPECT_EQ(blur_radius(), 0.0);
}

TEST_F(MainWindow, DrawsTheBackgroundPictureUnderThePage) {
    const QImage& background = window_background();
    ASSERT_EQ(background.size(), QSize(800, 600));
    const QImage drawn = window->grab().toImage();
    // Spots of the home page no widget covers, in the gradient and near the corners.
    for (const QPoint spot : {QPoint(100, 300), QPoint(30, 480), QPoint(700, 200)}) {
        EXPECT_EQ(QColor(drawn.pixel(spot)), QColor(background.pixel(spot))) << spot.x() << "," << spot.y();
    }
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
    const QMetaObject* meta = window->metaObject();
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

using quillet::test_support::LogCapture;

// The lines of a capture that say something about the program's own signals and slots; the offscreen platform's
// tray writes one about an interface of its own.
QStringList connection_lines(const LogCapture& log) {
    QStringList found;
    for (const auto& line : log.lines()) {
        if ((line.text.contains(QLatin1String("connectSlotsByName")) ||
             line.text.startsWith(QLatin1String("QObject::connect"))) &&
            !line.text.contains(QLatin1String("QPlatformNativeInterface"))) {
            found << line.text;
        }
    }
    return found;
}

class Startup : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/m.um", "name=Mouse\nkeyx=10,20,519,Middle\n");
    }
};

TEST_F(Startup, TheWindowAndEveryDialogConnectWithoutALineOnStandardError) {
    LogCapture log;
    start();
    {
        Profile create(window.get());
        Profile edit(QStringLiteral("Game"), QStringLiteral("game.exe"), 1, window.get());
        Profile name(QStringLiteral("Create macro"), QStringLiteral("Create macro"), window.get());
        Action question(window.get(), QStringLiteral("t"), QStringLiteral("x"), 1);
        Text text(window.get(), QString());
        Script script(window.get(), QString(), nullptr);
        Macro record(nullptr, 0, window.get(), folder.path());
    }
    EXPECT_EQ(connection_lines(log), QStringList());
}

TEST_F(Startup, AnEngineThatDoesNotLoadIsLoggedWithTheReason) {
    write_file(QFileInfo(program_library_path(folder.path(), QStringLiteral("engine"))).fileName(), "not a library");
    LogCapture log;
    start();
    QStringList reasons;
    for (const auto& line : log.lines()) {
        if (line.type == QtWarningMsg && line.text.startsWith(QLatin1String("engine library NOT loaded: "))) {
            reasons << line.text;
        }
    }
    ASSERT_EQ(reasons.size(), 1) << log.lines().size();
    // The loader's own words name the file.
    EXPECT_TRUE(reasons[0].contains(QLatin1String("engine"))) << reasons[0];
    EXPECT_GT(reasons[0].size(), QStringLiteral("engine library NOT loaded: ").size() + 10) << reasons[0];
}

TEST_F(Startup, EngineSettingsDialogAndTrayComeOnceTheFirstFrameIsDrawn) {
    with_engine();
    window = std::make_unique<Tavo>(folder.path());
    ASSERT_EQ(window->startup_failure(), 0);
    EXPECT_EQ(engine_calls(), QString());
    EXPECT_EQ(window->findChild<Settings*>(), nullptr);
    EXPECT_EQ(window->findChild<QSystemTrayIcon*>(), nullptr);

    window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->start_finished(); }, 5000));
    // The settings dialog shows the engine's answer on the autostart entry.
    EXPECT_TRUE(engine_calls().contains(QLatin1String("get_run"))) << engine_calls().toStdString();
    EXPECT_NE(window->findChild<Settings*>(), nullptr);
    ASSERT_NE(window->findChild<QSystemTrayIcon*>(), nullptr);
    EXPECT_TRUE(window->findChild<QSystemTrayIcon*>()->isVisible());
}

TEST_F(Startup, HiddenAtOnceTheWindowStillHandsOverToTheEngine) {
    with_engine();
    for (const bool tray_available : {true, false}) {
        SCOPED_TRACE(tray_available ? "tray" : "no tray");
        window = std::make_unique<Tavo>(folder.path());
        ASSERT_EQ(window->startup_failure(), 0);
        window->set_tray_check([tray_available] { return tray_available; });
        // "/min": shown and hidden again before any frame was drawn.
        window->show();
        window->start_hidden();
        EXPECT_TRUE(window->start_finished());
        EXPECT_NE(window->findChild<QSystemTrayIcon*>(), nullptr);
        EXPECT_TRUE(engine_calls().contains(QLatin1String("start_engine"))) << engine_calls().toStdString();
        EXPECT_EQ(window->isVisible(), !tray_available);
        EXPECT_TRUE(window->isMinimized());
        window.reset();
    }
}

TEST_F(Startup, TheButtonsPageOpenedBeforeTheFirstFrameFindsItsMarkers) {
    window = std::make_unique<Tavo>(folder.path());
    ASSERT_EQ(window->startup_failure(), 0);
    const auto* picture = child<QWidget>("image_model");
    // The hidden page's markers are not part of the first frame.
    EXPECT_EQ(child<QPushButton>("b_set_1"), nullptr);

    window->on_buttons_setup();
    EXPECT_TRUE(window->start_finished());
    const auto* marker = child<QPushButton>("b_set_1");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->pos(), picture->pos() + QPoint(10, 20));
}

TEST_F(Startup, WhileAnotherCopyHoldsTheConfigurationNothingOfItIsRead) {
    write_file("config/tavo.ini", "rus\nMouse\n1\n");
    const QByteArray settings_before = read_file("config/tavo.ini");
    int asked = 0;
    bool form_built = false;
    window = std::make_unique<Tavo>(
        quillet::store::choose_folders(quillet::store::read_folder_facts(folder.path()), quillet::store::kThisDesktop),
        [&] {
            ++asked;
            for (const QWidget* top : QApplication::topLevelWidgets()) {
                form_built = form_built || top->findChild<QTabWidget*>(QStringLiteral("tab_page_holder")) != nullptr;
            }
            return false;
        });
    EXPECT_EQ(asked, 1);
    // Asked once the form stands, so the lock can be taken while it is built.
    EXPECT_TRUE(form_built);
    EXPECT_TRUE(window->config_refused());
    EXPECT_EQ(window->startup_failure(), 0);
    EXPECT_FALSE(QFileInfo::exists(database_file()));
    EXPECT_EQ(read_file("config/tavo.ini"), settings_before);
}

} // namespace
