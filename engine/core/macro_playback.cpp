/*
 * Turns macro codes into synthetic inputs and plays them as timed bursts. A translator walks the
 * steps in order and tracks the modifiers, keys and buttons they leave down, so its calls must
 * follow the macro's order. The plan runs that walk once, cutting a burst at each pause and
 * preparing beside it the releases a stop would need. Playing then just sends the prepared bursts,
 * waits out the pauses and, when stopped, sends the releases belonging to the last burst sent.
 */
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
        // A wheel turn has no up and down, so the release flag taken from the code is cleared.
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
        // Only differing bits produce input. With 0x30000 held and 0x20000 wanted, bit 16 is
        // released, bit 17 is left alone, and the held set becomes 0x20000.
        if ((held_modifiers_ & bit) != (wanted & bit)) {
            out.push_back(modifier_input(i, (wanted & bit) != 0, time));
            held_modifiers_ ^= bit;
        }
    }
}

std::vector<InjectedInput> MacroTranslator::inputs_for(uint32_t code, uint32_t time) {
    std::vector<InjectedInput> out;
    // Leaving before the modifiers are compared keeps them held through a pause step; code 0 would
    // otherwise ask for none and release them all.
    if (code == 0) {
        return out;
    }
    if (is_mouse_code(code)) {
        const uint32_t button = code & 0xFFFFu;
        // Wheel turns leave nothing down, so they are not remembered for release.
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
        // Mouse steps return without touching the modifiers, so those held by an earlier key step
        // still apply to the click.
        return out;
    }
    // The modifiers go out before the key, so that the key arrives with them already in place.
    bring_modifiers_to(code & kModifierMask, time, out);
    // The modifier and release bits are dropped, so a release finds its press even when the two
    // steps carry different modifiers.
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
        // A remembered code may have no input of its own, so the result is tested here too.
        if (const std::optional<InjectedInput> in = mouse_input_for(button | kKeyUpBit, time)) {
            out.push_back(*in);
        }
    }
    pressed_keys_.clear();
    pressed_buttons_.clear();
    bring_modifiers_to(0, time, out);
    return out;
}

namespace {

std::unique_ptr<platform::PreparedInput> prepared(platform::Output& output, const std::vector<InjectedInput>& inputs) {
    return inputs.empty() ? nullptr : output.prepare(inputs);
}

} // namespace

MacroPlan::MacroPlan(platform::Output& output, const std::vector<MacroStep>& steps) {
    // Every input of a burst has the burst's time stamp, which a send adds: they are worked out at 0.
    MacroTranslator translator;
    std::vector<InjectedInput> inputs;
    uint32_t offset_ms = 0;
    for (const MacroStep& step : steps) {
        const std::vector<InjectedInput> of_step = translator.inputs_for(step.code, 0);
        inputs.insert(inputs.end(), of_step.begin(), of_step.end());
        // Steps without a delay keep adding to the same burst. Delays of 30, 0 and 20 give a burst
        // at offset 0 and one at 30 holding the second and third steps; modifiers still held then
        // go out at 50.
        if (step.delay_ms == 0) {
            continue;
        }
        Burst burst;
        burst.inputs = prepared(output, inputs);
        burst.offset_ms = offset_ms;
        burst.pause_ms = step.delay_ms;
        // Working out the releases empties the translator's state, so a copy is used; the real one
        // must still know what is down for the steps after the pause.
        MacroTranslator stopped_here = translator;
        burst.releases = prepared(output, stopped_here.release_everything(0));
        bursts_.push_back(std::move(burst));
        inputs.clear();
        offset_ms += step.delay_ms;
    }
    const std::vector<InjectedInput> last = translator.release_modifiers(0);
    inputs.insert(inputs.end(), last.begin(), last.end());
    if (!inputs.empty()) {
        Burst burst;
        burst.inputs = prepared(output, inputs);
        burst.offset_ms = offset_ms;
        bursts_.push_back(std::move(burst));
    }
}

bool MacroPlan::play(platform::Output& output, platform::Clock& clock, std::optional<uint32_t> start_time,
                     StopSignal& stop) const {
    // Read once the first inputs are out, so that the clock does not hold them up.
    std::optional<uint64_t> started_ms;
    uint64_t elapsed_ms = 0;
    // Points into the plan's own bursts and stays null until one has been sent, so a stop before
    // the first burst sends nothing.
    const platform::PreparedInput* held = nullptr;
    for (const Burst& burst : bursts_) {
        // 0 asks the desktop to stamp the input.
        const uint32_t stamp = start_time ? *start_time + burst.offset_ms : 0;
        if (stop.requested()) {
            if (held != nullptr) {
                output.send(*held, stamp);
            }
            return false;
        }
        if (burst.inputs) {
            output.send(*burst.inputs, stamp);
        }
        held = burst.releases.get();
        // The constructor gives a zero pause only to the closing burst, so playback ends here
        // without reading the clock for it.
        if (burst.pause_ms == 0) {
            continue;
        }
        if (!started_ms) {
            started_ms = clock.now_ms();
        }
        elapsed_ms += burst.pause_ms;
        // Deadlines add up from one start, so lateness does not accumulate: pauses of 30 and 20
        // from 1000 end at 1030 and 1050, even if the second burst left at 1034. The stop flag is
        // tested as well, in case the wait ended at its deadline.
        if (clock.wait_until(*started_ms + elapsed_ms, stop.wake()) || stop.requested()) {
            if (held != nullptr) {
                output.send(*held, stamp);
            }
            return false;
        }
    }
    return true;
}

bool play_macro(platform::Output& output, platform::Clock& clock, const std::vector<MacroStep>& steps,
                std::optional<uint32_t> start_time, StopSignal& stop) {
    return MacroPlan(output, steps).play(output, clock, start_time, stop);
}

} // namespace quillet::engine
