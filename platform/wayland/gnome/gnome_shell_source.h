#pragma once
// The application in front on GNOME Shell (Mutter), as quillet's Shell extension tells it: the extension follows
// the display's focus window inside the Shell and says its process id and app_id on the session bus, in a signal
// from the Shell's own connection; this source believes that signal only from the owner of org.gnome.Shell.

#include "platform/wayland/announced_foreground.h"
#include "platform/wayland/session_bus.h"
#include "platform/wayland/watch_thread.h"

#include <string>

namespace quillet::platform::wayland {

// quillet's extension, as `gnome-extensions enable` names it.
constexpr const char* kGnomeExtensionUuid = "quillet-foreground@velkor.example";

class GnomeShellSource final : public AnnouncedForeground {
public:
    // Null, with a line saying why, without a session bus. Without the extension (not yet switched on) it names no
    // window until the extension starts and says which one is in front.
    static std::unique_ptr<GnomeShellSource> start();
    ~GnomeShellSource() override;

private:
    explicit GnomeShellSource(SessionBus bus);
    static int on_changed(sd_bus_message* message, void* self, sd_bus_error* error);
    static int on_owner_changed(sd_bus_message* message, void* self, sd_bus_error* error);
    static int on_current(sd_bus_message* message, void* self, sd_bus_error* error);
    // Asks the extension which window is in front; the answer comes to on_current.
    void ask_current();
    void take(sd_bus_message* message);

    SessionBus bus_;
    std::string shell_owner_; // touched on the watch thread only, once it runs
    WatchThread watch_;
};

// Whether quillet's extension answers on this session bus now.
bool gnome_extension_answers(sd_bus* bus);

} // namespace quillet::platform::wayland
