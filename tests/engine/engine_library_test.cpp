// The shipped engine library, loaded by file name and bound by export name the way the program does it.

#include "common/exports.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>

namespace {

TEST(EngineLibrary, StartsAndStopsThroughItsExportsAndShowsNothingElse) {
    // Without a desktop to hook, every backend installs nothing and lets everything pass.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    void* library = dlopen(QUILLET_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto start_engine = reinterpret_cast<quillet::StartEngineFn>(dlsym(library, "start_engine"));
    const auto stop_engine = reinterpret_cast<quillet::StopEngineFn>(dlsym(library, "stop_engine"));
    ASSERT_NE(start_engine, nullptr);
    ASSERT_NE(stop_engine, nullptr);
    EXPECT_NE(dlsym(library, "start_engine_ex"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN7quillet6engine6Engine5startEPK12profile_nodePK16engine_extension"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN7quillet8platform12make_backendEv"), nullptr);

    auto block = std::make_unique<profile_node>();
    auto binding = std::make_unique<binding_node>();
    std::memset(block.get(), 0, sizeof *block);
    std::memset(binding.get(), 0, sizeof *binding);
    binding->code = 0x207;
    block->bindings = binding.get();

    EXPECT_NE(start_engine(block.get()), 1);
    EXPECT_EQ(start_engine(nullptr), 1) << "a second start is refused";
    stop_engine();
    stop_engine();
    EXPECT_NE(start_engine(nullptr), 1) << "stopped, it starts again";
    stop_engine();
    EXPECT_EQ(dlclose(library), 0);
}

} // namespace
