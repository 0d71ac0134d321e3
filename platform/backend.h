#pragma once
// The seam between the engine and recorder cores and the desktop: one small interface per concern, gathered as a
// Desktop. A backend (Win32, X11, the kernel's devices, or the test fakes) implements them and knows nothing of
// the cores' tables.

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/foreground_source.h"
#include "platform/input_hooks.h"
#include "platform/keyboard.h"
#include "platform/output.h"
#include "platform/program_start.h"

#include <memory>

namespace quillet::platform {

// The desktop as the cores use it. Every part stays its backend's; `timer_resolution` is null where waits are
// already as fine as a macro needs.
struct Desktop {
    InputHooks& hooks;
    Keyboard& keyboard;
    ForegroundSource& foreground;
    Output& output;
    Clipboard& clipboard;
    ProgramStart& programs;
    Clock& clock;
    TimerResolution* timer_resolution = nullptr;
};

// Owns the parts of one desktop for as long as a library uses them.
class Backend {
public:
    virtual ~Backend() = default;
    virtual Desktop desktop() = 0;
};

// The desktop's backend, as linked into the library that calls it.
std::unique_ptr<Backend> make_backend();

} // namespace quillet::platform
