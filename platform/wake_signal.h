#pragma once
// A flag a waiting thread can be woken by: the engine's worker sleeps on one until a press, stop or the desktop's
// word that the foreground changed.

#include <condition_variable>
#include <mutex>

namespace quillet::platform {

// Signalling never blocks for longer than a mutex hand-over.
class WakeSignal {
public:
    void signal() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_all();
    }
    // Clears the flag and tells whether it was set.
    bool consume() {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool was = signalled_;
        signalled_ = false;
        return was;
    }
    std::mutex& mutex() { return mutex_; }
    std::condition_variable& cv() { return cv_; }
    bool signalled_locked() const { return signalled_; }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

} // namespace quillet::platform
