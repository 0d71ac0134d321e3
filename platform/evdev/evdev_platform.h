#pragma once
// The desktop of a Linux session read from the kernel's input devices and written through a virtual device of
// ours (uinput), for Wayland sessions and X11 sessions alike. What is not input comes from the session: on X11
// the foreground window and the clipboard are the X server's; on Wayland no common protocol names the focused
// window, so none is named (the current profile applies), and the clipboard is filled through wl-copy.

#include "platform/evdev/evdev_hooks.h"
#include "platform/platform.h"

#include <memory>

namespace quillet::platform::evdev {

class EvdevPlatform final : public Platform {
public:
    // `x11_session` answers the foreground and the clipboard on an X11 session; null elsewhere. `wayland` sends
    // the clipboard to wl-copy.
    EvdevPlatform(std::unique_ptr<Platform> x11_session, bool wayland);
    ~EvdevPlatform() override;

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override;
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override;
    bool remove_keyboard_hook() override;
    bool remove_mouse_hook() override;
    void set_bound_codes(const std::vector<uint32_t>& codes) override;
    // Returns once the input thread works with every change asked of it so far, the bound codes among them; false
    // when it did not within its bound or has no thread. For callers that must know what is grabbed.
    bool settle_hooks();
    bool key_held(uint32_t vk) override;
    // Opens every input device once for all the keys asked.
    std::vector<bool> keys_held(const std::vector<uint32_t>& vks) override;
    uint32_t scan_code_of(uint32_t vk) override;
    WindowId foreground_window() override;
    std::u16string executable_path_of(WindowId window) override;
    bool watch_foreground(WakeSignal* wake) override;
    void inject(const InjectedInput& input) override;
    void shell_open(const std::u16string& verb, const std::u16string& path) override;
    void start_program(const std::u16string& program, const std::u16string& argument_line) override;
    bool set_clipboard_text(const std::u16string& text) override;
    uint64_t now_ms() override;
    bool wait_until(uint64_t deadline_ms, WakeSignal& wake) override;
    void begin_precise_timing() override;
    void end_precise_timing() override;

private:
    std::unique_ptr<Platform> x11_session_;
    const bool wayland_;
    EvdevHooks hooks_;
};

// Whether this user can read the input devices (a keyboard or a pointer among them) and make a virtual device.
bool evdev_usable();

} // namespace quillet::platform::evdev
