// The engine library's exports over the in-memory desktop, with a few more exports that let a test steer that
// desktop from outside the library.

#include "common/library_export.h"
#include "engine/core/script_runner.h"
#include "platform/fake/fake_desktop.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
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

// What the engine injected so far, one input a line: "key 0x1e", "vk 0xa0 up", "button left", "wheel 120".
QUILLET_EXPORT const char* QUILLET_CDECL fake_desktop_injected() {
    static std::string text;
    text.clear();
    // The desktop is made with the engine, at its first start or play.
    if (desktop == nullptr) {
        return text.c_str();
    }
    char line[64];
    for (const quillet::platform::InjectedInput& in : desktop->output.injected()) {
        using Kind = quillet::platform::InjectedInput::Kind;
        const char* const up = in.release ? " up" : "";
        if (in.kind == Kind::key) {
            std::snprintf(line, sizeof line, "%s 0x%x%s%s\n", in.by_scan_code ? "key" : "vk",
                          in.by_scan_code ? in.scan : in.vk, in.extended ? " extended" : "", up);
        } else if (in.kind == Kind::button) {
            std::snprintf(line, sizeof line, "button %d%s\n", static_cast<int>(in.button), up);
        } else {
            std::snprintf(line, sizeof line, "wheel %d\n", in.wheel_delta);
        }
        text += line;
    }
    return text.c_str();
}
