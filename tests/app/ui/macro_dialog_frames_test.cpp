// The recording, script, settings, shortcut and program dialogs move only when their title label is dragged with the
// left button.
#include "app/ui/arguments.h"
#include "app/ui/macro.h"
#include "app/ui/script.h"
#include "app/ui/settings.h"
#include "app/ui/shortcut.h"
#include "widget_environment.h"

#include <QMouseEvent>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

struct DragCase {
    const char* dialog;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* handle;
    Qt::MouseButton button;
    bool moves;
};

TEST(MacroDialogFrames, DragOnlyByTheTitleWithTheLeftButton) {
    const auto macro = [] { return std::make_unique<Macro>(nullptr, 0, nullptr); };
    const auto script = [] { return std::make_unique<Script>(nullptr, QString(), nullptr); };
    const auto settings = [] { return std::make_unique<Settings>(nullptr); };
    const auto shortcut = [] { return std::make_unique<Shortcut>(nullptr, 0); };
    const auto arguments = [] { return std::make_unique<Arguments>(nullptr, QString(), QString()); };
    const DragCase cases[] = {
        {"Macro", macro, "label_title", Qt::LeftButton, true},
        {"Macro", macro, "label_title", Qt::RightButton, false},
        {"Macro", macro, "label_info", Qt::LeftButton, false},
        {"Script", script, "label_title", Qt::LeftButton, true},
        {"Script", script, "label_preset", Qt::LeftButton, false},
        {"Settings", settings, "label_title", Qt::LeftButton, true},
        {"Settings", settings, "label_id1", Qt::LeftButton, false},
        {"Shortcut", shortcut, "label_title", Qt::LeftButton, true},
        {"Shortcut", shortcut, "label_info", Qt::LeftButton, false},
        {"Arguments", arguments, "label_title", Qt::LeftButton, true},
        {"Arguments", arguments, "label_args", Qt::LeftButton, false},
    };
    for (const DragCase& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->move(100, 100);
        dialog->show();
        QApplication::processEvents();
        const QPoint start = dialog->geometry().topLeft();
        auto* handle = dialog->findChild<QWidget*>(QLatin1String(c.handle));
        ASSERT_NE(handle, nullptr) << c.dialog << " " << c.handle;
        const QPoint grab = handle->mapToGlobal(QPoint(20, 10));
        send_mouse(handle, QEvent::MouseButtonPress, c.button, c.button, grab);
        send_mouse(handle, QEvent::MouseMove, Qt::NoButton, c.button, grab + QPoint(37, 21));
        EXPECT_EQ(dialog->geometry().topLeft(), c.moves ? start + QPoint(37, 21) : start)
            << c.dialog << " " << c.handle << " button " << c.button;
    }
}

TEST(MacroDialogFrames, HaveTheirFormsSizeAndTitle) {
    struct Case {
        std::function<std::unique_ptr<QDialog>()> make;
        QSize size;
        const char* title;
    };
    const Case cases[] = {
        {[] { return std::make_unique<Macro>(nullptr, 0, nullptr); }, {543, 199}, "Record macro"},
        {[] { return std::make_unique<Script>(nullptr, QString(), nullptr); }, {640, 408}, "Python script"},
        {[] { return std::make_unique<Settings>(nullptr); }, {543, 410}, "Settings"},
        {[] { return std::make_unique<Shortcut>(nullptr, 0); }, {543, 280}, "Keyboard shortcut"},
        {[] { return std::make_unique<Arguments>(nullptr, QString(), QString()); }, {543, 316}, "Run application"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(dialog->size(), c.size) << c.title;
        EXPECT_EQ(dialog->windowTitle().toStdString(), c.title);
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint) << c.title;
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground)) << c.title;
    }
}

} // namespace
