#pragma once
// What a stored Action code becomes in the block.

#include "common/action_codes.h"

#include <QString>

namespace quillet::builder {

// The reserved macro that plays a plain mouse button (Action codes 1 to 5), null for any other code.
const char* reserved_macro_for(ActionCode action);

// The Engine action code a binding starts with; a macro binding may still become a script once its macro is found.
// A program with an argument line is started with it; without one it is opened as it always was.
EngineAction engine_action_for(ActionCode action, const QString& argument_line = QString());

} // namespace quillet::builder
