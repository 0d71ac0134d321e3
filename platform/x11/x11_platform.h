#pragma once
// The desktop of a Linux X11 session behind the seam.

#include "platform/platform.h"
#include "platform/x11/injected_log.h"

#include <memory>
#include <mutex>

namespace quillet::platform::x11 {

class ClipboardOwner;
class InputHooks;
class XConnection;

class X11Platform : public Platform {
public:
    // Connects to `display_name`, the default display when null. Without a reachable display nothing is installed,
    // nothing injected and every query answers "none".
    explicit X11Platform(const char* display_name = nullptr);
    ~X11Platform() override;

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override;
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override;
    bool remove_keyboard_hook() override;
    bool remove_mouse_hook() override;
    void set_bound_codes(const std::vector<uint32_t>& codes) override;
    // Returns once the input thread works with every change asked of it so far, the bound codes among them; false
    // when it did not within its bound or has no thread. For callers that must know the grabs are in place.
    bool settle_hooks();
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
    std::string display_name_;
    bool has_display_name_ = false;
    InjectedLog injected_;
    std::unique_ptr<InputHooks> hooks_;
    // The queries have a connection of their own, used under the lock; injection goes out on the input thread's.
    std::mutex output_mutex_;
    std::unique_ptr<XConnection> output_;
    std::mutex clipboard_mutex_;
    std::unique_ptr<ClipboardOwner> clipboard_;
};

} // namespace quillet::platform::x11
