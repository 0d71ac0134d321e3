#pragma once
// The test sessions' side of a compositor: its own way of giving a window the focus (Sway's IPC, KWin's window
// runner on D-Bus, GNOME Shell's Eval), and the two test clients' windows to focus.

#include <memory>
#include <string>
#include <sys/types.h>

namespace quillet::test {

class CompositorFocus {
public:
    virtual ~CompositorFocus() = default;
    // Gives the focus to the window whose app_id is `app_id`; returns once the compositor has answered, false
    // (with the reason on standard error) when it refused.
    virtual bool focus(const std::string& app_id) = 0;
};

// The focus of the compositor XDG_CURRENT_DESKTOP names (sway, KDE or GNOME); null for another.
std::unique_ptr<CompositorFocus> compositor_focus();

// One test client's window, started from `executable` and shown once this returns; killed with this object.
class TestWindow {
public:
    explicit TestWindow(const std::string& executable);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    bool shown() const { return shown_; }
    pid_t pid() const { return pid_; }
    // The app_id the client gives its window: its executable's name.
    const std::string& app_id() const { return app_id_; }

private:
    pid_t pid_ = -1;
    bool shown_ = false;
    std::string app_id_;
};

} // namespace quillet::test
