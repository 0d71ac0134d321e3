#pragma once
// A sink for the backends' tests that holds their input thread, as a sink stuck on something would.

#include "platform/input_hooks.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quillet::test {

// Stays in its first call until it is let go (or, so that a failed test still ends, for half a minute), consumes
// everything, and counts the calls that come after it was told it is removed.
class StallingSink : public platform::InputSink {
public:
    platform::Verdict on_keyboard(const KeyEvent&) override { return heard(); }
    platform::Verdict on_mouse(const MouseEvent&) override { return heard(); }
    bool wait_until_stalled() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return stalled_; });
    }
    void let_go() {
        std::lock_guard<std::mutex> lock(mutex_);
        let_go_ = true;
        changed_.notify_all();
    }
    void removed() {
        std::lock_guard<std::mutex> lock(mutex_);
        removed_ = true;
    }
    int calls_after_removal() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_after_removal_;
    }

private:
    platform::Verdict heard() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (removed_) {
            ++calls_after_removal_;
        }
        if (!stalled_) {
            stalled_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(30), [&] { return let_go_; });
        }
        return platform::Verdict::consume;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stalled_ = false;
    bool let_go_ = false;
    bool removed_ = false;
    int calls_after_removal_ = 0;
};

} // namespace quillet::test
