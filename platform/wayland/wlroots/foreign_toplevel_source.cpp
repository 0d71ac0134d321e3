#include "platform/wayland/wlroots/foreign_toplevel_source.h"

#include "common/library_log.h"
#include "common/utf_text.h"
#include "platform/wayland/wlroots/compositor_ipc.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <optional>
#include <poll.h>
#include <string>
#include <wayland-client.h>

namespace quillet::platform::wayland {
namespace {

constexpr uint32_t kManagerVersion = 3;

struct Toplevel {
    ForeignToplevelSource::Connection* connection = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string app_id;
    bool activated = false;
    // What the events since the last done say; done makes it so.
    std::string pending_app_id;
    bool pending_activated = false;
};

} // namespace

struct ForeignToplevelSource::Connection {
    PidLookup lookup = PidLookup::none;
    bool bind_manager = true; // false for a look at what the compositor offers
    bool offered = false;
    std::unique_ptr<SwayIpc> sway;
    std::string hyprland_socket;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    std::list<Toplevel> toplevels; // stable addresses: each handle's listener holds its own
    const Toplevel* announced = nullptr;
    std::string announced_app_id;

    ~Connection() {
        for (Toplevel& toplevel : toplevels) {
            zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
        }
        if (manager != nullptr) {
            zwlr_foreign_toplevel_manager_v1_destroy(manager);
        }
        if (registry != nullptr) {
            wl_registry_destroy(registry);
        }
        if (display != nullptr) {
            wl_display_disconnect(display);
        }
    }

    // The focused window's process where an IPC names it and agrees on the app_id; 0 elsewhere.
    pid_t process_of(const std::string& app_id) {
        std::optional<FocusedWindow> focused;
        if (lookup == PidLookup::sway) {
            focused = sway->focused_window();
        } else if (lookup == PidLookup::hyprland && !hyprland_socket.empty()) {
            focused = hyprland_focused_window(hyprland_socket);
        }
        if (!focused) {
            return 0;
        }
        if (focused->app_id != app_id) {
            log_line(LogLevel::debug, "wlroots foreground: the IPC's focused window (%s) is not the activated one (%s)",
                     focused->app_id.c_str(), app_id.c_str());
            return 0;
        }
        return focused->pid;
    }
};

namespace {

using Connection = ForeignToplevelSource::Connection;

void on_title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}

void on_app_id(void* data, zwlr_foreign_toplevel_handle_v1*, const char* app_id) {
    static_cast<Toplevel*>(data)->pending_app_id = app_id != nullptr ? app_id : "";
}

void on_output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void on_state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    auto* toplevel = static_cast<Toplevel*>(data);
    toplevel->pending_activated = false;
    const auto* state = static_cast<const uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
        if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) {
            toplevel->pending_activated = true;
        }
    }
}

void on_done(void* data, zwlr_foreign_toplevel_handle_v1*) {
    auto* toplevel = static_cast<Toplevel*>(data);
    toplevel->app_id = toplevel->pending_app_id;
    toplevel->activated = toplevel->pending_activated;
}

// The handle is dropped at once; the toplevel that was in front is then no longer activated.
void on_closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* toplevel = static_cast<Toplevel*>(data);
    Connection* connection = toplevel->connection;
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    if (connection->announced == toplevel) {
        connection->announced = nullptr;
    }
    connection->toplevels.remove_if([toplevel](const Toplevel& t) { return &t == toplevel; });
}

void on_parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    on_title, on_app_id, on_output, on_output, on_state, on_done, on_closed, on_parent,
};

void on_toplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
    auto* connection = static_cast<Connection*>(data);
    connection->toplevels.emplace_back();
    Toplevel& toplevel = connection->toplevels.back();
    toplevel.connection = connection;
    toplevel.handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, &toplevel);
}

void on_finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* connection = static_cast<Connection*>(data);
    log_line(LogLevel::warning, "wlroots foreground: the compositor ended its foreign toplevel list");
    zwlr_foreign_toplevel_manager_v1_destroy(connection->manager);
    connection->manager = nullptr;
}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {on_toplevel, on_finished};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* connection = static_cast<Connection*>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0) {
        return;
    }
    connection->offered = true;
    if (connection->bind_manager && connection->manager == nullptr) {
        connection->manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, kManagerVersion)));
    }
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {on_global, on_global_remove};

} // namespace

