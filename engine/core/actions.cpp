/*
 * Carries out what a binding asks for, through the desktop interfaces passed in. with_macro_plans
 * prepares the macros when a run's configuration is built; afterwards the worker calls run_binding
 * for a matched binding, or replay_press for a button whose own press has to be played again.
 * Bindings with an empty path, text, script or step list do nothing.
 */
#include "engine/core/actions.h"

#include "common/action_codes.h"
#include "common/library_log.h"
#include "common/macro_codes.h"

#include <optional>
#include <vector>

namespace quillet::engine {
namespace {

constexpr uint16_t kVkControl = 0x11;
constexpr uint16_t kVkV = 0x56;

platform::InjectedInput virtual_key(uint16_t vk, bool press) {
    platform::InjectedInput in;
    in.kind = platform::InjectedInput::Kind::key;
    in.vk = vk;
    in.release = !press;
    return in;
}

void open_target(platform::ProgramStart& programs, platform::Opening what, const Binding& binding) {
    if (!binding.target_path.empty()) {
        programs.open(what, binding.target_path);
    }
}

} // namespace

void paste_text(platform::Clipboard& clipboard, platform::Output& output, std::u16string_view text) {
    if (text.empty() || !clipboard.set_text(std::u16string(text))) {
        return;
    }
    // The four events go out in one call, with V pressed and released inside Ctrl so that the
    // target sees the shortcut and no key stays down.
    output.inject_all({virtual_key(kVkControl, true), virtual_key(kVkV, true), virtual_key(kVkV, false),
                       virtual_key(kVkControl, false)});
}

void replay_press(platform::Output& output, uint32_t code, uint32_t time) {
    std::vector<platform::InjectedInput> inputs;
    if (is_mouse_code(code)) {
        if (const std::optional<platform::InjectedInput> press = mouse_input_for(code, time)) {
            inputs.push_back(*press);
        }
        const uint32_t button = code & 0xFFFFu;
        if (button != kWheelForward && button != kWheelBackward) {
            if (const std::optional<platform::InjectedInput> release = mouse_input_for(code | kKeyUpBit, time)) {
                inputs.push_back(*release);
            }
        }
    } else {
        // Modifier and release bits are cleared, while the scan code and the extended bit stay. A
        // press of 0x0004001E (left Shift held) becomes 0x0000001E, and its release 0x0100001E.
        const uint32_t key = code & ~(kModifierMask | kReleaseMask);
        inputs = {key_input_for(key, time), key_input_for(key | kKeyUpBit, time)};
    }
    if (!inputs.empty()) {
        output.inject_all(inputs);
    }
}

Configuration with_macro_plans(Configuration configuration, platform::Output& output) {
    for (Profile& profile : configuration.profiles) {
        for (Binding& binding : profile.bindings) {
            if (binding.action == static_cast<int32_t>(EngineAction::play_macro) && !binding.steps.empty()) {
                // The steps stay in the binding beside the plan, because run_binding tests them
                // before it plays and falls back on them when there is no plan.
                binding.macro = std::make_shared<const MacroPlan>(output, binding.steps);
            }
        }
    }
    return configuration;
}

void run_binding(const Binding& binding, uint32_t time, ActionContext& context) {
    // Layers, profile switches and pauses have no case here and fall to the default: they are not
    // the worker's actions.
    switch (static_cast<EngineAction>(binding.action)) {
    case EngineAction::open:
        open_target(context.desktop.programs, platform::Opening::file, binding);
        break;
    case EngineAction::run_program:
        if (!binding.target_path.empty()) {
            context.desktop.programs.start(binding.target_path, binding.arguments);
        }
        break;
    case EngineAction::play_macro:
        if (!binding.steps.empty()) {
            // Null when the desktop offers no such control. Where it exists, the raise is paired
            // with a restore once the macro returns, whether it played out or was stopped.
            platform::TimerResolution* const timer = context.desktop.timer_resolution;
            if (timer != nullptr) {
                timer->raise();
            }
            if (binding.macro) {
                binding.macro->play(context.desktop.output, context.desktop.clock, time, context.stop);
            } else {
                play_macro(context.desktop.output, context.desktop.clock, binding.steps, time, context.stop);
            }
            if (timer != nullptr) {
                timer->restore();
            }
        }
        break;
    case EngineAction::explore:
        open_target(context.desktop.programs, platform::Opening::folder, binding);
        break;
    case EngineAction::paste:
        paste_text(context.desktop.clipboard, context.desktop.output, binding.paste_text);
        break;
    case EngineAction::script:
        if (!binding.script.empty() && !context.stop.requested()) {
            // Engine::stop interrupts the interpreter only while it sees this flag set, so it goes
            // up before the script starts and comes down after it returns. A stop that falls
            // between the check above and this line is still served, because stop looks at the
            // flag repeatedly.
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
