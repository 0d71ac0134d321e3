#include "platform/fake/fake_foreground.h"

#include <thread>

namespace quillet::platform {

WindowId FakeForeground::foreground_window() {
    WindowId window = kNoWindow;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++window_queries_;
        window = foreground_;
    }
    changes_.note();
    return window;
}

ForegroundApplication FakeForeground::application_of(WindowId window) {
    std::chrono::milliseconds hold{0};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++application_queries_;
        hold = query_hold_;
    }
    changes_.note();
    std::this_thread::sleep_for(hold);
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = applications_.find(window);
    return it != applications_.end() ? it->second : ForegroundApplication{};
}

bool FakeForeground::watch_foreground(WakeSignal* wake) {
    bool available = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        watch_ = watch_available_ ? wake : nullptr;
        available = watch_available_;
    }
    changes_.note();
    return available;
}

void FakeForeground::set_foreground(WindowId window, std::u16string executable_path, std::u16string app_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool changed = foreground_ != window;
    foreground_ = window;
    applications_[window] = {std::move(executable_path), std::move(app_id)};
    // Under the lock, so a watch that is ended is never signalled afterwards.
    if (changed && watch_ != nullptr) {
        watch_->signal();
    }
}

void FakeForeground::set_watch_available(bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    watch_available_ = available;
}

void FakeForeground::set_application_query_hold(std::chrono::milliseconds hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    query_hold_ = hold;
}

bool FakeForeground::watched() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return watch_ != nullptr;
}

int FakeForeground::window_queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return window_queries_;
}

int FakeForeground::application_queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return application_queries_;
}

void FakeForeground::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    window_queries_ = 0;
}

} // namespace quillet::platform
