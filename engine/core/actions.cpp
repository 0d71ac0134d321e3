#include "engine/core/actions.h"

#include "engine/core/profile_choice.h"
#include "shared/action_codes.h"

#include <cstring>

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

void open_with_shell(platform::Platform& platform, const char16_t* verb, const binding_node& binding) {
    const std::u16string_view path = bounded_text(binding.target_path, kTargetPathUnits);
    if (!path.empty()) {
        platform.shell_open(verb, std::u16string(path));
    }
}

} // namespace

std::u16string paste_text_of(const binding_node& binding) {
    constexpr std::size_t kUnits = kTextBytes / sizeof(char16_t);
    std::u16string text;
    for (std::size_t i = 0; i < kUnits; ++i) {
        char16_t unit;
        std::memcpy(&unit, binding.text + 2 * i, sizeof unit);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

std::string script_text_of(const binding_node& binding) {
    const char* bytes = reinterpret_cast<const char*>(binding.text);
    std::size_t n = 0;
    while (n < kTextBytes && bytes[n] != 0) {
        ++n;
    }
    return std::string(bytes, n);
}

void paste_text(platform::Platform& platform, std::u16string_view text) {
    if (text.empty() || !platform.set_clipboard_text(std::u16string(text))) {
        return;
    }
    platform.inject(virtual_key(kVkControl, true));
    platform.inject(virtual_key(kVkV, true));
    platform.inject(virtual_key(kVkV, false));
    platform.inject(virtual_key(kVkControl, false));
}

void run_binding(const binding_node& binding, uint32_t time, ActionContext& context) {
    switch (static_cast<EngineAction>(binding.action)) {
    case EngineAction::open:
        open_with_shell(context.platform, u"open", binding);
        break;
    case EngineAction::play_macro:
        if (binding.steps != nullptr) {
            context.platform.begin_precise_timing();
            play_macro(context.platform, binding.steps, time, context.stop);
            context.platform.end_precise_timing();
        }
        break;
    case EngineAction::explore:
        open_with_shell(context.platform, u"explore", binding);
        break;
    case EngineAction::paste:
        paste_text(context.platform, paste_text_of(binding));
        break;
    case EngineAction::script: {
        // The script is copied so that a script still running when stop gives up on it holds no pointer into
        // the block its owner is about to free.
        const std::string script = script_text_of(binding);
        if (!script.empty() && !context.stop.requested()) {
            context.script_running.store(true);
            context.scripts.run(script.c_str());
            context.script_running.store(false);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace quillet::engine
