#pragma once
// What the three soaks share: a seeded random plan of presses and releases of bound and unbound buttons and keys,
// profile switches, engine restarts and (where devices can be made) unplugging and plugging a device, for a given
// time; the tallies each soak keeps; and the report they print. Every bound input is bound in every profile, each
// profile's macro typing a key of its own, so each bound press that reaches a running engine plays exactly one
// macro whatever profile is in force: the soak expects one macro a bound press and counts the macros' keys.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace quillet::soak {

using Clock = std::chrono::steady_clock;

// One of the inputs the plan presses; what each stands for is the soak's own.
struct PlanInput {
    const char* name;
    bool bound;
    bool button;
};
// Two buttons and two keys: the fourth mouse button and F9 are bound, the left button and A are not.
inline const std::vector<PlanInput> kInputs = {
    {"x1", true, true}, {"left", false, true}, {"f9", true, false}, {"a", false, false}};

enum class Step { press, release, switch_profile, restart_engine, replug, pause };

struct PlannedStep {
    Step step = Step::pause;
    std::size_t input = 0; // press and release
    std::chrono::microseconds pause{0};
};

class SoakPlan {
public:
    SoakPlan(std::chrono::seconds length, bool can_replug, unsigned seed = 27)
        : end_(Clock::now() + length), can_replug_(can_replug), random_(seed), held_(kInputs.size(), false) {}

    bool running() const { return Clock::now() < end_; }

    // The next step. A press comes only for an input not held, a release only for one held; held inputs are let go
    // within a tenth of a second (below any key repeat's delay); a switch, restart or replug comes only while
    // nothing is held, about every two, seven and eleven seconds.
    PlannedStep next() {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < held_.size(); ++i) {
            if (held_[i] && now >= release_at_[i]) {
                held_[i] = false;
                return {Step::release, i, {}};
            }
        }
        if (nothing_held()) {
            if (now >= next_switch_) {
                next_switch_ = now + around(std::chrono::milliseconds(2000));
                return {Step::switch_profile, 0, {}};
            }
            if (now >= next_restart_) {
                next_restart_ = now + around(std::chrono::milliseconds(7000));
                return {Step::restart_engine, 0, {}};
            }
            if (can_replug_ && now >= next_replug_) {
                next_replug_ = now + around(std::chrono::milliseconds(11000));
                return {Step::replug, 0, {}};
            }
        }
        std::uniform_int_distribution<std::size_t> which(0, kInputs.size() - 1);
        const std::size_t input = which(random_);
        // A bound button pressed while another button of its mouse is held is given to the window under the
        // pointer on X11, by the server's rule: the plan leaves that case out, so that every bound press it makes
        // plays its macro on every backend.
        const bool left_out = kInputs[input].bound && kInputs[input].button && other_button_held(input);
        if (!held_[input] && !left_out && std::bernoulli_distribution(0.6)(random_)) {
            held_[input] = true;
            release_at_.resize(kInputs.size());
            release_at_[input] = now + std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 100)(random_));
            return {Step::press, input, {}};
        }
        return {Step::pause, 0, std::chrono::microseconds(std::uniform_int_distribution<int>(200, 15000)(random_))};
    }

    bool nothing_held() const {
        for (const bool held : held_) {
            if (held) {
                return false;
            }
        }
        return true;
    }
    // The inputs held when the time ran out, for the soak to let go.
    std::vector<std::size_t> held() const {
        std::vector<std::size_t> inputs;
        for (std::size_t i = 0; i < held_.size(); ++i) {
            if (held_[i]) {
                inputs.push_back(i);
            }
        }
        return inputs;
    }

private:
    bool other_button_held(std::size_t input) const {
        for (std::size_t other = 0; other < kInputs.size(); ++other) {
            if (other != input && kInputs[other].button && held_[other]) {
                return true;
            }
        }
        return false;
    }

    Clock::duration around(std::chrono::milliseconds mean) {
        return std::chrono::milliseconds(
            std::uniform_int_distribution<int>(mean.count() / 2, mean.count() * 3 / 2)(random_));
    }

    const Clock::time_point end_;
    const bool can_replug_;
    std::mt19937 random_;
    std::vector<bool> held_;
    std::vector<Clock::time_point> release_at_ = std::vector<Clock::time_point>(kInputs.size());
    Clock::time_point next_switch_ = Clock::now() + std::chrono::seconds(1);
    Clock::time_point next_restart_ = Clock::now() + std::chrono::seconds(5);
    Clock::time_point next_replug_ = Clock::now() + std::chrono::seconds(8);
};