std::unique_ptr<ForeignToplevelSource> ForeignToplevelSource::start(PidLookup lookup) {
    auto connection = std::make_unique<Connection>();
    connection->lookup = lookup;
    if (lookup == PidLookup::sway) {
        connection->sway = std::make_unique<SwayIpc>(SwayIpc::socket_path());
    } else if (lookup == PidLookup::hyprland) {
        connection->hyprland_socket = hyprland_socket_path();
        if (connection->hyprland_socket.empty()) {
            log_line(LogLevel::warning,
                     "wlroots foreground: Hyprland's IPC socket is not there; only app_ids are known");
        }
    }
    connection->display = wl_display_connect(nullptr);
    if (connection->display == nullptr) {
        log_line(LogLevel::warning, "wlroots foreground: cannot connect to the compositor: %s", std::strerror(errno));
        return nullptr;
    }
    connection->registry = wl_display_get_registry(connection->display);
    wl_registry_add_listener(connection->registry, &kRegistryListener, connection.get());
    if (wl_display_roundtrip(connection->display) < 0 || connection->manager == nullptr) {
        log_line(LogLevel::warning, "wlroots foreground: the compositor offers no %s",
                 zwlr_foreign_toplevel_manager_v1_interface.name);
        return nullptr;
    }
    zwlr_foreign_toplevel_manager_v1_add_listener(connection->manager, &kManagerListener, connection.get());
    // The toplevels there now, and then their properties.
    if (wl_display_roundtrip(connection->display) < 0 || wl_display_roundtrip(connection->display) < 0) {
        log_line(LogLevel::warning, "wlroots foreground: the compositor went away: %s", std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<ForeignToplevelSource> source(new ForeignToplevelSource(std::move(connection)));
    source->settle();
    ForeignToplevelSource* self = source.get();
    if (!source->watch_.start([self](int stop_fd) { self->run(stop_fd); })) {
        return nullptr;
    }
    return source;
}

ForeignToplevelSource::ForeignToplevelSource(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

ForeignToplevelSource::~ForeignToplevelSource() { watch_.stop(); }

void ForeignToplevelSource::settle() {
    Connection& c = *connection_;
    const Toplevel* active = nullptr;
    for (const Toplevel& toplevel : c.toplevels) {
        if (toplevel.activated) {
            active = &toplevel;
        }
    }
    if (active == c.announced && (active == nullptr || active->app_id == c.announced_app_id)) {
        return;
    }
    c.announced = active;
    c.announced_app_id = active != nullptr ? active->app_id : std::string();
    if (active == nullptr) {
        announce(0, {});
        return;
    }
    announce(c.process_of(active->app_id), utf16_from_utf8(active->app_id));
}

void ForeignToplevelSource::run(int stop_fd) {
    wl_display* display = connection_->display;
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0) {
            break;
        }
        settle();
        if (wl_display_prepare_read(display) != 0) {
            continue; // more events came in meanwhile
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            break;
        }
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {stop_fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            log_line(LogLevel::error, "wlroots foreground: poll failed: %s", std::strerror(errno));
            return;
        }
        if (fds[1].revents != 0) {
            wl_display_cancel_read(display);
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            if (wl_display_read_events(display) < 0) {
                break;
            }
        } else {
            wl_display_cancel_read(display);
            if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) {
                break;
            }
        }
    }
    log_line(LogLevel::warning, "wlroots foreground: the compositor connection ended (%s): the current profile applies",
             std::strerror(wl_display_get_error(display)));
    announce(0, {});
}

bool compositor_offers_foreign_toplevels() {
    Connection probe;
    probe.bind_manager = false;
    probe.display = wl_display_connect(nullptr);
    if (probe.display == nullptr) {
        return false;
    }
    probe.registry = wl_display_get_registry(probe.display);
    wl_registry_add_listener(probe.registry, &kRegistryListener, &probe);
    return wl_display_roundtrip(probe.display) >= 0 && probe.offered;
}

} // namespace quillet::platform::wayland
