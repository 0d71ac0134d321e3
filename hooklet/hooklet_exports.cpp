// The recorder library's two exports over one process-wide recorder on the desktop's backend.

#include "common/exports.h"
#include "hooklet/core/recorder.h"
#include "platform/backend.h"

#include <cstdint>
#include <memory>

namespace {

quillet::hooklet::Recorder& recorder() {
    static const std::unique_ptr<quillet::platform::Backend> backend = quillet::platform::make_backend();
    static const quillet::platform::Desktop desktop = backend->desktop();
    static quillet::hooklet::Recorder instance(desktop.hooks, desktop.keyboard);
    return instance;
}

} // namespace

QUILLET_EXPORT std::intptr_t QUILLET_CDECL set_hook(int32_t with_delays, quillet::RecordCallback callback,
                                                    std::intptr_t user_value) {
    return recorder().start(with_delays != 0, callback, user_value);
}

QUILLET_EXPORT int32_t QUILLET_CDECL remove_hook() { return recorder().stop(); }
