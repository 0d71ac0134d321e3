#include "platform/fake/fake_clipboard.h"

namespace quillet::platform {

bool FakeClipboard::set_text(const std::u16string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fails_) {
            return false;
        }
        writes_.push_back(text);
    }
    changes_.note();
    return true;
}

void FakeClipboard::set_fails(bool fails) {
    std::lock_guard<std::mutex> lock(mutex_);
    fails_ = fails;
}

std::vector<std::u16string> FakeClipboard::writes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
}

void FakeClipboard::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    writes_.clear();
}

} // namespace quillet::platform
