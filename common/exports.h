#pragma once
// The one declaration of what the two libraries export: the engine's eight functions and the recorder's two, each
// under its plain name with the C calling convention, and the pointer type a caller binds it to by name. Each
// library includes this where it defines its exports, so a definition that strays from it does not compile; the
// program, its tests, the benchmarks and the Wine host use the pointer types below and write none of their own.

#include "common/engine_config.h"
#include "common/engine_extension.h"
#include "common/library_export.h"

#include <cstdint>

namespace quillet {

// The recorder's callback: an event code, a delay code (bit 31 set, milliseconds in bits 0-15), the stop code 0 or
// the start code -1 (which only the recording dialog sends), with the caller's own value passed back unchanged.
using RecordCallback = void(QUILLET_CDECL*)(int32_t code, std::intptr_t user_value);

} // namespace quillet

// The engine. The block is only read, from start_engine until stop_engine has returned; the caller owns it and
// frees it only after that. 1 when the engine ran already (the block is not used), else the mouse hook's handle.
QUILLET_EXPORT int32_t QUILLET_CDECL start_engine(const profile_node* first);
// start_engine with what the block cannot say (common/engine_extension.h): `extension` (null allowed: as
// start_engine) is read only during the call. An engine older than the extension lacks this export.
QUILLET_EXPORT int32_t QUILLET_CDECL start_engine_ex(const profile_node* first, const engine_extension* extension);
// Harmless when the engine does not run; afterwards no code of the engine runs and it holds no pointer into the block.
QUILLET_EXPORT void QUILLET_CDECL stop_engine();
// 1 when the autostart entry exists, else 0.
QUILLET_EXPORT int32_t QUILLET_CDECL get_run();
// Writes the UTF-8 command as the autostart entry, or removes the entry for null; 0 on success, -1 on failure.
QUILLET_EXPORT int32_t QUILLET_CDECL set_run(const char* utf8_command);
// Runs a UTF-8 Python script once; 0 when it ran to its end, negative when it failed or could not run.
QUILLET_EXPORT int32_t QUILLET_CDECL check_script(const char* utf8_script);
// check_script that also hands back the last lines of what the script printed (its traceback when it failed), UTF-8
// and ended by a NUL, in `output` of `capacity` bytes, cut at its front to fit (null with 0: nothing is handed
// back). An engine older than it lacks this export.
QUILLET_EXPORT int32_t QUILLET_CDECL check_script_ex(const char* utf8_script, char* output, int32_t capacity);
// Plays the steps once (null: none) into whatever window is in front, as a bound button plays them, on a thread of
// the engine's own, and returns at once: 0 when it began, -1 when the engine runs or a macro plays already (nothing
// is played then). The steps are read only during the call. `played` (may be null) is then told
// QUILLET_NOTICE_PLAYED on that thread, as a notice of the extension is, unless stop_engine cut the macro short:
// stop_engine ends it, releasing whatever it holds down, and nothing of it runs once stop_engine has returned. An
// engine older than it lacks this export.
QUILLET_EXPORT int32_t QUILLET_CDECL play_macro(const macro_step* steps, engine_notice_fn played, void* context);

// The recorder. Starts a recording that reports every code to `callback` with `user_value`, with delay codes when
// `with_delays` is non-zero; the mouse hook's handle, 0 when it could not be installed.
QUILLET_EXPORT std::intptr_t QUILLET_CDECL set_hook(int32_t with_delays, quillet::RecordCallback callback,
                                                    std::intptr_t user_value);
// Removes whatever hooks are installed (again after F12 is harmless); non-zero when a mouse hook was removed.
QUILLET_EXPORT int32_t QUILLET_CDECL remove_hook();

namespace quillet {

// What a caller that binds the exports by name holds.
using StartEngineFn = decltype(&::start_engine);
using StartEngineExFn = decltype(&::start_engine_ex);
using StopEngineFn = decltype(&::stop_engine);
using GetRunFn = decltype(&::get_run);
using SetRunFn = decltype(&::set_run);
using CheckScriptFn = decltype(&::check_script);
using CheckScriptExFn = decltype(&::check_script_ex);
using PlayMacroFn = decltype(&::play_macro);
using SetHookFn = decltype(&::set_hook);
using RemoveHookFn = decltype(&::remove_hook);

} // namespace quillet
