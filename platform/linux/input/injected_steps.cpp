#include "platform/linux/input/injected_steps.h"

#include "platform/linux/input/key_table.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quillet::platform::linux_desktop {

std::vector<InjectedStep> steps_of(const InjectedInput& input) {
    std::vector<InjectedStep> steps;
    switch (input.kind) {
    case InjectedInput::Kind::key: {
        const std::optional<uint16_t> key_code =
            input.by_scan_code ? key_code_of_scan(input.scan & 0xFFu, input.extended) : key_code_of_vk(input.vk);
        if (key_code) {
            InjectedStep step;
            step.key_code = *key_code;
            step.press = !input.release;
            steps.push_back(step);
        }
        break;
    }
    case InjectedInput::Kind::button:
        if (input.button != MouseButton::none) {
            InjectedStep step;
            step.kind = InjectedStep::Kind::button;
            step.button = input.button;
            step.press = !input.release;
            steps.push_back(step);
        }
        break;
    case InjectedInput::Kind::wheel:
        if (input.wheel_delta != 0) {
            const int notches = std::max(1, std::abs(input.wheel_delta) / kWheelNotch);
            InjectedStep step;
            step.kind = InjectedStep::Kind::notch;
            step.forward = input.wheel_delta > 0;
            steps.insert(steps.end(), static_cast<std::size_t>(notches), step);
        }
        break;
    }
    return steps;
}

} // namespace quillet::platform::linux_desktop
