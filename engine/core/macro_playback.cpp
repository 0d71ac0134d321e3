#include "engine/core/macro_playback.h"

#include "common/macro_codes.h"

namespace quillet::engine {

using platform::InjectedInput;

std::optional<InjectedInput> mouse_input_for(uint32_t code, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::button;
    in.release = is_release(code);
    in.time = time;
    switch (code & 0xFFFFu) {
    case kLeftButton:
        in.button = MouseButton::left;
        return in;
    case kRightButton:
        in.button = MouseButton::right;
        return in;
    case kMiddleButton:
        in.button = MouseButton::middle;
        return in;
    case kXButton1:
        in.button = MouseButton::x1;
        return in;
    case kXButton2:
        in.button = MouseButton::x2;
        return in;
    case kWheelForward:
    case kWheelBackward:
        in.kind = InjectedInput::Kind::wheel;
        in.release = false;
        in.wheel_delta = (code & 0xFFFFu) == kWheelForward ? kWheelNotch : -kWheelNotch;
        return in;
    default:
        return std::nullopt;
    }
}

InjectedInput key_input_for(uint32_t code, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::key;
    in.by_scan_code = true;
    in.scan = code & 0xFFFFu;
    in.release = is_release(code);
    in.extended = (code & kExtendedBit) != 0;
    in.time = time;
    return in;
}

InjectedInput modifier_input(unsigned bit_index, bool press, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::key;
    in.vk = kModifierVirtualKeys[bit_index];
    in.release = !press;
    in.time = time;
    return in;
}

void MacroTranslator::bring_modifiers_to(uint32_t wanted, uint32_t time, std::vector<InjectedInput>& out) {
    for (unsigned i = 0; i < 8; ++i) {
        const uint32_t bit = 1u << (16 + i);
        if ((held_modifiers_ & bit) != (wanted & bit)) {
            out.push_back(modifier_input(i, (wanted & bit) != 0, time));
            held_modifiers_ ^= bit;
        }
    }
}

std::vector<InjectedInput> MacroTranslator::inputs_for(uint32_t code, uint32_t time) {
    std::vector<InjectedInput> out;
    if (code == 0) {
        return out;
    }
    if (is_mouse_code(code)) {
        const uint32_t button = code & 0xFFFFu;
        if (button != kWheelForward && button != kWheelBackward) {
            if (is_release(code)) {
                pressed_buttons_.erase(button);
            } else {
                pressed_buttons_.insert(button);
            }
        }
        if (const std::optional<InjectedInput> in = mouse_input_for(code, time)) {
            out.push_back(*in);
        }
        return out;
    }
    bring_modifiers_to(code & kModifierMask, time, out);
    const uint32_t key = code & (0xFFFFu | kExtendedBit);
    if (is_release(code)) {
        pressed_keys_.erase(key);
    } else {
        pressed_keys_.insert(key);
    }
    out.push_back(key_input_for(code, time));
    return out;
}

std::vector<InjectedInput> MacroTranslator::release_modifiers(uint32_t time) {
    std::vector<InjectedInput> out;
    bring_modifiers_to(0, time, out);
    return out;
}

std::vector<InjectedInput> MacroTranslator::release_everything(uint32_t time) {
    std::vector<InjectedInput> out;
    for (const uint32_t key : pressed_keys_) {
        out.push_back(key_input_for(key | kKeyUpBit, time));
    }
    for (const uint32_t button : pressed_buttons_) {
        if (const std::optional<InjectedInput> in = mouse_input_for(button | kKeyUpBit, time)) {
            out.push_back(*in);
        }
    }
    pressed_keys_.clear();
    pressed_buttons_.clear();
    bring_modifiers_to(0, time, out);
    return out;
}

bool play_macro(platform::Output& output, platform::Clock& clock, const std::vector<MacroStep>& steps,
                std::optional<uint32_t> start_time, StopSignal& stop) {
    MacroTranslator translator;
    // 0 asks the desktop to stamp the input.
    uint32_t stamp = start_time.value_or(0);
    const uint64_t started_ms = clock.now_ms();
    uint64_t elapsed_ms = 0;
    const auto send = [&output](const std::vector<InjectedInput>& inputs) {
        for (const InjectedInput& in : inputs) {
            output.inject(in);
        }
    };
    for (const MacroStep& step : steps) {
        if (stop.requested()) {
            send(translator.release_everything(stamp));
            return false;
        }
        send(translator.inputs_for(step.code, stamp));
        if (step.delay_ms != 0) {
            elapsed_ms += step.delay_ms;
            if (clock.wait_until(started_ms + elapsed_ms, stop.wake()) || stop.requested()) {
                send(translator.release_everything(stamp));
                return false;
            }
            if (start_time) {
                stamp += step.delay_ms;
            }
        }
    }
    send(translator.release_modifiers(stamp));
    return true;
}

} // namespace quillet::engine
