// Which source names the application in front, from what the session says of itself and what answers in it.

#include "platform/wayland/foreground_choice.h"

#include <gtest/gtest.h>

namespace quillet::platform::wayland {
namespace {

ForegroundFacts facts(const char* desktop, bool wayland, bool x_display) {
    ForegroundFacts f;
    f.current_desktop = desktop;
    f.wayland = wayland;
    f.x_display = x_display;
    return f;
}

TEST(ForegroundChoice, FollowsTheSessionAndWhatAnswers) {
    ForegroundFacts gnome_on = facts("GNOME", true, true);
    gnome_on.gnome_shell_on_bus = gnome_on.gnome_extension_on = true;
    ForegroundFacts gnome_off = facts("ubuntu:GNOME", true, false);
    gnome_off.gnome_shell_on_bus = true;
    ForegroundFacts kde = facts("KDE", true, true);
    kde.kwin_on_bus = true;
    ForegroundFacts sway = facts("sway", true, false);
    sway.foreign_toplevels = sway.sway_ipc = true;
    ForegroundFacts hyprland = facts("Hyprland", true, false);
    hyprland.foreign_toplevels = hyprland.hyprland_ipc = true;
    ForegroundFacts labwc = facts("wlroots", true, false);
    labwc.foreign_toplevels = true;
    ForegroundFacts unnamed_kwin = facts("", true, false);
    unnamed_kwin.kwin_on_bus = true;
    ForegroundFacts unnamed_shell = facts("", true, false);
    unnamed_shell.gnome_shell_on_bus = true;
    // A desktop that says GNOME is served by the extension even where a foreign toplevel list is offered too.
    ForegroundFacts gnome_with_toplevels = gnome_on;
    gnome_with_toplevels.foreign_toplevels = true;
    ForegroundFacts x11_kde = facts("KDE", false, true);
    x11_kde.kwin_on_bus = true;

    const struct {
        const char* name;
        ForegroundFacts facts;
        ForegroundKind kind;
        PidLookup lookup;
        LogLevel level;
        const char* says;
    } cases[] = {
        {"X11 session", facts("", false, true), ForegroundKind::x11_active_window, PidLookup::none, LogLevel::info,
         "X server"},
        {"KDE on X11", x11_kde, ForegroundKind::x11_active_window, PidLookup::none, LogLevel::info, "active window"},
        {"no session", facts("", false, false), ForegroundKind::none, PidLookup::none, LogLevel::warning,
         "current profile applies"},
        {"GNOME with the extension", gnome_on, ForegroundKind::gnome_shell, PidLookup::none, LogLevel::info,
         "extension"},
        {"GNOME without it", gnome_off, ForegroundKind::gnome_shell, PidLookup::none, LogLevel::warning,
         "gnome-extensions enable quillet-foreground@velkor.example"},
        {"GNOME beside toplevels", gnome_with_toplevels, ForegroundKind::gnome_shell, PidLookup::none, LogLevel::info,
         "GNOME Shell"},
        {"KDE", kde, ForegroundKind::kwin, PidLookup::none, LogLevel::info, "KWin"},
        {"kde in lower case", facts("kde", true, false), ForegroundKind::kwin, PidLookup::none, LogLevel::info, "KWin"},
        {"Sway", sway, ForegroundKind::wlroots, PidLookup::sway, LogLevel::info, "Sway's IPC"},
        {"Hyprland", hyprland, ForegroundKind::wlroots, PidLookup::hyprland, LogLevel::info, "Hyprland's IPC"},
        {"labwc, app_ids only", labwc, ForegroundKind::wlroots, PidLookup::none, LogLevel::warning, "app_id"},
        {"KWin that names no desktop", unnamed_kwin, ForegroundKind::kwin, PidLookup::none, LogLevel::info, "KWin"},
        {"a Shell that names no desktop", unnamed_shell, ForegroundKind::gnome_shell, PidLookup::none,
         LogLevel::warning, "does not answer"},
        {"Sway's socket without the list",
         [] {
             ForegroundFacts f = facts("sway", true, true);
             f.sway_ipc = true;
             return f;
         }(),
         ForegroundKind::none, PidLookup::none, LogLevel::warning, "(sway)"},
        {"an unknown desktop", facts("", true, true), ForegroundKind::none, PidLookup::none, LogLevel::warning,
         "(unnamed)"},
        {"a desktop named like GNOME", facts("GNOME-Flashback-Foo", true, false), ForegroundKind::none, PidLookup::none,
         LogLevel::warning, "GNOME-Flashback-Foo"},
    };
    for (const auto& c : cases) {
        const ForegroundChoice choice = choose_foreground_source(c.facts);
        EXPECT_EQ(choice.kind, c.kind) << c.name;
        EXPECT_EQ(choice.pid_lookup, c.lookup) << c.name;
        EXPECT_EQ(choice.level, c.level) << c.name;
        EXPECT_NE(choice.reason.find(c.says), std::string::npos) << c.name << ": " << choice.reason;
    }
}

} // namespace
} // namespace quillet::platform::wayland
