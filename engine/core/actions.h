#pragma once
// What the worker does for one binding, by its Engine action code.

#include "engine/core/macro_playback.h"
#include "engine/core/script_runner.h"
#include "platform/platform.h"
#include "shared/engine_config.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillet::engine {

struct ActionContext {
    platform::Platform& platform;
    ScriptRunner& scripts;
    StopSignal& stop;
    // True while a script runs, so stop knows to interrupt it.
    std::atomic<bool>& script_running;
};

// The paste text of a binding (UTF-16 up to its zero unit) and its script (UTF-8 up to its zero byte).
std::u16string paste_text_of(const binding_node& binding);
std::string script_text_of(const binding_node& binding);

// Puts the text on the clipboard and sends Ctrl+V; nothing for an empty text, and no Ctrl+V when the clipboard
// refused the text (it would paste whatever was there before).
void paste_text(platform::Platform& platform, std::u16string_view text);

// Runs the action of a binding whose press had the time stamp `time`.
void run_binding(const binding_node& binding, uint32_t time, ActionContext& context);

} // namespace quillet::engine
