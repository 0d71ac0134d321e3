#pragma once
// The shipped engine as the program loads it: by path, with its two engine exports resolved by name.

#include "common/exports.h"

#include <cstdio>
#include <dlfcn.h>

namespace quillet::bench {

struct EngineLibrary {
    // Says on standard error what is missing when the library cannot be used.
    explicit EngineLibrary(const char* path) {
        void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
            return;
        }
        start = reinterpret_cast<StartEngineFn>(dlsym(library, "start_engine"));
        stop = reinterpret_cast<StopEngineFn>(dlsym(library, "stop_engine"));
        if (!start || !stop) {
            std::fprintf(stderr, "%s lacks start_engine or stop_engine\n", path);
        }
    }
    bool loaded() const { return start && stop; }

    StartEngineFn start = nullptr;
    StopEngineFn stop = nullptr;
};

} // namespace quillet::bench
