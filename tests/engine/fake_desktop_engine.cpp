// The engine library's exports over the in-memory desktop, with a few more exports that let a test steer that
// desktop from outside the library.

#include "common/library_export.h"
#include "engine/core/script_runner.h"
#include "platform/fake/fake_desktop.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

quillet::platform::FakeDesktop* desktop = nullptr;

struct NoScripts : quillet::engine::ScriptRunner {
    int run(const char*) override { return 0; }
    void interrupt() override {}
};

} // namespace

namespace quillet::platform {

std::unique_ptr<Backend> make_backend() {
    auto fake = std::make_unique<FakeDesktop>(FakeClock::Kind::real_time);
    desktop = fake.get();
    return fake;
}

} // namespace quillet::platform

namespace quillet::engine {

std::unique_ptr<ScriptRunner> make_script_runner() { return std::make_unique<NoScripts>(); }

} // namespace quillet::engine

QUILLET_EXPORT void QUILLET_CDECL fake_desktop_hold_executable_queries(int32_t ms) {
    desktop->foreground.set_application_query_hold(std::chrono::milliseconds(ms));
}

QUILLET_EXPORT void QUILLET_CDECL fake_desktop_set_foreground(std::intptr_t window, const char16_t* path) {
    desktop->foreground.set_foreground(window, path);
}

QUILLET_EXPORT int32_t QUILLET_CDECL fake_desktop_executable_queries() {
    return desktop->foreground.application_queries();
}
