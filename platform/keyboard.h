#pragma once
// The keyboard as the desktop knows it: which keys are held, and the layout's scan code of a virtual key.

#include <cstdint>
#include <vector>

namespace quillet::platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Keys are named by their virtual key; the side-less Shift (0x10), Ctrl (0x11) and Alt (0x12) are held when
    // either of their keys is.
    virtual bool key_held(uint32_t vk) = 0;
    // Whether each of these keys is held, in their order: one look for a backend whose every look is costly.
    virtual std::vector<bool> keys_held(const std::vector<uint32_t>& vks) {
        std::vector<bool> held;
        for (const uint32_t vk : vks) {
            held.push_back(key_held(vk));
        }
        return held;
    }
    // The scan code the layout gives a virtual key, 0 when none; for a key event that carries none.
    virtual uint32_t scan_code_of(uint32_t vk) = 0;
};

} // namespace quillet::platform
