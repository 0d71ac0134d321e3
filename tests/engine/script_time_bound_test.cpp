// The time bound of a test run, with a stand-in runner so the watchdog's part is seen on its own.

#include "engine/script/script_time_bound.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

namespace quillet::engine {
namespace {

using namespace std::chrono_literals;

struct BoundCase {
    std::optional<std::string> variable;
    std::chrono::milliseconds bound;
};

void set_bound_variable(const std::optional<std::string>& value) {
#if defined(_WIN32)
    // An empty value removes the variable there, which reads the same as an empty one.
    _putenv_s("QUILLET_SCRIPT_TIMEOUT_MS", value ? value->c_str() : "");
#else
    if (value) {
        ::setenv("QUILLET_SCRIPT_TIMEOUT_MS", value->c_str(), 1);
    } else {
        ::unsetenv("QUILLET_SCRIPT_TIMEOUT_MS");
    }
#endif
}

class BoundSetting : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundSetting, ComesFromTheEnvironmentAtEveryCall) {
    set_bound_variable(GetParam().variable);
    EXPECT_EQ(script_time_bound(), GetParam().bound);
    set_bound_variable(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Values, BoundSetting,
                         ::testing::Values(BoundCase{std::nullopt, 10000ms}, BoundCase{"", 10000ms},
                                           BoundCase{"250", 250ms}, BoundCase{"600000", 600000ms},
                                           BoundCase{"0", 10000ms}, BoundCase{"-5", 10000ms}, BoundCase{"abc", 10000ms},
                                           BoundCase{"12x", 10000ms}));

// A script that only ends when it has been interrupted `needed` times, as a script does that is interrupted
// before it has started or that catches the first stops.
class StubbornRunner : public ScriptRunner {
public:
    explicit StubbornRunner(int needed) : needed_(needed) {}
    int run(const char*) override {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return interrupts_ >= needed_; });
        return -1;
    }
    void interrupt() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++interrupts_;
        }
        changed_.notify_all();
    }
    int interrupts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return interrupts_;
    }

private:
    const int needed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int interrupts_ = 0;
};

TEST(RunScriptWithin, InterruptsAgainUntilTheScriptGivesUp) {
    StubbornRunner runner(3);
    EXPECT_EQ(run_script_within(runner, "", 20ms), -1);
    EXPECT_GE(runner.interrupts(), 3);
}

class QuickRunner : public ScriptRunner {
public:
    int run(const char* script) override { return std::string(script) == "ok" ? 0 : -1; }
    void interrupt() override { ++interrupts; }
    int interrupts = 0;
};

TEST(RunScriptWithin, ScriptEndingInTimeIsNeverInterrupted) {
    QuickRunner runner;
    EXPECT_EQ(run_script_within(runner, "ok", 10s), 0);
    EXPECT_EQ(run_script_within(runner, "bad", 10s), -1);
    EXPECT_EQ(runner.interrupts, 0);
}

} // namespace
} // namespace quillet::engine
