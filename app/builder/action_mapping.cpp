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

EngineAction engine_action_for(ActionCode action) {
    switch (action) {
    case ActionCode::run_application:
        return EngineAction::open;
    case ActionCode::open_folder:
        return EngineAction::explore;
    case ActionCode::paste_text:
        return EngineAction::paste;
    default:
        // The mouse buttons and macros play steps; an unknown code is still bound, so its button does nothing.
        return EngineAction::play_macro;
    }
}

} // namespace quillet::builder
