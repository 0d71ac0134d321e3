#pragma once
// How the keys of a PC keyboard are named on each side, for both Linux backends: the kernel's key codes on one
// (an X server of this desktop names a key by its kernel code plus 8), the set-1 scan codes and virtual keys of the
// program's key events on the other. Layout-free: the events carry positions, not characters, so a US layout names
// the virtual keys. A macro recorded on one Linux backend so plays on the other unchanged.

#include <cstdint>
#include <optional>
#include <vector>

namespace quillet::platform::linux_desktop {

struct KeyIdentity {
    uint32_t scan = 0;
    bool extended = false;
    uint32_t vk = 0; // 0 when the key has no virtual key of its own
};

// The kernel key codes that have a key event: those an X server can name too (up to keycode 255), so both backends
// see the same keys. The mouse buttons are past them.
constexpr uint16_t kLastKeyCode = 255 - 8;
constexpr bool has_key_event(uint16_t key_code) { return key_code > 0 && key_code <= kLastKeyCode; }

// The identity of a kernel key code.
KeyIdentity key_of(uint16_t key_code);

// The kernel key code that types a scan code, or nullopt when no key has it.
std::optional<uint16_t> key_code_of_scan(uint32_t scan, bool extended);

// The kernel key code of a virtual key; the side-less Shift, Ctrl and Alt name their left keys.
std::optional<uint16_t> key_code_of_vk(uint32_t vk);

// The kernel key codes a question about whether `vk` is held covers: the side-less Shift, Ctrl and Alt are held
// when either of their keys is; any other key stands for itself. Empty for a virtual key no key has.
std::vector<uint16_t> key_codes_held_for(uint32_t vk);

// The scan code of a virtual key (0 when none), as a virtual-key-to-scan-code lookup gives it.
uint32_t scan_of_vk(uint32_t vk);

} // namespace quillet::platform::linux_desktop
