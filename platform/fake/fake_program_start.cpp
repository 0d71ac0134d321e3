#include "platform/fake/fake_program_start.h"

namespace quillet::platform {

void FakeProgramStart::start(const std::u16string& program, const std::u16string& argument_line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        starts_.push_back({program, argument_line});
    }
    changes_.note();
}

std::vector<FakeProgramStart::Start> FakeProgramStart::starts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_;
}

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
    starts_.clear();
}

} // namespace quillet::platform
