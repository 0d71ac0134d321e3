// The one export of the Wayland foreground library (foreground_library.h).

#include "platform/wayland/foreground_library.h"

#include "platform/wayland/foreground_sources.h"

extern "C" __attribute__((visibility("default"))) quillet::platform::ForegroundSource*
quillet_start_session_foreground() {
    return quillet::platform::wayland::start_session_foreground().source.release();
}

// A definition that strays from the pointer type the loader binds it with does not compile.
[[maybe_unused]] static constexpr quillet::platform::wayland::StartSessionForegroundFn kChecked =
    &quillet_start_session_foreground;
