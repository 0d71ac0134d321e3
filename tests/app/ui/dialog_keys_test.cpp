// Every dialog used from the keyboard alone: the focus starts in its first field, Tab walks its controls in the
// order they are laid out (the title bar's cross is for the mouse), Enter accepts where no text field takes it, and
// Esc cancels.
#include "app/ui/action.h"
#include "app/ui/arguments.h"
#include "app/ui/focus_style.h"
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "app/ui/settings.h"
#include "app/ui/shortcut.h"
#include "app/ui/text.h"
#include "tests/app/ui/widget_environment.h"

#include "ui_action.h"
#include "ui_macro.h"
#include "ui_profile.h"
#include "ui_script.h"
#include "ui_settings.h"
#include "ui_text.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The widgets Tab reaches from the first, in order, until it comes back round (a text editor keeps Tab as text).
QStringList tab_walk(QDialog& dialog) {
    // Starts from the widget that has the focus now, so the dialog must already be active. A walk
    // that comes round ends with the focus back on the first widget, which the Enter check after
    // it relies on.
    QStringList names;
    QWidget* first = QApplication::focusWidget();
    QWidget* at = first;
    // Twenty steps bound a walk that never meets its first widget again, such as a loop among
    // later controls. The list then fails the comparison instead of the test hanging.
    for (int i = 0; i < 20 && at != nullptr; ++i) {
        names << at->objectName();
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        // Checked after the key, so a widget that keeps Tab ends the walk at once with only its
        // own name: "text_copy" gives a list of one.
        if (at == first) {
            break;
        }
    }
    (void)dialog;
    return names;
}

struct Case {
    const char* what;
    // A factory and not a dialog, so each dialog is built only when its turn comes and two never
    // compete for the focus.
    std::function<std::unique_ptr<QDialog>()> make;
    const char* first;
    QStringList order;
    bool enter_accepts; // from the first field (a new name's Save waits for the name)
};

TEST(DialogKeys, FirstFieldTabOrderEnterAndEscape) {
    // Disabled buttons are left out of the expected order because Tab skips them. The new
    // profile's walk goes from "combo_type" straight to "button_cancel", while the edited one,
    // which has a name already, also stops at "button_add".
    const Case cases[] = {
        {"new profile",
         [] { return std::make_unique<Profile>(nullptr); },
         "text_profile",
         {"text_profile", "combo_type", "button_cancel"},
         false},
        {"edit profile",
         [] { return std::make_unique<Profile>(QStringLiteral("Game"), QStringLiteral("game.exe"), 1, nullptr); },
         "text_profile",
         {"text_profile", "combo_type", "text_software", "button_exe", "button_add", "button_cancel"},
         true},
        {"macro name",
         [] {
             return std::make_unique<Profile>(QStringLiteral("Create macro"), QStringLiteral("Create macro"), nullptr);
         },
         "text_profile",
         {"text_profile", "button_cancel"},
         false},
        {"question",
         [] { return std::make_unique<Action>(nullptr, QStringLiteral("Confirm action!"), QStringLiteral("?"), 1); },
         "button_save",
         {"button_save", "button_cancel"},
         true},
        {"message",
         [] { return std::make_unique<Action>(nullptr, QStringLiteral("Hint!"), QStringLiteral("."), 0); },
         "button_cancel",
         {"button_cancel"},
         false},
        {"text to paste",
         [] { return std::make_unique<Text>(nullptr, QStringLiteral("Best regards")); },
         "text_copy",
         {"text_copy"},
         false},
        {"settings",
         [] { return std::make_unique<Settings>(nullptr); },
         "combo_language",
         {"combo_language", "check_autostart", "check_notices", "spin_hold", "spin_double", "button_save",
          "button_cancel"},
         true},
        {"shortcut",
         [] { return std::make_unique<Shortcut>(nullptr, 0x50014u); },
         "edit_keys",
         // No recorder beside the test: Capture is disabled and out of the walk.
         {"edit_keys", "button_ok", "button_cancel"},
         true},
        {"argument line",
         [] {
             return std::make_unique<Arguments>(nullptr, QStringLiteral("/usr/bin/xterm"), QStringLiteral("-e top"));
         },
         "edit_args",
         {"edit_args", "button_change", "button_ok", "button_cancel"},
         true},
        {"script",
         [] { return std::make_unique<Script>(nullptr, QStringLiteral("pass\n"), nullptr); },
         "script_text",
         {"script_text"},
         false},
        {"recording",
         [] { return std::make_unique<Macro>(nullptr, 0, nullptr); },
         "button_rec",
         {"button_rec", "check_delay", "button_cancel"},
         false},
    };
    for (const Case& c : cases) {
        // Owned by the loop body, so the dialog is destroyed before the next case activates its
        // own.
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // The application reports a focus widget only for its active window, so the checks below
        // need the activation to have happened. A failed assertion here ends the whole test, not
        // just this case.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << c.what;
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.what;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.first)) << c.what;
        // The whole list is compared, so an extra stop, a missing one or a swapped pair all fail.
        EXPECT_EQ(tab_walk(*dialog), c.order) << c.what;

        // Enter goes to the first field again, where the walk ended. Accepting hides the dialog,
        // so it is shown and activated once more for the Esc check.
        if (c.enter_accepts) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(dialog->result(), 1) << c.what << ": Enter accepts";
            EXPECT_FALSE(dialog->isVisible()) << c.what;
            dialog->show();
            QApplication::setActiveWindow(dialog.get());
        }
        // Rejecting gives 0, which is also the result of a dialog nobody has answered. Starting
        // from -1 makes the 0 below proof that Esc set it.
        dialog->setResult(-1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(dialog->result(), 0) << c.what << ": Esc cancels";
        EXPECT_FALSE(dialog->isVisible()) << c.what;
    }
}

