/*
 * Answers the platform interface on a Linux desktop by handing each request to the part that can
 * serve it. Hooks, bound codes and injected input go to hooks_, whose thread owns the grabbed
 * devices, while key state is read apart from it, from devices opened anew for each question.
 * Windows are known only through the X session passed in, and without one those calls give empty
 * answers. The free function at the end needs no platform object, so it can be asked before one is
 * built.
 */
#include "platform/evdev/evdev_platform.h"

#include "common/library_log.h"
#include "common/utf_text.h"
#include "platform/evdev/evdev_translation.h"
#include "platform/evdev/input_device.h"
#include "platform/steady_clock.h"
#include "platform/wayland/wl_copy.h"
#include "platform/x11/key_table.h"
#include "platform/x11/shell_launch.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

// Fixed values suffice because removal goes by kind and takes no handle; they must stay nonzero,
// as 0 reports a failed install.
constexpr std::intptr_t kKeyboardHookHandle = 1;
constexpr std::intptr_t kMouseHookHandle = 2;

// The kernel key codes a virtual key stands for.
std::vector<uint16_t> key_codes_of_vk(uint32_t vk) {
    std::vector<uint16_t> codes;
    // A virtual key can stand for several physical keys, so each sided one adds its own code. One
    // without an X keycode is skipped, which can leave the list empty.
    for (const uint32_t sided : x11::sided_vks_of(vk)) {
        if (const auto keycode = x11::keycode_of_vk(sided)) {
            // X keycodes lie a fixed offset above the kernel's: with an offset of 8, X keycode 38
            // becomes kernel code 30.
            codes.push_back(static_cast<uint16_t>(*keycode - x11::kFirstKeycode));
        }
    }
    return codes;
}

// The devices of this desktop that the hooks would read.
std::vector<std::unique_ptr<InputDevice>> open_input_devices() {
    std::vector<std::unique_ptr<InputDevice>> devices;
    for (const std::string& name : event_node_names(kInputFolder)) {
        auto device = InputDevice::open(std::string(kInputFolder) + "/" + name);
        // A device that did not open is null and must be tested before its capabilities are asked.
        if (device && !device->capabilities().left_alone() &&
            (device->capabilities().keyboard() || device->capabilities().pointer())) {
            devices.push_back(std::move(device));
        }
    }
    return devices;
}

} // namespace

// Takes ownership of the session, which may be null; whatever uses it has to check first.
EvdevPlatform::EvdevPlatform(std::unique_ptr<Platform> x11_session, bool wayland)
    : x11_session_(std::move(x11_session)), wayland_(wayland) {}

EvdevPlatform::~EvdevPlatform() = default;

std::intptr_t EvdevPlatform::install_keyboard_hook(InputSink& sink, HookScope scope) {
    return hooks_.install(EvdevHooks::Kind::keyboard, sink, scope) ? kKeyboardHookHandle : 0;
}

std::intptr_t EvdevPlatform::install_mouse_hook(InputSink& sink, HookScope scope) {
    return hooks_.install(EvdevHooks::Kind::mouse, sink, scope) ? kMouseHookHandle : 0;
}

bool EvdevPlatform::remove_keyboard_hook() { return hooks_.remove(EvdevHooks::Kind::keyboard); }

bool EvdevPlatform::remove_mouse_hook() { return hooks_.remove(EvdevHooks::Kind::mouse); }

void EvdevPlatform::set_bound_codes(const std::vector<uint32_t>& codes) { hooks_.set_bound_codes(codes); }

bool EvdevPlatform::settle_hooks() { return hooks_.settle(); }

// The list holds one key, so the answer has exactly one element and front() is valid.
bool EvdevPlatform::key_held(uint32_t vk) { return keys_held({vk}).front(); }

