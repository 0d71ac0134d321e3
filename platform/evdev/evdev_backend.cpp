#include "platform/evdev/evdev_backend.h"

#include "platform/evdev/evdev_translation.h"
#include "platform/evdev/input_device.h"
#include "platform/linux/input/key_table.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

struct PreparedEvents final : PreparedInput {
    std::vector<InputEvent> events;
};

// The devices of this desktop that the hooks would read.
std::vector<std::unique_ptr<InputDevice>> open_input_devices() {
    std::vector<std::unique_ptr<InputDevice>> devices;
    for (const std::string& name : event_node_names(kInputFolder)) {
        auto device = InputDevice::open(std::string(kInputFolder) + "/" + name);
        if (device && !device->capabilities().left_alone() &&
            (device->capabilities().keyboard() || device->capabilities().pointer())) {
            devices.push_back(std::move(device));
        }
    }
    return devices;
}

} // namespace

bool EvdevKeyboard::key_held(uint32_t vk) { return keys_held({vk}).front(); }

std::vector<bool> EvdevKeyboard::keys_held(const std::vector<uint32_t>& vks) {
    std::vector<std::vector<uint16_t>> codes;
    bool any_code = false;
    for (const uint32_t vk : vks) {
        codes.push_back(linux_desktop::key_codes_held_for(vk));
        any_code = any_code || !codes.back().empty();
    }
    std::vector<bool> held(vks.size(), false);
    if (!any_code) {
        return held;
    }
    KeySet down;
    for (const auto& device : open_input_devices()) {
        down |= device->keys_held();
    }
    for (std::size_t i = 0; i < vks.size(); ++i) {
        held[i] = std::any_of(codes[i].begin(), codes[i].end(), [&](uint16_t code) { return down[code]; });
    }
    return held;
}

uint32_t EvdevKeyboard::scan_code_of(uint32_t vk) { return linux_desktop::scan_of_vk(vk); }

std::unique_ptr<PreparedInput> EvdevOutput::prepare(const std::vector<InjectedInput>& inputs) {
    auto prepared = std::make_unique<PreparedEvents>();
    for (const InjectedInput& input : inputs) {
        const std::vector<InputEvent> of_input = events_of_injected(input);
        prepared->events.insert(prepared->events.end(), of_input.begin(), of_input.end());
    }
    return prepared;
}

void EvdevOutput::send(const PreparedInput& prepared, uint32_t) {
    const std::vector<InputEvent>& events = static_cast<const PreparedEvents&>(prepared).events;
    if (!events.empty()) {
        hooks_.inject(events);
    }
}

EvdevBackend::EvdevBackend(std::unique_ptr<ForegroundSource> foreground, std::unique_ptr<Clipboard> clipboard)
    : foreground_(std::move(foreground)), clipboard_(std::move(clipboard)) {}

Desktop EvdevBackend::desktop() {
    return Desktop{hooks_, keyboard_, *foreground_, output_, *clipboard_, programs_, clock_, nullptr};
}

bool evdev_usable() {
    const int uinput = open(kUinputPath, O_RDWR | O_CLOEXEC);
    if (uinput < 0) {
        return false;
    }
    close(uinput);
    return !open_input_devices().empty();
}

} // namespace quillet::platform::evdev
