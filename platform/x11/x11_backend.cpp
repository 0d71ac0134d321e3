/*
 * Joins the parts of an X11 session into one Desktop. Keyboard and foreground queries share one
 * connection, while our own input leaves through the hooks' input thread. Sending takes two steps:
 * prepare translates the inputs beforehand, and send passes the finished batch to that thread.
 */
#include "platform/x11/x11_backend.h"

#include "platform/linux/input/key_table.h"

namespace quillet::platform::x11 {
namespace {

struct PreparedFakeEvents final : PreparedInput {
    std::vector<FakeEvent> events;
};

} // namespace

std::vector<bool> X11Keyboard::keys_held(const std::vector<uint32_t>& vks) {
    std::vector<bool> held(vks.size(), false);
    if (!queries_) {
        return held;
    }
    char keys[32] = {};
    // One query fills a bit for each of 256 keycodes, so all the answers describe the same moment.
    queries_.ask([&keys](Display* display) { return XQueryKeymap(display, keys); });
    for (std::size_t i = 0; i < vks.size(); ++i) {
        for (const uint16_t key_code : linux_desktop::key_codes_held_for(vks[i])) {
            const unsigned keycode = key_code + kKeycodeOffset;
            // One of the key's codes being down is enough. Keycode 38 is bit 6 of byte 4; the
            // bound keeps the index inside the 32 bytes.
            held[i] = held[i] || (keycode < 256 && (keys[keycode / 8] & (1 << (keycode % 8))));
        }
    }
    return held;
}

uint32_t X11Keyboard::scan_code_of(uint32_t vk) { return linux_desktop::scan_of_vk(vk); }

std::unique_ptr<PreparedInput> X11Output::prepare(const std::vector<InjectedInput>& inputs) {
    auto prepared = std::make_unique<PreparedFakeEvents>();
    for (const InjectedInput& input : inputs) {
        const std::vector<FakeEvent> of_input = fake_events_of(input);
        prepared->events.insert(prepared->events.end(), of_input.begin(), of_input.end());
    }
    return prepared;
}

void X11Output::send(const PreparedInput& prepared, uint32_t) {
    // The cast is unchecked, so `prepared` must come from this class's prepare.
    const std::vector<FakeEvent>& events = static_cast<const PreparedFakeEvents&>(prepared).events;
    if (!events.empty()) {
        thread_.inject(events);
    }
}

X11Backend::X11Backend(const char* display_name)
    : hooks_(display_name, injected_), queries_(display_name), foreground_(display_name, queries_),
      clipboard_(display_name) {}

Desktop X11Backend::desktop() {
    return Desktop{hooks_, keyboard_, foreground_, output_, clipboard_, programs_, clock_, nullptr};
}

} // namespace quillet::platform::x11
