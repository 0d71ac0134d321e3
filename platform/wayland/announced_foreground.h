#pragma once
// What every Wayland desktop's foreground source shares: the application its desktop last named, a new window value
// at each change, and the signal that tells the waiting worker. The desktop's thread announces; any thread asks.

#include "platform/foreground_source.h"

#include <mutex>
#include <sys/types.h>

namespace quillet::platform::wayland {

class AnnouncedForeground : public ForegroundSource {
public:
    WindowId foreground_window() override;
    // What the desktop said of `window`; empty for any window but the one in front now (the caller hears of the
    // change that replaced it and asks again).
    ForegroundApplication application_of(WindowId window) override;
    bool watch_foreground(WakeSignal* wake) override;

protected:
    // The desktop names a window in front: its process (0 where unknown), whose executable is read at once, while
    // the process surely lives, and its app_id. A window with no process and no app_id means none is in front. The
    // same application named again changes nothing, so nobody is woken for it.
    void announce(pid_t pid, const std::u16string& app_id);

private:
    std::mutex mutex_;
    WindowId window_ = kNoWindow;
    WindowId last_window_ = kNoWindow;
    pid_t pid_ = 0;
    ForegroundApplication application_;
    WakeSignal* wake_ = nullptr;
};

} // namespace quillet::platform::wayland