// Answers in the order of vks, one element for each, duplicates included.
std::vector<bool> EvdevPlatform::keys_held(const std::vector<uint32_t>& vks) {
    std::vector<std::vector<uint16_t>> codes;
    bool any_code = false;
    for (const uint32_t vk : vks) {
        codes.push_back(key_codes_of_vk(vk));
        any_code = any_code || !codes.back().empty();
    }
    std::vector<bool> held(vks.size(), false);
    // With no code to look for, the answer is already known and no device need be opened.
    if (!any_code) {
        return held;
    }
    KeySet down;
    for (const auto& device : open_input_devices()) {
        // The devices' states are merged, so a key counts as held whichever keyboard it is down
        // on.
        down |= device->keys_held();
    }
    for (std::size_t i = 0; i < vks.size(); ++i) {
        // One code down is enough: a key with a left and a right code is held when either is. An
        // empty code list gives false.
        held[i] = std::any_of(codes[i].begin(), codes[i].end(), [&](uint16_t code) { return down[code]; });
    }
    return held;
}

uint32_t EvdevPlatform::scan_code_of(uint32_t vk) { return x11::scan_of_vk(vk); }

WindowId EvdevPlatform::foreground_window() { return x11_session_ ? x11_session_->foreground_window() : kNoWindow; }

std::u16string EvdevPlatform::executable_path_of(WindowId window) {
    return x11_session_ ? x11_session_->executable_path_of(window) : std::u16string();
}

// The X session follows the active window as its window manager announces it. Elsewhere nothing here names the
// foreground window, so nothing announces its changes either.
bool EvdevPlatform::watch_foreground(WakeSignal* wake) {
    if (x11_session_) {
        return x11_session_->watch_foreground(wake);
    }
    // Without an X session no window is ever named, so the foreground never changes: there is nothing to announce
    // and nothing for the idle worker to look for, and it may sleep.
    if (wake != nullptr) {
        log_line(LogLevel::info, "no window is named on this session; the current profile applies");
    }
    return true;
}

void EvdevPlatform::inject(const InjectedInput& input) {
    const std::vector<InputEvent> events = events_of_injected(input);
    // The shared device is made on first use, so input that translates to no events must not reach
    // the hooks.
    if (!events.empty()) {
        hooks_.inject(events);
    }
}

void EvdevPlatform::shell_open(const std::u16string& verb, const std::u16string& path) {
    x11::spawn_detached(x11::open_command(utf8_from_utf16(verb), utf8_from_utf16(path)));
}

void EvdevPlatform::start_program(const std::u16string& program, const std::u16string& argument_line) {
    const std::string path = utf8_from_utf16(program);
    x11::spawn_detached(x11::program_command(path, utf8_from_utf16(argument_line)), x11::folder_of(path));
}

bool EvdevPlatform::set_clipboard_text(const std::u16string& text) {
    // Wayland is asked first, even when an X session is present too; with neither, the result is
    // false.
    if (wayland_) {
        return wayland::copy_with_wl_copy(text);
    }
    return x11_session_ && x11_session_->set_clipboard_text(text);
}

uint64_t EvdevPlatform::now_ms() { return steady_now_ms(); }

// The deadline is on the same steady clock as now_ms(): to wait 20 ms from 5000, pass 5020.
bool EvdevPlatform::wait_until(uint64_t deadline_ms, WakeSignal& wake) {
    return wait_on_steady_clock(deadline_ms, wake);
}

// The kernel's timers are already as fine as a macro needs.
void EvdevPlatform::begin_precise_timing() {}

void EvdevPlatform::end_precise_timing() {}

// Both halves are needed: uinput must open for writing, and at least one keyboard or pointer must
// be readable.
bool evdev_usable() {
    const int uinput = open(kUinputPath, O_RDWR | O_CLOEXEC);
    if (uinput < 0) {
        return false;
    }
    // Opened only as a probe; the descriptor is not kept for later use.
    close(uinput);
    return !open_input_devices().empty();
}

} // namespace quillet::platform::evdev