// Kilobytes of resident memory of a process (this one for 0), as /proc tells it; -1 when it cannot be read.
inline long resident_kb(pid_t pid = 0) {
    std::ifstream status(pid == 0 ? std::string("/proc/self/status") : "/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

struct Tally {
    long sent = 0;                // presses and releases the soak sent
    long seen = 0;                // what the desktop reported back of them (the soak says where it looked)
    long to_see = -1;             // how many of them it should report; all when negative
    bool seen_may_repeat = false; // where the desktop may report one of them twice, seen need only reach to_see
    long passed = -1;             // of those, what went on to applications, where the soak can tell
    long expected = 0;            // bound presses sent while the engine ran
    long played = 0;              // macros the engine played, counted by their keys
    long switches = 0;
    long restarts = 0;
    long replugs = 0;
    std::vector<std::string> held_at_end; // what the desktop still holds after the last release
    long host_kb_start = -1;
    long host_kb_end = -1;
    long window_kb_start = -1; // the program's window, where the soak runs one beside the engine
    long window_kb_end = -1;
};

// Prints the report; true when nothing is off (every sent input seen, every expected macro played and no more,
// nothing left held).
inline bool report(const char* backend, const char* seen_where, double seconds, const Tally& t) {
    // The figures come first, whatever they say: a soak that stops at the first fault tells nothing of the rest.
    std::printf("soak %s, %.0f s: %ld profile switches, %ld engine restarts, %ld device replugs\n", backend, seconds,
                t.switches, t.restarts, t.replugs);
    const long to_see = t.to_see < 0 ? t.sent : t.to_see;
    std::printf("  events sent %ld, seen %ld of %ld%s (%s)", t.sent, t.seen, to_see,
                t.seen_may_repeat ? " at least" : "", seen_where);
    if (t.passed >= 0) {
        std::printf(", passed on %ld", t.passed);
    }
    std::printf("\n");
    std::printf("  macros expected %ld, played %ld\n", t.expected, t.played);
    std::string held;
    for (const std::string& name : t.held_at_end) {
        held += " " + name;
    }
    std::printf("  left held:%s\n", held.empty() ? " nothing" : held.c_str());
    std::printf("  engine host memory %ld kB at start, %ld kB at end\n", t.host_kb_start, t.host_kb_end);
    if (t.window_kb_start >= 0) {
        std::printf("  window memory %ld kB at start, %ld kB at end\n", t.window_kb_start, t.window_kb_end);
    }
    const bool all_seen = t.seen_may_repeat ? t.seen >= to_see : t.seen == to_see;
    const bool sound = all_seen && t.played == t.expected && t.held_at_end.empty();
    std::printf("  %s\n", sound ? "sound" : "NOT SOUND");
    std::fflush(stdout);
    return sound;
}

// Waits until `done` holds, for at most `limit`; whether it held.
template <typename Done>
bool settle(Done done, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    const auto give_up = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= give_up) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The soak's time from its command line: --seconds N (default 1800); the program to watch: --window-pid P;
// --strict: the exit status says whether the run was sound (else only whether it ran).
struct Options {
    int seconds = 1800;
    pid_t window_pid = 0;
    bool strict = false;
};
inline Options read_options(int argc, char** argv, int first) {
    Options options;
    for (int i = first; i < argc; ++i) {
        if (std::string(argv[i]) == "--strict") {
            options.strict = true;
        } else if (i + 1 >= argc) {
            break;
        } else if (std::string(argv[i]) == "--seconds") {
            options.seconds = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::string(argv[i]) == "--window-pid") {
            options.window_pid = static_cast<pid_t>(std::atoi(argv[i + 1]));
        }
    }
    return options;
}

} // namespace quillet::soak
