// The engine's C entry points. One engine serves the whole process, over the desktop's backend and the
// script runner the library is built with.

#include "engine/core/engine.h"
#include "shared/engine_config.h"
#include "shared/library_export.h"

#include <cstdint>
#include <memory>

namespace {

struct ProcessEngine {
    std::unique_ptr<quillet::platform::Platform> platform = quillet::platform::make_platform();
    std::unique_ptr<quillet::engine::ScriptRunner> scripts = quillet::engine::make_script_runner();
    quillet::engine::Engine engine{*platform, *scripts};
};

ProcessEngine& process_engine() {
    static ProcessEngine instance;
    return instance;
}

} // namespace

QUILLET_EXPORT int32_t QUILLET_CDECL start_engine(profile_node* config) {
    return process_engine().engine.start(config);
}

QUILLET_EXPORT void QUILLET_CDECL stop_engine() { process_engine().engine.stop(); }
