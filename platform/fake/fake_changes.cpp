#include "platform/fake/fake_changes.h"

namespace quillet::platform {

void FakeChanges::note() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++changes_;
    }
    changed_.notify_all();
}

bool FakeChanges::wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen = changes_;
        }
        if (done()) {
            return true;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_until(lock, deadline, [this, seen] { return changes_ != seen; })) {
            lock.unlock();
            return done();
        }
    }
}

} // namespace quillet::platform
