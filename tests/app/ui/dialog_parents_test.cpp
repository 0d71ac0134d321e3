// Every dialog opened over a window has that window as its transient parent: the compositor of a Wayland session,
// where a program cannot place its windows, puts the dialog over its window only so.

#include "app/ui/action.h"
#include "app/ui/macro.h"
#include "app/ui/profile.h"
#include "app/ui/script.h"
#include "app/ui/settings.h"
#include "app/ui/text.h"
#include "tests/app/ui/widget_environment.h"

#include <QDialog>
#include <QWindow>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A callback for Script to hold, answering 0 whatever it is given. The test only shows and hides
// the dialog and starts no script itself.
int no_check(const char*) { return 0; }

TEST(DialogParents, EachDialogIsTransientForTheWindowItOpensOver) {
    QDialog window;
    window.resize(800, 600);
    // A widget has no native window until it is shown, and the comparison below needs the handle
    // of this one.
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    // The factories capture the window by reference, which holds because it outlives the loop that
    // calls them.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    } dialogs[] = {
        {"message", [&] { return std::make_unique<Action>(&window, QStringLiteral("Hint!"), QStringLiteral("x"), 0); }},
        {"question",
         [&] { return std::make_unique<Action>(&window, QStringLiteral("Delete"), QStringLiteral("x"), 1); }},
        {"text", [&] { return std::make_unique<Text>(&window, QStringLiteral("text")); }},
        {"new profile", [&] { return std::make_unique<Profile>(&window); }},
        {"profile",
         [&] { return std::make_unique<Profile>(QStringLiteral("p"), QStringLiteral("a.exe"), 1, &window); }},
        {"new macro",
         [&] { return std::make_unique<Profile>(QStringLiteral("Create macro"), QStringLiteral("Name"), &window); }},
        {"settings", [&] { return std::make_unique<Settings>(&window); }},
        {"script", [&] { return std::make_unique<Script>(&window, QStringLiteral("print(1)"), &no_check); }},
        {"recording", [&] { return std::make_unique<Macro>(nullptr, 0, &window, QString()); }},
    };
    for (const auto& d : dialogs) {
        // Destroyed at the end of each round, before its parent window. A child that is deleted
        // first takes itself off its parent's list, so it is not deleted twice.
        const std::unique_ptr<QDialog> dialog = d.make();
        dialog->show();
        // Showing the dialog creates its handle. Without this check the next line would read
        // through a null pointer.
        ASSERT_NE(dialog->windowHandle(), nullptr) << d.name;
        EXPECT_EQ(dialog->windowHandle()->transientParent(), window.windowHandle()) << d.name;
        dialog->hide();
    }
}

} // namespace
