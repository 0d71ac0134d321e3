#include "platform/wayland/session_bus.h"

#include "common/library_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>

namespace quillet::platform::wayland {

SessionBus open_session_bus(LogLevel level) {
    sd_bus* bus = nullptr;
    const int r = sd_bus_open_user(&bus);
    if (r < 0) {
        log_line(level, "cannot connect to the session bus: %s", std::strerror(-r));
        return nullptr;
    }
    return SessionBus(bus);
}

std::string name_owner(sd_bus* bus, const char* name) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::string owner;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                           &error, &reply, "s", name) >= 0) {
        const char* unique = nullptr;
        if (sd_bus_message_read(reply, "s", &unique) >= 0 && unique != nullptr) {
            owner = unique;
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return owner;
}

void serve_bus(sd_bus* bus, int stop_fd, const char* who) {
    for (;;) {
        int r;
        while ((r = sd_bus_process(bus, nullptr)) > 0) {
        }
        if (r < 0) {
            log_line(LogLevel::warning, "%s: the session bus connection failed: %s", who, std::strerror(-r));
            return;
        }
        uint64_t timeout_us = 0;
        int timeout_ms = -1;
        if (sd_bus_get_timeout(bus, &timeout_us) > 0 && timeout_us != UINT64_MAX) {
            struct timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const uint64_t now_us = static_cast<uint64_t>(now.tv_sec) * 1000000u + now.tv_nsec / 1000;
            timeout_ms = timeout_us > now_us ? static_cast<int>((timeout_us - now_us + 999) / 1000) : 0;
        }
        struct pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0},
                                {stop_fd, POLLIN, 0}};
        if (poll(fds, 2, timeout_ms) < 0 && errno != EINTR) {
            log_line(LogLevel::error, "%s: poll on the session bus failed: %s", who, std::strerror(errno));
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
    }
}

} // namespace quillet::platform::wayland
