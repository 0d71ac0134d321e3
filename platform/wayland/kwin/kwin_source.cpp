#include "platform/wayland/kwin/kwin_source.h"

#include "common/library_log.h"
#include "common/utf_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quillet::platform::wayland {
namespace {

constexpr const char* kKWinName = "org.kde.KWin";

// The folder KWin may read a file of ours from: this user's runtime folder, else the temporary one.
std::string private_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' ? runtime : "/tmp";
}

// Calls a KWin method on `path` that answers one value of `type`; false, with the error's name in `why`.
bool call_kwin(sd_bus* bus, const char* path, const char* interface, const char* member, std::string* why,
               sd_bus_message** reply, const char* types, const char* a = nullptr, const char* b = nullptr) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r;
    if (b != nullptr) {
        r = sd_bus_call_method(bus, kKWinName, path, interface, member, &error, reply, types, a, b);
    } else if (a != nullptr) {
        r = sd_bus_call_method(bus, kKWinName, path, interface, member, &error, reply, types, a);
    } else {
        r = sd_bus_call_method(bus, kKWinName, path, interface, member, &error, reply, types);
    }
    if (r < 0 && why != nullptr) {
        *why = error.name != nullptr ? error.name : std::strerror(-r);
    }
    sd_bus_error_free(&error);
    return r >= 0;
}

} // namespace

std::unique_ptr<KWinSource> KWinSource::start(const std::string& script) {
    SessionBus bus = open_session_bus();
    if (!bus) {
        return nullptr;
    }
    std::unique_ptr<KWinSource> source(new KWinSource(std::move(bus)));
    sd_bus* b = source->bus_.get();
    source->kwin_owner_ = name_owner(b, kKWinName);
    if (source->kwin_owner_.empty()) {
        log_line(LogLevel::warning, "KWin foreground: KWin is not on the session bus");
        return nullptr;
    }
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Changed", "ss", "", &KWinSource::on_changed, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    const char* unique = nullptr;
    int r = sd_bus_get_unique_name(b, &unique);
    if (r >= 0) {
        r = sd_bus_add_object_vtable(b, &source->object_, kForegroundObjectPath, kForegroundInterface, vtable,
                                     source.get());
    }
    if (r < 0) {
        log_line(LogLevel::warning, "KWin foreground: cannot offer %s on the session bus: %s", kForegroundObjectPath,
                 std::strerror(-r));
        return nullptr;
    }
    KWinSource* self = source.get();
    // The thread first: the script calls back as soon as it runs, and KWin waits for no answer.
    if (!source->watch_.start([self](int stop_fd) { serve_bus(self->bus_.get(), stop_fd, "KWin foreground"); })) {
        return nullptr;
    }
    if (!source->load(script, unique)) {
        return nullptr;
    }
    return source;
}

KWinSource::KWinSource(SessionBus bus) : bus_(std::move(bus)) {}

KWinSource::~KWinSource() {
    watch_.stop();
    unload();
    sd_bus_slot_unref(object_);
}

// Runs on the caller's thread while the watch thread serves the connection: sd-bus connections are not shared
// between threads, so the calls go out on a connection of their own.
bool KWinSource::load(const std::string& script, const std::string& destination) {
    std::ifstream in(script, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || text.str().empty()) {
        log_line(LogLevel::warning, "KWin foreground: cannot read the script %s", script.c_str());
        return false;
    }
    // Named after our own bus name, which no other connection has: both libraries of one program may load it.
    plugin_name_ = "quillet-foreground-" + destination.substr(destination.find_first_not_of(':'));
    std::replace(plugin_name_.begin(), plugin_name_.end(), '.', '-');

    std::string pattern = private_folder() + "/quillet-kwin-XXXXXX.js";
    const int fd = mkstemps(pattern.data(), 3);
    if (fd < 0) {
        log_line(LogLevel::warning, "KWin foreground: cannot write the script's copy %s: %s", pattern.c_str(),
                 std::strerror(errno));
        return false;
    }
    loaded_file_ = pattern;
    const std::string loaded = "const destination = \"" + destination + "\";\n" + text.str();
    const bool written = write(fd, loaded.data(), loaded.size()) == static_cast<ssize_t>(loaded.size());
    close(fd);
    if (!written) {
        log_line(LogLevel::warning, "KWin foreground: cannot write the script's copy %s", loaded_file_.c_str());
        return false;
    }

    SessionBus calls = open_session_bus();
    if (!calls) {
        return false;
    }
    std::string why;
    sd_bus_message* reply = nullptr;
    int32_t id = -1;
    if (call_kwin(calls.get(), "/Scripting", "org.kde.kwin.Scripting", "loadScript", &why, &reply, "ss",
                  loaded_file_.c_str(), plugin_name_.c_str())) {
        sd_bus_message_read(reply, "i", &id);
    }
    sd_bus_message_unref(reply);
    if (id < 0) {
        log_line(LogLevel::warning, "KWin foreground: KWin does not load %s (%s)", loaded_file_.c_str(),
                 why.empty() ? "it says -1" : why.c_str());
        return false;
    }
    // KWin 5.27 offers a loaded script at /ID, KWin 6 at /Scripting/ScriptID.
    for (const std::string& path : {"/" + std::to_string(id), "/Scripting/Script" + std::to_string(id)}) {
        reply = nullptr;
        const bool ran = call_kwin(calls.get(), path.c_str(), "org.kde.kwin.Script", "run", &why, &reply, "");
        sd_bus_message_unref(reply);
        if (ran) {
            log_line(LogLevel::debug, "KWin foreground: script %s runs as %s", plugin_name_.c_str(), path.c_str());
            return true;
        }
    }
    log_line(LogLevel::warning, "KWin foreground: KWin does not run the script %s (%s)", plugin_name_.c_str(),
             why.c_str());
    return false;
}

void KWinSource::unload() {
    if (!plugin_name_.empty()) {
        if (SessionBus calls = open_session_bus()) {
            std::string why;
            sd_bus_message* reply = nullptr;
            if (!call_kwin(calls.get(), "/Scripting", "org.kde.kwin.Scripting", "unloadScript", &why, &reply, "s",
                           plugin_name_.c_str())) {
                log_line(LogLevel::warning, "KWin foreground: cannot unload the script %s (%s)", plugin_name_.c_str(),
                         why.c_str());
            }
            sd_bus_message_unref(reply);
        }
    }
    if (!loaded_file_.empty() && unlink(loaded_file_.c_str()) != 0) {
        log_line(LogLevel::warning, "KWin foreground: cannot remove %s: %s", loaded_file_.c_str(),
                 std::strerror(errno));
    }
}

int KWinSource::on_changed(sd_bus_message* message, void* self, sd_bus_error* error) {
    auto* source = static_cast<KWinSource*>(self);
    const char* sender = sd_bus_message_get_sender(message);
    // Anyone on the bus may call us; only KWin knows the active window.
    if (sender == nullptr || source->kwin_owner_ != sender) {
        return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, "only KWin tells quillet of the active window");
    }
    const char* pid_text = nullptr;
    const char* app_id = nullptr;
    const int r = sd_bus_message_read(message, "ss", &pid_text, &app_id);
    if (r < 0) {
        return r;
    }
    char* end = nullptr;
    const long pid = std::strtol(pid_text, &end, 10);
    source->announce(end != pid_text && *end == '\0' && pid > 0 ? static_cast<pid_t>(pid) : 0, utf16_from_utf8(app_id));
    return sd_bus_reply_method_return(message, "");
}

} // namespace quillet::platform::wayland
