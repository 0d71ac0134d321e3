#include "platform/wayland/announced_foreground.h"

#include "platform/wayland/process_executable.h"

namespace quillet::platform::wayland {

WindowId AnnouncedForeground::foreground_window() {
    std::lock_guard<std::mutex> lock(mutex_);
    return window_;
}

ForegroundApplication AnnouncedForeground::application_of(WindowId window) {
    std::lock_guard<std::mutex> lock(mutex_);
    return window != kNoWindow && window == window_ ? application_ : ForegroundApplication{};
}

bool AnnouncedForeground::watch_foreground(WakeSignal* wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = wake;
    return true;
}

void AnnouncedForeground::announce(pid_t pid, const std::u16string& app_id) {
    ForegroundApplication application{executable_of_process(pid), app_id};
    std::lock_guard<std::mutex> lock(mutex_);
    const bool none = pid <= 0 && app_id.empty();
    if (none ? window_ == kNoWindow
             : window_ != kNoWindow && pid == pid_ && application.app_id == application_.app_id &&
                   application.executable_path == application_.executable_path) {
        return;
    }
    pid_ = pid;
    application_ = std::move(application);
    window_ = none ? kNoWindow : ++last_window_;
    // Under the lock, so that a signal replaced by watch_foreground is never touched after that call returns.
    if (wake_ != nullptr) {
        wake_->signal();
    }
}

} // namespace quillet::platform::wayland
