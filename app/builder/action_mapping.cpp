#include "app/builder/action_mapping.h"

namespace quillet::builder {

const char* reserved_macro_for(ActionCode action) {
    switch (action) {
    case ActionCode::left_button:
        return "const_macro_mlb";
    case ActionCode::right_button:
        return "const_macro_mrb";
    case ActionCode::middle_button:
        return "const_macro_mmb";
    case ActionCode::forward:
        return "const_macro_mfb";
    case ActionCode::back:
        return "const_macro_mbb";
    default:
        return nullptr;
    }
}

EngineAction engine_action_for(ActionCode action, const QString& argument_line) {
    switch (action) {
    case ActionCode::run_application:
        return argument_line.isEmpty() ? EngineAction::open : EngineAction::run_program;
    case ActionCode::open_folder:
        return EngineAction::explore;
    case ActionCode::paste_text:
        return EngineAction::paste;
    case ActionCode::shift_while_held:
        return EngineAction::shift_while_held;
    case ActionCode::switch_profile:
        return EngineAction::switch_profile;
    case ActionCode::pause_bindings:
        return EngineAction::pause_bindings;
    default:
        // The mouse buttons, macros and shortcuts play steps; an unknown code is still bound, so its button does
        // nothing.
        return EngineAction::play_macro;
    }
}

} // namespace quillet::builder
