#pragma once
// The application in front on KDE Plasma (KWin 5.27 and 6), as quillet's KWin script tells it: the script is loaded
// into KWin over D-Bus (org.kde.KWin /Scripting) when this source starts and unloaded when it ends; it calls this
// source's object on the session bus at each change of the active window. Only calls from KWin are believed.

#include "platform/wayland/announced_foreground.h"
#include "platform/wayland/session_bus.h"
#include "platform/wayland/watch_thread.h"

#include <string>

namespace quillet::platform::wayland {

class KWinSource final : public AnnouncedForeground {
public:
    // Loads `script` (the shipped quillet-foreground.js) into KWin. Null, with a line saying why, without a
    // session bus, without KWin on it, or when KWin will not run the script.
    static std::unique_ptr<KWinSource> start(const std::string& script);
    ~KWinSource() override;

private:
    explicit KWinSource(SessionBus bus);
    static int on_changed(sd_bus_message* message, void* self, sd_bus_error* error);
    // Loads and runs the script, which calls `destination` (our unique bus name) back.
    bool load(const std::string& script, const std::string& destination);
    void unload();

    SessionBus bus_;
    std::string kwin_owner_;
    std::string plugin_name_;
    std::string loaded_file_; // the script as KWin reads it, with our bus name before it
    sd_bus_slot* object_ = nullptr;
    WatchThread watch_;
};

} // namespace quillet::platform::wayland
