#include "engine/script/script_time_bound.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace quillet::engine {

namespace {

// An interrupt that arrives before the interpreter is up has nothing to stop, so the watchdog repeats it.
constexpr std::chrono::milliseconds kInterruptRepeat{50};

} // namespace

std::chrono::milliseconds script_time_bound() {
    const char* text = std::getenv("QUILLET_SCRIPT_TIMEOUT_MS");
    if (text == nullptr || *text == '\0') {
        return kDefaultScriptTimeBound;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (*end != '\0' || value <= 0) {
        return kDefaultScriptTimeBound;
    }
    return std::chrono::milliseconds(value);
}

int run_script_within(ScriptRunner& runner, const char* utf8_script, std::chrono::milliseconds bound) {
    std::mutex mutex;
    std::condition_variable finished_changed;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (finished_changed.wait_for(lock, bound, [&] { return finished; })) {
            return;
        }
        do {
            runner.interrupt();
        } while (!finished_changed.wait_for(lock, kInterruptRepeat, [&] { return finished; }));
    });
    const int result = runner.run(utf8_script);
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    finished_changed.notify_all();
    watchdog.join();
    return result;
}

} // namespace quillet::engine
