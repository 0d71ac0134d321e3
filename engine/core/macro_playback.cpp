#include "engine/core/macro_playback.h"

#include "common/macro_codes.h"

namespace quillet::engine {

using platform::InjectedInput;

InjectedInput mouse_input_for(uint32_t code, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::mouse;
    in.time = time;
    const bool release = is_release(code);
    switch (code & 0xFFFFu) {
    case kLeftButton:
        in.flags = release ? platform::kMouseEventLeftUp : platform::kMouseEventLeftDown;
        break;
    case kRightButton:
        in.flags = release ? platform::kMouseEventRightUp : platform::kMouseEventRightDown;
        break;
    case kMiddleButton:
        in.flags = release ? platform::kMouseEventMiddleUp : platform::kMouseEventMiddleDown;
        break;
    case kXButton1:
    case kXButton2:
        in.flags = release ? platform::kMouseEventXUp : platform::kMouseEventXDown;
        in.mouse_data = static_cast<int32_t>((code & 0xFFFFu) - 0x20Bu);
        break;
    case kWheelForward:
        in.flags = platform::kMouseEventWheel;
        in.mouse_data = 120;
        break;
    case kWheelBackward:
        in.flags = platform::kMouseEventWheel;
        in.mouse_data = -120;
        break;
    default:
        break;
    }
    return in;
}

InjectedInput key_input_for(uint32_t code, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::keyboard;
    in.scan = static_cast<uint16_t>(code & 0xFFFFu);
    in.flags = platform::kKeyEventScanCode;
    if (is_release(code)) {
        in.flags |= platform::kKeyEventKeyUp;
    }
    if (code & kExtendedBit) {
        in.flags |= platform::kKeyEventExtendedKey;
    }
    in.time = time;
    return in;
}

InjectedInput modifier_input(unsigned bit_index, bool press, uint32_t time) {
    InjectedInput in;
    in.kind = InjectedInput::Kind::keyboard;
    in.vk = static_cast<uint16_t>(kModifierVirtualKeys[bit_index]);
    in.flags = press ? 0 : platform::kKeyEventKeyUp;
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
        out.push_back(mouse_input_for(code, time));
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
        out.push_back(mouse_input_for(button | kKeyUpBit, time));
    }
    pressed_keys_.clear();
    pressed_buttons_.clear();
    bring_modifiers_to(0, time, out);
    return out;
}

bool play_macro(platform::Platform& platform, const std::vector<MacroStep>& steps, uint32_t start_time,
                StopSignal& stop) {
    MacroTranslator translator;
    uint32_t stamp = start_time;
    const uint64_t started_ms = platform.now_ms();
    uint64_t elapsed_ms = 0;
    const auto send = [&platform](const std::vector<InjectedInput>& inputs) {
        for (const InjectedInput& in : inputs) {
            platform.inject(in);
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
            if (platform.wait_until(started_ms + elapsed_ms, stop.wake()) || stop.requested()) {
                send(translator.release_everything(stamp));
                return false;
            }
            stamp += step.delay_ms;
        }
    }
    send(translator.release_modifiers(stamp));
    return true;
}

} // namespace quillet::engine
