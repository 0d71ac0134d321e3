#pragma once
// A keyboard that exists only in memory: the keys a test holds and the layout it sets, and every key asked about.

#include "platform/keyboard.h"

#include <map>
#include <mutex>
#include <vector>

namespace quillet::platform {

class FakeKeyboard final : public Keyboard {
public:
    bool key_held(uint32_t vk) override;
    uint32_t scan_code_of(uint32_t vk) override;

    void set_key_held(uint32_t vk, bool held);
    void set_scan_code(uint32_t vk, uint32_t scan);
    // The keys asked about, in order.
    std::vector<uint32_t> key_state_queries() const;
    void clear_records();

private:
    mutable std::mutex mutex_;
    std::map<uint32_t, bool> held_;
    std::map<uint32_t, uint32_t> scan_codes_;
    std::vector<uint32_t> queries_;
};

} // namespace quillet::platform
