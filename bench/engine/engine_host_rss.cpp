// What hosting the engine costs a process, the way the program hosts it: the library loaded by name, the engine
// started on an empty configuration and left idle, then one script check. Prints the load time and the resident
// size (VmRSS) at each stage, in KiB. The display is left out so the figures do not depend on an X server.
// Usage: engine_host_rss ENGINE_LIBRARY

#include "common/exports.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <dlfcn.h>

namespace {

long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

template <typename Function>
Function bound(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_host_rss ENGINE_LIBRARY\n");
        return 2;
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const long before = resident_kib();
    const auto load_start = std::chrono::steady_clock::now();
    // As QLibrary loads it.
    void* library = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
    const auto load_time = std::chrono::steady_clock::now() - load_start;
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    const auto start_engine = bound<quillet::StartEngineFn>(library, "start_engine");
    const auto stop_engine = bound<quillet::StopEngineFn>(library, "stop_engine");
    const auto check_script = bound<quillet::CheckScriptFn>(library, "check_script");
    if (start_engine == nullptr || stop_engine == nullptr || check_script == nullptr) {
        std::fprintf(stderr, "the library lacks an export\n");
        return 1;
    }
    const long loaded = resident_kib();
    start_engine(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long idle = resident_kib();
    const int32_t checked = check_script("total = sum(range(1000))\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long after_script = resident_kib();
    stop_engine();

    std::printf("load_us %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(load_time).count()));
    std::printf("rss_kib before_load %ld loaded %ld engine_idle %ld after_one_script %ld\n", before, loaded, idle,
                after_script);
    std::printf("script_check %d\n", checked);
    return 0;
}
