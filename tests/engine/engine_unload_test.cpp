// The engine library as the program uses it at its end: stop, free the block, unload; with a worker that stop had
// to leave behind because the desktop hangs under it.

#include "common/exports.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <thread>

namespace {

using HoldQueries = void (*)(int32_t);
using SetForeground = void (*)(std::intptr_t, const char16_t*);
using ExecutableQueries = int32_t (*)();

template <typename Function>
Function resolve(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

TEST(EngineUnload, AWorkerLeftBehindOutlivesTheBlockAndTheLibrarysUnload) {
    void* library = dlopen(QUILLET_FAKE_DESKTOP_ENGINE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto start = resolve<quillet::StartEngineFn>(library, "start_engine");
    const auto stop = resolve<quillet::StopEngineFn>(library, "stop_engine");
    const auto hold = resolve<HoldQueries>(library, "fake_desktop_hold_executable_queries");
    const auto set_foreground = resolve<SetForeground>(library, "fake_desktop_set_foreground");
    const auto queries = resolve<ExecutableQueries>(library, "fake_desktop_executable_queries");
    ASSERT_TRUE(start && stop && hold && set_foreground && queries);

    auto block = std::make_unique<quillet::test::BlockBuilder>();
    block->bind(block->profile(u"", true), 0x207, 0);
    block->bind(block->profile(u"game.exe"), 0x20C, 0);
    ASSERT_NE(start(const_cast<profile_node*>(block->block())), 1);
    constexpr int32_t kHoldMs = 2000;
    hold(kHoldMs);
    set_foreground(2, u"/opt/game.exe");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (queries() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(queries(), 2) << "the worker is in the hanging query";

    stop();
    block->scrub();
    block.reset();
    dlclose(library);
    // The worker comes back from the desktop into the library's code and its configuration.
    std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
}

} // namespace
