#pragma once
// A foreground that exists only in memory: the window a test puts in front and the executable it names, and how
// often each was asked for.

#include "platform/fake/fake_changes.h"
#include "platform/foreground_source.h"

#include <chrono>
#include <map>
#include <mutex>

namespace quillet::platform {

class FakeForeground final : public ForegroundSource {
public:
    explicit FakeForeground(FakeChanges& changes) : changes_(changes) {}

    WindowId foreground_window() override;
    ForegroundApplication application_of(WindowId window) override;
    // Signals the watch when set_foreground names another window; false, watching nothing, after
    // set_watch_available(false).
    bool watch_foreground(WakeSignal* wake) override;

    // The window in front and what the desktop names of it: its executable, and an app_id as a Wayland desktop that
    // names no process says.
    void set_foreground(WindowId window, std::u16string executable_path, std::u16string app_id = {});
    // As a desktop that never says when its foreground changes (default: it says so).
    void set_watch_available(bool available);
    // Every application query takes this long (in real time) before it answers, as a desktop that hangs.
    void set_application_query_hold(std::chrono::milliseconds hold);

    bool watched() const;
    int window_queries() const;
    int application_queries() const;
    void clear_records();

private:
    FakeChanges& changes_;
    mutable std::mutex mutex_;
    WindowId foreground_ = kNoWindow;
    std::map<WindowId, ForegroundApplication> applications_;
    bool watch_available_ = true;
    WakeSignal* watch_ = nullptr;
    std::chrono::milliseconds query_hold_{0};
    int window_queries_ = 0;
    int application_queries_ = 0;
};

} // namespace quillet::platform
