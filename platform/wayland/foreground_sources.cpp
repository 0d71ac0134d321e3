#include "platform/wayland/foreground_sources.h"

#include "common/library_log.h"
#include "platform/posix/code_folder.h"
#include "platform/wayland/gnome/gnome_shell_source.h"
#include "platform/wayland/kwin/kwin_source.h"
#include "platform/wayland/session_bus.h"
#include "platform/wayland/wlroots/foreign_toplevel_source.h"

#include <cstdlib>

namespace quillet::platform::wayland {
namespace {

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

ForegroundFacts gather_foreground_facts() {
    ForegroundFacts facts;
    if (const char* desktop = std::getenv("XDG_CURRENT_DESKTOP")) {
        facts.current_desktop = desktop;
    }
    facts.wayland = is_set("WAYLAND_DISPLAY");
    facts.x_display = is_set("DISPLAY");
    if (!facts.wayland) {
        return facts;
    }
    facts.sway_ipc = is_set("SWAYSOCK");
    facts.hyprland_ipc = is_set("HYPRLAND_INSTANCE_SIGNATURE");
    facts.foreign_toplevels = compositor_offers_foreign_toplevels();
    // A wlroots session may well have no session bus: that is no fault.
    if (SessionBus bus = open_session_bus(LogLevel::info)) {
        facts.gnome_shell_on_bus = !name_owner(bus.get(), "org.gnome.Shell").empty();
        facts.gnome_extension_on = facts.gnome_shell_on_bus && gnome_extension_answers(bus.get());
        facts.kwin_on_bus = !name_owner(bus.get(), "org.kde.KWin").empty();
    }
    return facts;
}

std::unique_ptr<ForegroundSource> start_foreground_source(const ForegroundChoice& choice,
                                                          const std::string& program_folder) {
    switch (choice.kind) {
    case ForegroundKind::gnome_shell:
        return GnomeShellSource::start();
    case ForegroundKind::kwin:
        return KWinSource::start(program_folder + "/kwin/quillet-foreground.js");
    case ForegroundKind::wlroots:
        return ForeignToplevelSource::start(choice.pid_lookup);
    case ForegroundKind::x11_active_window:
    case ForegroundKind::none:
        break;
    }
    return nullptr;
}

SessionForeground start_session_foreground() {
    SessionForeground session;
    session.choice = choose_foreground_source(gather_foreground_facts());
    log_line(session.choice.level, "%s", session.choice.reason.c_str());
    session.source = start_foreground_source(session.choice, posix::folder_of_this_code());
    if (!session.source && session.choice.kind != ForegroundKind::x11_active_window &&
        session.choice.kind != ForegroundKind::none) {
        log_line(LogLevel::warning, "the foreground source did not start: the current profile applies everywhere");
    }
    return session;
}

} // namespace quillet::platform::wayland
