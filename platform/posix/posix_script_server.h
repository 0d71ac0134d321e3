#pragma once
// The POSIX warm interpreter: a Python server (script_server.py) that forks a fresh child for every script and,
// started as a child subreaper, ends everything a run left behind, in whatever session or process group, before
// it says the run has ended.

#include "platform/script/script_process.h"

#include <memory>

namespace quillet::platform::posix {

// Null when the interpreter could not be started at all.
std::unique_ptr<Interpreter> start_script_server(const ProcessCommand& python);

} // namespace quillet::platform::posix
