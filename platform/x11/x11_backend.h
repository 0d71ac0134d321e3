#pragma once
// The desktop of a Linux X11 session behind the seam: XInput 2 for the hooks, XTest for our own input, the window
// manager's active window for the foreground, a selection owner for the clipboard.

#include "platform/backend.h"
#include "platform/posix/shell_launch.h"
#include "platform/steady_clock.h"
#include "platform/x11/injected_log.h"
#include "platform/x11/input_thread.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_foreground.h"
#include "platform/x11/x_connection.h"

#include <vector>

namespace quillet::platform::x11 {

// Which keys are held, asked of the server on the connection the foreground's queries go on.
class X11Keyboard final : public Keyboard {
public:
    explicit X11Keyboard(QueryConnection& queries) : queries_(queries) {}
    bool key_held(uint32_t vk) override { return keys_held({vk}).front(); }
    std::vector<bool> keys_held(const std::vector<uint32_t>& vks) override;
    uint32_t scan_code_of(uint32_t vk) override;

private:
    QueryConnection& queries_;
};

// Our own input goes out on the input thread's connection, behind every answer it has given.
class X11Output final : public Output {
public:
    explicit X11Output(InputThread& thread) : thread_(thread) {}
    // Their XTest calls.
    std::unique_ptr<PreparedInput> prepare(const std::vector<InjectedInput>& inputs) override;
    // With one flush. The server stamps what it is sent, so `time` is not used.
    void send(const PreparedInput& prepared, uint32_t time) override;

private:
    InputThread& thread_;
};

class X11Backend final : public Backend {
public:
    // Connects to `display_name`, the default display when null. Without a reachable display nothing is installed,
    // nothing injected and every query answers "none".
    explicit X11Backend(const char* display_name = nullptr);

    Desktop desktop() override;
    // Returns once the input thread works with every change asked of it so far, the bound codes among them; false
    // when it did not within its bound or has no thread. For callers that must know the grabs are in place.
    bool settle_hooks() { return hooks_.settle(); }

private:
    InjectedLog injected_;
    InputThread hooks_;
    QueryConnection queries_;
    X11Keyboard keyboard_{queries_};
    X11Foreground foreground_;
    X11Output output_{hooks_};
    X11Clipboard clipboard_;
    posix::ShellProgramStart programs_;
    SteadyClock clock_;
};

} // namespace quillet::platform::x11
