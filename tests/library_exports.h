#pragma once
// The shipped libraries' exports as the program calls them, and their lookup by name in a loaded library.

#include "common/exports.h"

#include <dlfcn.h>

namespace quillet::test {

template <typename Function>
Function resolve(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace quillet::test
