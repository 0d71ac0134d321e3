#include "platform/fake/fake_desktop.h"

namespace quillet::platform {

FakeDesktop::FakeDesktop(FakeClock::Kind clock_kind) : clock(changes, clock_kind) {}

Desktop FakeDesktop::desktop() {
    return Desktop{hooks, keyboard, foreground, output, clipboard, programs, clock, &timer_resolution};
}

bool FakeDesktop::wait_for(const std::function<bool(const FakeDesktop&)>& done, std::chrono::milliseconds timeout) {
    return changes.wait_for([&] { return done(*this); }, timeout);
}

bool FakeDesktop::wait_for_injected(std::size_t count, std::chrono::milliseconds timeout) {
    return wait_for([count](const FakeDesktop& fake) { return fake.output.injected().size() >= count; }, timeout);
}

void FakeDesktop::clear_records() {
    hooks.clear_records();
    keyboard.clear_records();
    foreground.clear_records();
    output.clear_records();
    clipboard.clear_records();
    programs.clear_records();
    clock.clear_records();
}

} // namespace quillet::platform
