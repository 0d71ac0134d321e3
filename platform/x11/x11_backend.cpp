#include "platform/x11/x11_backend.h"

#include "platform/linux/input/key_table.h"

namespace quillet::platform::x11 {

bool X11Keyboard::key_held(uint32_t vk) {
    if (!connection_) {
        return false;
    }
    char keys[32] = {};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        XQueryKeymap(connection_.get(), keys);
    }
    for (const uint16_t key_code : linux_desktop::key_codes_held_for(vk)) {
        const unsigned keycode = key_code + kKeycodeOffset;
        if (keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8)))) {
            return true;
        }
    }
    return false;
}

uint32_t X11Keyboard::scan_code_of(uint32_t vk) { return linux_desktop::scan_of_vk(vk); }

void X11Output::inject(const InjectedInput& input) {
    const std::vector<FakeEvent> events = fake_events_of(input);
    if (!events.empty()) {
        thread_.inject(events);
    }
}

X11Backend::X11Backend(const char* display_name)
    : hooks_(display_name, injected_), keyboard_(display_name), foreground_(display_name), clipboard_(display_name) {}

Desktop X11Backend::desktop() {
    return Desktop{hooks_, keyboard_, foreground_, output_, clipboard_, programs_, clock_, nullptr};
}

} // namespace quillet::platform::x11
