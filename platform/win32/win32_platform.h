#pragma once
// The Windows desktop behind the seam.

#include "platform/platform.h"

#include <atomic>

namespace quillet::platform::win32 {

class Win32Platform final : public Platform {
public:
    Win32Platform() = default;
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override;
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override;
    bool remove_keyboard_hook() override;
    bool remove_mouse_hook() override;
    void set_bound_codes(const std::vector<uint32_t>& codes) override;

    bool key_held(uint32_t vk) override;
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
    // Raised timer resolutions not yet given back; the destructor returns them, so the system never keeps a 1 ms
    // timer on our behalf after we are gone. A worker that stop left behind may still end its macro while the
    // next run's worker starts one, so the count is shared between threads.
    std::atomic<int> precise_timing_depth_{0};
};

} // namespace quillet::platform::win32
