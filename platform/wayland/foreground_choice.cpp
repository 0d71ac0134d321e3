#include "platform/wayland/foreground_choice.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace quillet::platform::wayland {
namespace {

constexpr const char* kCurrentProfileApplies = ": the current profile applies to every application";

// Whether the colon-separated desktop list names `desktop`, ignoring case ("ubuntu:GNOME" names GNOME).
bool names_desktop(const std::string& list, const std::string& desktop) {
    std::istringstream entries(list);
    std::string entry;
    while (std::getline(entries, entry, ':')) {
        if (entry.size() == desktop.size() &&
            std::equal(entry.begin(), entry.end(), desktop.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            return true;
        }
    }
    return false;
}

ForegroundChoice gnome(const ForegroundFacts& facts) {
    if (facts.gnome_extension_on) {
        return {ForegroundKind::gnome_shell, PidLookup::none, LogLevel::info,
                "the application in front comes from GNOME Shell through quillet's extension"};
    }
    // The extension may be switched on later: the source hears it from then on.
    return {ForegroundKind::gnome_shell, PidLookup::none, LogLevel::warning,
            "quillet's GNOME Shell extension does not answer, so until it is switched on (gnome-extensions enable "
            "quillet-foreground@velkor.example; a newly installed one needs a log-out first) the current profile "
            "applies to every application"};
}

ForegroundChoice wlroots(const ForegroundFacts& facts) {
    if (facts.sway_ipc) {
        return {ForegroundKind::wlroots, PidLookup::sway, LogLevel::info,
                "the application in front comes from the compositor's foreign toplevel list, its process from "
                "Sway's IPC"};
    }
    if (facts.hyprland_ipc) {
        return {ForegroundKind::wlroots, PidLookup::hyprland, LogLevel::info,
                "the application in front comes from the compositor's foreign toplevel list, its process from "
                "Hyprland's IPC"};
    }
    return {ForegroundKind::wlroots, PidLookup::none, LogLevel::warning,
            "the application in front comes from the compositor's foreign toplevel list, which names no process: "
            "profiles match the app_id with their executable's name"};
}

} // namespace

ForegroundChoice choose_foreground_source(const ForegroundFacts& facts) {
    if (!facts.wayland) {
        if (facts.x_display) {
            return {ForegroundKind::x11_active_window, PidLookup::none, LogLevel::info,
                    "the application in front comes from the X server's active window"};
        }
        return {ForegroundKind::none, PidLookup::none, LogLevel::warning,
                std::string("no desktop session names the application in front (neither WAYLAND_DISPLAY nor "
                            "DISPLAY is set)") +
                    kCurrentProfileApplies};
    }
    // What the session says of itself comes first; what answers decides where it says nothing known.
    if (names_desktop(facts.current_desktop, "GNOME")) {
        return gnome(facts);
    }
    if (names_desktop(facts.current_desktop, "KDE")) {
        return {ForegroundKind::kwin, PidLookup::none, LogLevel::info,
                "the application in front comes from KWin through a script of quillet's"};
    }
    if (facts.foreign_toplevels) {
        return wlroots(facts);
    }
    if (facts.gnome_shell_on_bus) {
        return gnome(facts);
    }
    if (facts.kwin_on_bus) {
        return {ForegroundKind::kwin, PidLookup::none, LogLevel::info,
                "the application in front comes from KWin through a script of quillet's"};
    }
    const std::string desktop = facts.current_desktop.empty() ? "unnamed" : facts.current_desktop;
    return {ForegroundKind::none, PidLookup::none, LogLevel::warning,
            "this Wayland desktop (" + desktop +
                ") names no application in front: it is neither GNOME nor KDE and offers no foreign toplevel list" +
                kCurrentProfileApplies};
}

} // namespace quillet::platform::wayland
