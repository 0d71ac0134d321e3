#pragma once
// The session bus as the GNOME and KDE foreground sources use it, through sd-bus: one private connection a source,
// driven on the source's own watch thread.

#include "common/library_log.h"

#include <memory>
#include <string>
#include <systemd/sd-bus.h>

namespace quillet::platform::wayland {

// The D-Bus names quillet's own desktop scripts speak to it with.
constexpr const char* kForegroundObjectPath = "/example/velkor/quillet/Foreground";
constexpr const char* kForegroundInterface = "example.velkor.quillet.Foreground";

struct BusCloser {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using SessionBus = std::unique_ptr<sd_bus, BusCloser>;

struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusMessage = std::unique_ptr<sd_bus_message, MessageUnref>;

// A new connection to this user's session bus; null, with a line of `level` saying why, when there is none.
SessionBus open_session_bus(LogLevel level = LogLevel::warning);

// The unique name owning `name` now; empty when nobody owns it.
std::string name_owner(sd_bus* bus, const char* name);

// Serves the connection's messages until `stop_fd` is readable or the connection fails (said in a line). Sleeps in
// poll() between messages, with no timeout but the one sd-bus asks for a call awaiting its answer.
void serve_bus(sd_bus* bus, int stop_fd, const char* who);

} // namespace quillet::platform::wayland
