#pragma once
// How the keys of a PC keyboard are named on each side: X keycodes (evdev numbering, as the X servers of this
// desktop use) on one, the set-1 scan codes and virtual keys of the event records on the other. Layout-free: the
// records carry positions, not characters, so a US layout names the virtual keys.

#include <cstdint>
#include <optional>
#include <vector>

namespace quillet::platform::x11 {

struct KeyIdentity {
    uint32_t scan = 0;
    bool extended = false;
    uint32_t vk = 0; // 0 when the key has no virtual key of its own
};

constexpr unsigned kFirstKeycode = 8;

// The record identity of a key the server reports.
KeyIdentity key_of_keycode(unsigned keycode);

// The keycode that types a scan code, or nullopt when no key has it.
std::optional<unsigned> keycode_of_scan(uint32_t scan, bool extended);

// The keycode of a virtual key; the side-less Shift, Ctrl and Alt name their left keys.
std::optional<unsigned> keycode_of_vk(uint32_t vk);

// The virtual keys a key state question about `vk` covers: the side-less Shift, Ctrl and Alt are held when either
// of their sided keys is; any other key stands for itself.
std::vector<uint32_t> sided_vks_of(uint32_t vk);

// The scan code of a virtual key (0 when none), as a virtual-key-to-scan-code lookup gives it.
uint32_t scan_of_vk(uint32_t vk);

} // namespace quillet::platform::x11