// Pixels of `area` in the focus mark's colour (the antialiased edge may blend a little).
int accent_pixels(const QImage& image, const QRect& area) {
    // The area is used directly as image pixels, so a widget's geometry fits only an image grabbed
    // at a device pixel ratio of 1.
    const QColor accent(QLatin1String(FocusStyle::kAccent));
    int found = 0;
    // The bottom and right of a QRect are its last row and column, hence the inclusive bounds. An
    // empty rectangle gives 0.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The differences of the three channels are added up: 20, 20 and 19 make 59 and count,
            // 20 in each make 60 and do not.
            if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                    std::abs(c.blue() - accent.blue()) <
                60) {
                ++found;
            }
        }
    }
    return found;
}

TEST(DialogKeys, TheFocusMarkShowsOnceTheKeyboardMovedTheFocus) {
    // The application takes ownership of the style, and it stays in force for the widgets made
    // after it.
    QApplication::setStyle(new FocusStyle);
    Action question(nullptr, QStringLiteral("Confirm action!"), QStringLiteral("?"), 1);
    question.show();
    QApplication::setActiveWindow(&question);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
    // The same rectangle is measured before and after Tab, so the rise from 0 to over 100 comes
    // from the focus arriving there.
    const QRect no = question.ui->button_cancel->geometry();
    EXPECT_EQ(accent_pixels(question.grab().toImage(), no), 0) << "no mark before the keyboard moved the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Stops here if Tab went elsewhere, since the pixel counts below would then measure the wrong
    // button.
    ASSERT_EQ(QApplication::focusWidget(), question.ui->button_cancel);
    EXPECT_GT(accent_pixels(question.grab().toImage(), no), 100) << "a frame round \"No\"";
    EXPECT_EQ(accent_pixels(question.grab().toImage(), question.ui->button_save->geometry()), 0);
}

TEST(DialogKeys, UnderTheWindowsStyleAClickLeavesNoDottedFrame) {
    // The later call decides which style the application uses, so FocusStyle has to come second.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setStyle(new FocusStyle);
    Action question(nullptr, QStringLiteral("Confirm action!"), QStringLiteral("?"), 1);
    question.show();
    QApplication::setActiveWindow(&question);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
    // Puts the focus on the other button first, so that the picture taken next shows button_cancel
    // without it.
    question.ui->button_save->setFocus(Qt::MouseFocusReason);
    const QRect no = question.ui->button_cancel->geometry();
    const QImage unfocused = question.grab(no).toImage();
    question.ui->button_cancel->setFocus(Qt::MouseFocusReason);
    // Compares whole pictures instead of counting the accent colour, so a dotted frame of any
    // colour would show up as a difference.
    EXPECT_EQ(question.grab(no).toImage(), unfocused) << "the focus a click gives shows no frame";
    // The focus has to go back before the key is pressed: Tab then carries it from button_save
    // onto button_cancel, the area being measured.
    question.ui->button_save->setFocus(Qt::TabFocusReason);
    QTest::keyClick(question.ui->button_save, Qt::Key_Tab);
    EXPECT_GT(accent_pixels(question.grab().toImage(), no), 100) << "the keyboard's focus shows the program's mark";
}

TEST(DialogKeys, CtrlEnterAcceptsWhereEnterStartsANewLine) {
    Text text(nullptr, QStringLiteral("Best regards"));
    text.show();
    QApplication::setActiveWindow(&text);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&text));
    QTest::keyClick(text.ui->text_copy, Qt::Key_Return);
    EXPECT_TRUE(text.isVisible()) << "Enter is a new line of the text";
    QTest::keyClick(text.ui->text_copy, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(text.result(), 1);
    // The text cursor starts at the very beginning, so the line break lands before "Best regards".
    EXPECT_EQ(text.text, QStringLiteral("\nBest regards")) << "the new line kept, at the cursor";

    // The script's Ok waits for a passing test: until then Ctrl+Enter does nothing.
    Script script(nullptr, QStringLiteral("pass\n"), nullptr);
    script.show();
    QApplication::setActiveWindow(&script);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&script));
    QTest::keyClick(script.ui->script_text, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(script.isVisible());
}

} // namespace
