#include "platform/fake/fake_keyboard.h"

namespace quillet::platform {

bool FakeKeyboard::key_held(uint32_t vk) {
    std::lock_guard<std::mutex> lock(mutex_);
    queries_.push_back(vk);
    const auto it = held_.find(vk);
    return it != held_.end() && it->second;
}

uint32_t FakeKeyboard::scan_code_of(uint32_t vk) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = scan_codes_.find(vk);
    return it != scan_codes_.end() ? it->second : 0;
}

void FakeKeyboard::set_key_held(uint32_t vk, bool held) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_[vk] = held;
}

void FakeKeyboard::set_scan_code(uint32_t vk, uint32_t scan) {
    std::lock_guard<std::mutex> lock(mutex_);
    scan_codes_[vk] = scan;
}

std::vector<uint32_t> FakeKeyboard::key_state_queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

void FakeKeyboard::clear_records() {
    std::lock_guard<std::mutex> lock(mutex_);
    queries_.clear();
}

} // namespace quillet::platform
