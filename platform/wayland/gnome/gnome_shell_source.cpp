#include "platform/wayland/gnome/gnome_shell_source.h"

#include "common/library_log.h"
#include "common/utf_text.h"

#include <cstring>

namespace quillet::platform::wayland {
namespace {

constexpr const char* kShellName = "org.gnome.Shell";
constexpr uint64_t kCallTimeoutUs = 1000000;

} // namespace

std::unique_ptr<GnomeShellSource> GnomeShellSource::start() {
    SessionBus bus = open_session_bus();
    if (!bus) {
        return nullptr;
    }
    std::unique_ptr<GnomeShellSource> source(new GnomeShellSource(std::move(bus)));
    sd_bus* b = source->bus_.get();
    int r = sd_bus_match_signal(b, nullptr, nullptr, kForegroundObjectPath, kForegroundInterface, "Changed",
                                &GnomeShellSource::on_changed, source.get());
    if (r >= 0) {
        // Only the Shell's name: any other client coming or going must not wake this source.
        r = sd_bus_add_match(b, nullptr,
                             "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                             "member='NameOwnerChanged',arg0='org.gnome.Shell'",
                             &GnomeShellSource::on_owner_changed, source.get());
    }
    if (r < 0) {
        log_line(LogLevel::warning, "GNOME Shell foreground: cannot listen on the session bus: %s", std::strerror(-r));
        return nullptr;
    }
    // After the matches, so that no change between the question and the answer is missed.
    source->shell_owner_ = name_owner(b, kShellName);
    source->ask_current();
    GnomeShellSource* self = source.get();
    if (!source->watch_.start(
            [self](int stop_fd) { serve_bus(self->bus_.get(), stop_fd, "GNOME Shell foreground"); })) {
        return nullptr;
    }
    return source;
}

GnomeShellSource::GnomeShellSource(SessionBus bus) : bus_(std::move(bus)) {}

GnomeShellSource::~GnomeShellSource() { watch_.stop(); }

void GnomeShellSource::ask_current() {
    if (shell_owner_.empty()) {
        return;
    }
    const int r =
        sd_bus_call_method_async(bus_.get(), nullptr, shell_owner_.c_str(), kForegroundObjectPath, kForegroundInterface,
                                 "Current", &GnomeShellSource::on_current, this, nullptr);
    if (r < 0) {
        log_line(LogLevel::warning, "GNOME Shell foreground: cannot ask the extension: %s", std::strerror(-r));
    }
}

void GnomeShellSource::take(sd_bus_message* message) {
    uint32_t pid = 0;
    const char* app_id = nullptr;
    const int r = sd_bus_message_read(message, "us", &pid, &app_id);
    if (r < 0) {
        log_line(LogLevel::warning, "GNOME Shell foreground: the extension said something unexpected (%s): %s",
                 sd_bus_message_get_signature(message, 1), std::strerror(-r));
        return;
    }
    announce(static_cast<pid_t>(pid), utf16_from_utf8(app_id != nullptr ? app_id : ""));
}

int GnomeShellSource::on_changed(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* source = static_cast<GnomeShellSource*>(self);
    const char* sender = sd_bus_message_get_sender(message);
    // Anyone on the bus may send this signal; only the Shell's own connection runs the extension.
    if (sender == nullptr || source->shell_owner_ != sender) {
        log_line(LogLevel::debug, "GNOME Shell foreground: a focus signal from %s, not the Shell, is ignored",
                 sender != nullptr ? sender : "nobody");
        return 0;
    }
    source->take(message);
    return 0;
}

int GnomeShellSource::on_current(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* source = static_cast<GnomeShellSource*>(self);
    if (sd_bus_message_is_method_error(message, nullptr)) {
        const sd_bus_error* error = sd_bus_message_get_error(message);
        log_line(LogLevel::info, "GNOME Shell foreground: the extension does not answer (%s)",
                 error != nullptr && error->name != nullptr ? error->name : "no reason given");
        return 0;
    }
    source->take(message);
    return 0;
}

int GnomeShellSource::on_owner_changed(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* source = static_cast<GnomeShellSource*>(self);
    const char* name = nullptr;
    const char* old_owner = nullptr;
    const char* new_owner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &old_owner, &new_owner) < 0 || name == nullptr ||
        std::strcmp(name, kShellName) != 0) {
        return 0;
    }
    source->shell_owner_ = new_owner != nullptr ? new_owner : "";
    // A Shell gone (restarted, or the session ending) names nothing until the new one's extension speaks.
    source->announce(0, {});
    source->ask_current();
    return 0;
}

bool gnome_extension_answers(sd_bus* bus) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    sd_bus_message* call = nullptr;
    bool answers = false;
    if (sd_bus_message_new_method_call(bus, &call, kShellName, kForegroundObjectPath, kForegroundInterface,
                                       "Current") >= 0) {
        answers = sd_bus_call(bus, call, kCallTimeoutUs, &error, &reply) >= 0;
    }
    sd_bus_message_unref(call);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return answers;
}

} // namespace quillet::platform::wayland
