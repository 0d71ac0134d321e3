#include "platform/wayland/foreground_sources.h"

#include "common/library_log.h"
#include "platform/wayland/gnome/gnome_shell_source.h"
#include "platform/wayland/kwin/kwin_source.h"
#include "platform/wayland/session_bus.h"
#include "platform/wayland/wlroots/foreign_toplevel_source.h"

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace quillet::platform::wayland {
namespace {

bool is_set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

class FirstUseForeground final : public ForegroundSource {
public:
    WindowId foreground_window() override {
        ForegroundSource* source = started();
        return source != nullptr ? source->foreground_window() : kNoWindow;
    }
    ForegroundApplication application_of(WindowId window) override {
        ForegroundSource* source = started();
        return source != nullptr ? source->application_of(window) : ForegroundApplication{};
    }
    // Without a source nothing ever changes, so there is nothing to look for either.
    bool watch_foreground(WakeSignal* wake) override {
        ForegroundSource* source = started();
        return source == nullptr || source->watch_foreground(wake);
    }

private:
    ForegroundSource* started() {
        std::call_once(start_, [this] { source_ = start_session_foreground().source; });
        return source_.get();
    }

    std::once_flag start_;
    std::unique_ptr<ForegroundSource> source_;
};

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

std::string folder_of_this_code() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&folder_of_this_code), &info) == 0 || info.dli_fname == nullptr) {
        log_line(LogLevel::warning, "cannot tell which file holds the foreground code: %s", dlerror());
        return ".";
    }
    const std::string file = info.dli_fname;
    const std::size_t cut = file.find_last_of('/');
    return cut == std::string::npos ? "." : file.substr(0, cut);
}

SessionForeground start_session_foreground() {
    SessionForeground session;
    session.choice = choose_foreground_source(gather_foreground_facts());
    log_line(session.choice.level, "%s", session.choice.reason.c_str());
    session.source = start_foreground_source(session.choice, folder_of_this_code());
    if (!session.source && session.choice.kind != ForegroundKind::x11_active_window &&
        session.choice.kind != ForegroundKind::none) {
        log_line(LogLevel::warning, "the foreground source did not start: the current profile applies everywhere");
    }
    return session;
}

std::unique_ptr<ForegroundSource> session_foreground_on_first_use() { return std::make_unique<FirstUseForeground>(); }

} // namespace quillet::platform::wayland
