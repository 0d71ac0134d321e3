// The engine's C entry points. One engine serves the whole process, over the desktop's backend and the
// script runner the library is built with.

#include "common/exports.h"
#include "engine/core/engine.h"
#include "engine/core/once_player.h"

#include <cstdint>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct Desktop {
    std::unique_ptr<quillet::platform::Backend> backend = quillet::platform::make_backend();
    std::unique_ptr<quillet::engine::ScriptRunner> scripts = quillet::engine::make_script_runner();
};

// The desktop is shared with any worker that stop had to leave behind, so it outlives the engine for as long as
// such a worker runs, at the program's exit too.
struct ProcessEngine {
    std::shared_ptr<Desktop> desktop = std::make_shared<Desktop>();
    quillet::engine::Engine engine{desktop->backend->desktop(), *desktop->scripts, desktop};
    // A macro played once while the window is shown; it ends before the engine starts.
    quillet::engine::OncePlayer player{desktop->backend->desktop()};
};

ProcessEngine& process_engine() {
    static ProcessEngine instance;
    return instance;
}

// A worker left behind runs this library's code, so the library is never unloaded under it: on Linux the link
// marks it so, on Windows it is pinned once it has started an engine.
void keep_library_loaded() {
#ifdef _WIN32
    [[maybe_unused]] static const bool pinned = [] {
        HMODULE self = nullptr;
        return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                  reinterpret_cast<LPCWSTR>(&keep_library_loaded), &self) != 0;
    }();
#endif
}

} // namespace

QUILLET_EXPORT int32_t QUILLET_CDECL start_engine(const profile_node* config) {
    keep_library_loaded();
    process_engine().player.stop();
    return process_engine().engine.start(config);
}

QUILLET_EXPORT void QUILLET_CDECL stop_engine() {
    process_engine().player.stop();
    process_engine().engine.stop();
}

// start_engine with the extension of common/engine_extension.h; stop_engine ends it the same way.
QUILLET_EXPORT int32_t QUILLET_CDECL start_engine_ex(const profile_node* config, const engine_extension* extension) {
    keep_library_loaded();
    process_engine().player.stop();
    return process_engine().engine.start(config, extension);
}

QUILLET_EXPORT int32_t QUILLET_CDECL play_macro(const macro_step* steps, engine_notice_fn played, void* context) {
    ProcessEngine& process = process_engine();
    if (process.engine.running()) {
        return -1;
    }
    keep_library_loaded();
    return process.player.play(steps, played, context) ? 0 : -1;
}
