#include "engine/core/actions.h"

#include "common/action_codes.h"
#include "common/library_log.h"
#include "common/macro_codes.h"

namespace quillet::engine {
namespace {

constexpr uint16_t kVkControl = 0x11;
constexpr uint16_t kVkV = 0x56;

platform::InjectedInput virtual_key(uint16_t vk, bool press) {
    platform::InjectedInput in;
    in.kind = platform::InjectedInput::Kind::keyboard;
    in.vk = vk;
    in.flags = press ? 0 : platform::kKeyEventKeyUp;
    return in;
}

void open_with_shell(platform::Platform& platform, const char16_t* verb, const Binding& binding) {
    if (!binding.target_path.empty()) {
        platform.shell_open(verb, binding.target_path);
    }
}

} // namespace

void paste_text(platform::Platform& platform, std::u16string_view text) {
    if (text.empty() || !platform.set_clipboard_text(std::u16string(text))) {
        return;
    }
    platform.inject(virtual_key(kVkControl, true));
    platform.inject(virtual_key(kVkV, true));
    platform.inject(virtual_key(kVkV, false));
    platform.inject(virtual_key(kVkControl, false));
}

void replay_press(platform::Platform& platform, uint32_t code, uint32_t time) {
    if (is_mouse_code(code)) {
        platform.inject(mouse_input_for(code, time));
        const uint32_t button = code & 0xFFFFu;
        if (button != kWheelForward && button != kWheelBackward) {
            platform.inject(mouse_input_for(code | kKeyUpBit, time));
        }
        return;
    }
    const uint32_t key = code & ~(kModifierMask | kReleaseMask);
    platform.inject(key_input_for(key, time));
    platform.inject(key_input_for(key | kKeyUpBit, time));
}

void run_binding(const Binding& binding, uint32_t time, ActionContext& context) {
    switch (static_cast<EngineAction>(binding.action)) {
    case EngineAction::open:
        open_with_shell(context.platform, u"open", binding);
        break;
    case EngineAction::run_program:
        if (!binding.target_path.empty()) {
            context.platform.start_program(binding.target_path, binding.arguments);
        }
        break;
    case EngineAction::play_macro:
        if (!binding.steps.empty()) {
            context.platform.begin_precise_timing();
            play_macro(context.platform, binding.steps, time, context.stop);
            context.platform.end_precise_timing();
        }
        break;
    case EngineAction::explore:
        open_with_shell(context.platform, u"explore", binding);
        break;
    case EngineAction::paste:
        paste_text(context.platform, binding.paste_text);
        break;
    case EngineAction::script:
        if (!binding.script.empty() && !context.stop.requested()) {
            context.script_running.store(true);
            const int result = context.scripts.run(binding.script.c_str());
            context.script_running.store(false);
            if (result != 0) {
                log_line(LogLevel::warning, "a bound script ended with an error");
            }
        }
        break;
    default:
        break;
    }
}

} // namespace quillet::engine
