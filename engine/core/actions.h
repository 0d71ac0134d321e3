#pragma once
// What the worker does for one binding, by its Engine action code.

#include "engine/core/configuration.h"
#include "engine/core/macro_playback.h"
#include "engine/core/script_runner.h"
#include "platform/backend.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet::engine {

struct ActionContext {
    const platform::Desktop& desktop;
    ScriptRunner& scripts;
    StopSignal& stop;
    // True while a script runs, so stop knows to interrupt it.
    std::atomic<bool>& script_running;
};

// Puts the text on the clipboard and sends Ctrl+V; nothing for an empty text, and no Ctrl+V when the clipboard
// refused the text (it would paste whatever was there before).
void paste_text(platform::Clipboard& clipboard, platform::Output& output, std::u16string_view text);

// The press and release of a button's own code, as the desktop would have had them: the click of a button that binds
// only a hold or a double click. A key goes by its scan code, leaving the modifiers as the user holds them.
void replay_press(platform::Output& output, uint32_t code, uint32_t time);

// The configuration with every macro worked out for `output`, so that a press costs its macro only the hand-overs.
Configuration with_macro_plans(Configuration configuration, platform::Output& output);

// Runs the action of a binding whose press had the time stamp `time`.
void run_binding(const Binding& binding, uint32_t time, ActionContext& context);

} // namespace quillet::engine
