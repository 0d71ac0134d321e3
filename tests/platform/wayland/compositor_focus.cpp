#include "tests/platform/wayland/compositor_focus.h"

#include "platform/wayland/wlroots/compositor_ipc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

extern char** environ;

namespace quillet::test {
namespace {

constexpr uint32_t kSwayRunCommand = 0;

class SwayFocus final : public CompositorFocus {
public:
    SwayFocus() : ipc_(platform::wayland::SwayIpc::socket_path()) {}
    bool focus(const std::string& app_id) override {
        const auto answer = ipc_.exchange(kSwayRunCommand, "[app_id=\"" + app_id + "\"] focus");
        if (!answer || answer->find("\"success\": true") == std::string::npos) {
            std::fprintf(stderr, "sway does not focus %s: %s\n", app_id.c_str(), answer ? answer->c_str() : "");
            return false;
        }
        return true;
    }

private:
    platform::wayland::SwayIpc ipc_;
};

// A session bus connection for the calls of KWin's and GNOME's focus.
class BusFocus : public CompositorFocus {
public:
    BusFocus() {
        if (sd_bus_open_user(&bus_) < 0) {
            bus_ = nullptr;
        }
    }
    ~BusFocus() override { sd_bus_flush_close_unref(bus_); }

protected:
    // Calls and reads the answer with `read`; false, with the error on standard error, when the call failed.
    template <typename Read, typename... Args>
    bool call(const char* destination, const char* path, const char* interface, const char* member, Read read,
              const char* types, Args... args) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const bool ok =
            bus_ != nullptr &&
            sd_bus_call_method(bus_, destination, path, interface, member, &error, &reply, types, args...) >= 0 &&
            read(reply);
        if (!ok) {
            std::fprintf(stderr, "%s.%s failed: %s\n", interface, member, error.message ? error.message : "");
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return ok;
    }
    sd_bus* bus_ = nullptr;
};

// KWin's window runner: the match for the window's name, then that match run, which activates the window.
class KWinFocus final : public BusFocus {
public:
    bool focus(const std::string& app_id) override {
        std::string match_id;
        const auto read_matches = [&](sd_bus_message* reply) {
            if (sd_bus_message_enter_container(reply, 'a', "(sssida{sv})") < 0) {
                return false;
            }
            while (sd_bus_message_enter_container(reply, 'r', "sssida{sv}") > 0) {
                const char* id = nullptr;
                const char* text = nullptr;
                sd_bus_message_read(reply, "ss", &id, &text);
                if (match_id.empty() && text != nullptr && app_id == text) {
                    match_id = id;
                }
                sd_bus_message_skip(reply, "sida{sv}");
                sd_bus_message_exit_container(reply);
            }
            return !match_id.empty();
        };
        const auto nothing = [](sd_bus_message*) { return true; };
        return call("org.kde.KWin", "/WindowsRunner", "org.kde.krunner1", "Match", read_matches, "s", app_id.c_str()) &&
               call("org.kde.KWin", "/WindowsRunner", "org.kde.krunner1", "Run", nothing, "ss", match_id.c_str(), "");
    }
};

class GnomeFocus final : public BusFocus {
public:
    bool focus(const std::string& app_id) override {
        const std::string script = "global.get_window_actors().map(a => a.meta_window)"
                                   ".find(w => w.get_wm_class() === '" +
                                   app_id + "').activate(global.get_current_time())";
        const auto succeeded = [](sd_bus_message* reply) {
            int success = 0;
            const char* result = nullptr;
            return sd_bus_message_read(reply, "bs", &success, &result) >= 0 && success != 0;
        };
        return call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", succeeded, "s", script.c_str());
    }
};

} // namespace

std::unique_ptr<CompositorFocus> compositor_focus() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const std::string name = desktop != nullptr ? desktop : "";
    if (name == "sway") {
        return std::make_unique<SwayFocus>();
    }
    if (name == "KDE") {
        return std::make_unique<KWinFocus>();
    }
    if (name == "GNOME") {
        return std::make_unique<GnomeFocus>();
    }
    return nullptr;
}

TestWindow::TestWindow(const std::string& executable) {
    app_id_ = executable.substr(executable.find_last_of('/') + 1);
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};
    if (posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv, environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char said[16] = {};
    pollfd ready{out[0], POLLIN, 0};
    if (pid_ > 0 && poll(&ready, 1, 10000) == 1 && read(out[0], said, sizeof said - 1) > 0) {
        shown_ = std::strncmp(said, "mapped", 6) == 0;
    }
    close(out[0]);
}

TestWindow::~TestWindow() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

} // namespace quillet::test
