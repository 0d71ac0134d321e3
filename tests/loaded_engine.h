#pragma once
// A fixture for the tests of the shipped engine library: loaded as the program loads it (QUILLET_ENGINE_LIBRARY
// names the file), its start and stop looked up, and stopped after each test.

#include "tests/library_exports.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace quillet::test {

class LoadedEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(QUILLET_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        start_ = resolve<StartEngineFn>(library_, "start_engine");
        stop_ = resolve<StopEngineFn>(library_, "stop_engine");
        ASSERT_TRUE(start_ && stop_);
    }
    void TearDown() override {
        if (stop_) {
            stop_();
        }
    }

    void* library_ = nullptr;
    StartEngineFn start_ = nullptr;
    StopEngineFn stop_ = nullptr;
};

} // namespace quillet::test
