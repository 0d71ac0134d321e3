#include "platform/fake/fake_program_start.h"

namespace quillet::platform {

void FakeProgramStart::open(Opening what, const std::u16string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({what, path});
    }
    changes_.note();
}

std::vector<FakeProgramStart::Call> FakeProgramStart::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void FakeProgramStart::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

} // namespace quillet::platform
