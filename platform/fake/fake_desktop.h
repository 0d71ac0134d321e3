#pragma once
// A whole desktop of fakes, one a concern, sharing one record of changes, for the engine's and the recorder's
// tests and benchmarks. Each fake records every call made of it; a test reads them through the fake itself.

#include "platform/backend.h"
#include "platform/fake/fake_changes.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_foreground.h"
#include "platform/fake/fake_input_hooks.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_output.h"
#include "platform/fake/fake_program_start.h"
#include "platform/fake/fake_timer_resolution.h"

#include <chrono>
#include <cstddef>
#include <functional>

namespace quillet::platform {

class FakeDesktop final : public Backend {
public:
    explicit FakeDesktop(FakeClock::Kind clock_kind = FakeClock::Kind::virtual_time);
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // The fakes as the cores see them; the timer resolution is the desktop's (a Windows one has it).
    Desktop desktop() override;

    // Blocks until `done` holds (checked whenever a fake records something) or the timeout passes; tells which.
    bool wait_for(const std::function<bool(const FakeDesktop&)>& done, std::chrono::milliseconds timeout);
    bool wait_for_injected(std::size_t count, std::chrono::milliseconds timeout);
    void clear_records();

    FakeChanges changes;
    FakeInputHooks hooks{changes};
    FakeKeyboard keyboard;
    FakeForeground foreground{changes};
    FakeOutput output{changes};
    FakeClipboard clipboard{changes};
    FakeProgramStart programs{changes};
    FakeClock clock;
    FakeTimerResolution timer_resolution;
};

} // namespace quillet::platform
