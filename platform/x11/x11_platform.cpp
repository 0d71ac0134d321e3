/*
 * Serves the Platform interface for an X11 session. Queries about keys and windows go over the
 * output connection under its mutex, while hooks, injection and active-window announcements belong
 * to InputHooks. If the output connection cannot be opened, no hooks are made: installing,
 * removing and watching then report failure, queries name no key or window, and injection does
 * nothing. The clipboard owner is independent of both and is made when text is first set.
 */
#include "platform/x11/x11_platform.h"

#include "common/utf_text.h"
#include "platform/steady_clock.h"
#include "platform/x11/clipboard_owner.h"
#include "platform/x11/foreground_query.h"
#include "platform/x11/input_hooks.h"
#include "platform/x11/key_table.h"
#include "platform/x11/shell_launch.h"
#include "platform/x11/x_connection.h"

namespace quillet::platform::x11 {
namespace {

// Handles must differ from 0, which the install methods return on failure.
constexpr std::intptr_t kKeyboardHookHandle = 1;
constexpr std::intptr_t kMouseHookHandle = 2;

} // namespace

X11Platform::X11Platform(const char* display_name) {
    if (display_name) {
        display_name_ = display_name;
        has_display_name_ = true;
    }
    output_ = std::make_unique<XConnection>(display_name);
    if (!*output_) {
        return;
    }
    hooks_ = std::make_unique<InputHooks>(display_name, injected_);
}

X11Platform::~X11Platform() {
    // Left to themselves, members go in reverse order of declaration, the clipboard and the output
    // connection before the hooks; resetting here ends the hooks first.
    hooks_.reset();
    clipboard_.reset();
}

std::intptr_t X11Platform::install_keyboard_hook(InputSink& sink, HookScope scope) {
    return hooks_ && hooks_->install(InputHooks::Kind::keyboard, sink, scope) ? kKeyboardHookHandle : 0;
}

std::intptr_t X11Platform::install_mouse_hook(InputSink& sink, HookScope scope) {
    return hooks_ && hooks_->install(InputHooks::Kind::mouse, sink, scope) ? kMouseHookHandle : 0;
}

bool X11Platform::remove_keyboard_hook() { return hooks_ && hooks_->remove(InputHooks::Kind::keyboard); }

bool X11Platform::remove_mouse_hook() { return hooks_ && hooks_->remove(InputHooks::Kind::mouse); }

void X11Platform::set_bound_codes(const std::vector<uint32_t>& codes) {
    if (hooks_) {
        hooks_->set_bound_codes(codes);
    }
}

bool X11Platform::settle_hooks() { return hooks_ && hooks_->settle(); }

bool X11Platform::key_held(uint32_t vk) {
    if (!*output_) {
        return false;
    }
    char keys[32] = {};
    {
        // The lock covers only the exchange with the server; the bitmap is local and is read
        // without it.
        std::lock_guard<std::mutex> lock(output_mutex_);
        XQueryKeymap(output_->get(), keys);
    }
    // One key may stand for several sided ones; any of them being down counts as held.
    for (const uint32_t key : sided_vks_of(vk)) {
        // Keycode 50 is bit 2 of byte 6; a code of 256 or more would fall outside the 32 bytes.
        if (const auto keycode = keycode_of_vk(key); keycode && *keycode < 256) {
            if (keys[*keycode / 8] & (1 << (*keycode % 8))) {
                return true;
            }
        }
    }
    return false;
}

uint32_t X11Platform::scan_code_of(uint32_t vk) { return scan_of_vk(vk); }

WindowId X11Platform::foreground_window() {
    if (!*output_) {
        return kNoWindow;
    }
    // A window already known from the announcements saves a round trip to the server.
    if (hooks_) {
        if (const auto window = hooks_->active_window()) {
            return static_cast<WindowId>(*window);
        }
    }
    std::lock_guard<std::mutex> lock(output_mutex_);
    return static_cast<WindowId>(active_window(output_->get()));
}

std::u16string X11Platform::executable_path_of(WindowId window) {
    if (!*output_ || window == kNoWindow) {
        return {};
    }
    pid_t pid = 0;
    {
        // Released before the executable is looked up, so that lookup does not hold up other
        // queries.
        std::lock_guard<std::mutex> lock(output_mutex_);
        pid = process_of_window(output_->get(), static_cast<Window>(window));
    }
    return utf16_from_utf8(executable_of_process(pid));
}

// Only the input thread hears the window manager announce the active window; without it the worker asks for
// itself, on the output connection.
bool X11Platform::watch_foreground(WakeSignal* wake) {
    // A null wake is passed on even when the hooks are unavailable; only a real one needs them.
    if (!hooks_ || (wake != nullptr && !hooks_->available())) {
        return false;
    }
    hooks_->watch_active_window(wake);
    return true;
}

void X11Platform::inject(const InjectedInput& input) {
    const std::vector<FakeEvent> events = fake_events_of(input);
    if (hooks_ && !events.empty()) {
        hooks_->inject(events);
    }
}

void X11Platform::shell_open(const std::u16string& verb, const std::u16string& path) {
    // The result is dropped: a failed start is logged there, and the caller is not told.
    spawn_detached(open_command(utf8_from_utf16(verb), utf8_from_utf16(path)));
}

void X11Platform::start_program(const std::u16string& program, const std::u16string& argument_line) {
    const std::string path = utf8_from_utf16(program);
    spawn_detached(program_command(path, utf8_from_utf16(argument_line)), folder_of(path));
}

bool X11Platform::set_clipboard_text(const std::u16string& text) {
    std::lock_guard<std::mutex> lock(clipboard_mutex_);
    if (!clipboard_) {
        // The flag brings back the constructor's null, which a std::string cannot hold, so the
        // default display is chosen again.
        clipboard_ = std::make_unique<ClipboardOwner>(has_display_name_ ? display_name_.c_str() : nullptr);
    }
    return clipboard_->offer(text);
}

uint64_t X11Platform::now_ms() { return steady_now_ms(); }

bool X11Platform::wait_until(uint64_t deadline_ms, WakeSignal& wake) { return wait_on_steady_clock(deadline_ms, wake); }

// The kernel's timers are already as fine as a macro needs.
void X11Platform::begin_precise_timing() {}

void X11Platform::end_precise_timing() {}

} // namespace quillet::platform::x11
