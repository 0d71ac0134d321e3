#pragma once
// The desktop of a Linux session read from the kernel's input devices and written through virtual devices of
// ours (uinput), for Wayland sessions and X11 sessions alike. What is not input comes from the session, through the
// seam's own interfaces: whoever makes this backend gives it the session's foreground source and clipboard.

#include "platform/backend.h"
#include "platform/evdev/evdev_hooks.h"
#include "platform/posix/shell_launch.h"

#include <memory>

namespace quillet::platform::evdev {

// Which keys are held, read from every input device at once.
class EvdevKeyboard final : public Keyboard {
public:
    bool key_held(uint32_t vk) override;
    // Opens every input device once for all the keys asked.
    std::vector<bool> keys_held(const std::vector<uint32_t>& vks) override;
    uint32_t scan_code_of(uint32_t vk) override;
};

// Our own input goes out through the hooks' shared device, beside what they forward through the twins.
class EvdevOutput final : public Output {
public:
    explicit EvdevOutput(EvdevHooks& hooks) : hooks_(hooks) {}
    // The kernel's events of them all, each step closed by its report.
    std::unique_ptr<PreparedInput> prepare(const std::vector<InjectedInput>& inputs) override;
    // In one write. The kernel stamps what it is written, so `time` is not used.
    void send(const PreparedInput& prepared, uint32_t time) override;

private:
    EvdevHooks& hooks_;
};

class EvdevBackend final : public Backend {
public:
    EvdevBackend(std::unique_ptr<ForegroundSource> foreground, std::unique_ptr<Clipboard> clipboard);

    Desktop desktop() override;
    // Returns once the input thread works with every change asked of it so far, the bound codes among them; false
    // when it did not within its bound or has no thread. For callers that must know what is grabbed.
    bool settle_hooks() { return hooks_.settle(); }

private:
    const std::unique_ptr<ForegroundSource> foreground_;
    const std::unique_ptr<Clipboard> clipboard_;
    EvdevHooks hooks_;
    EvdevKeyboard keyboard_;
    EvdevOutput output_{hooks_};
    posix::ShellProgramStart programs_;
    InputWatchClock clock_{hooks_.input_watch()};
};

// Whether this user can read the input devices (a keyboard or a pointer among them) and make a virtual device.
bool evdev_usable();

} // namespace quillet::platform::evdev
