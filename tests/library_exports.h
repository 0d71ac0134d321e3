#pragma once
// The shipped libraries' exports as the program calls them, and their lookup by name in a loaded library.

#include "common/engine_config.h"

#include <cstdint>
#include <dlfcn.h>

namespace quillet::test {

using StartEngine = int32_t (*)(profile_node*);
using StopEngine = void (*)();
using RecordCallback = void (*)(int32_t code, std::intptr_t user_value);
using SetHook = std::intptr_t (*)(int32_t with_delays, RecordCallback callback, std::intptr_t user_value);
using RemoveHook = int32_t (*)();
using GetRun = int32_t (*)();
using SetRun = int32_t (*)(const char*);

template <typename Function>
Function resolve(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace quillet::test
