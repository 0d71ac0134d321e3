#pragma once
// An autostart entry that exists only in memory.

#include "platform/autostart.h"

#include <optional>

namespace quillet::platform {

class FakeAutostart : public Autostart {
public:
    bool exists() override { return entry_.has_value(); }
    bool write(const std::u16string& command) override {
        entry_ = command;
        return true;
    }
    bool remove() override {
        const bool had = entry_.has_value();
        entry_.reset();
        return had;
    }
    const std::optional<std::u16string>& entry() const { return entry_; }

private:
    std::optional<std::u16string> entry_;
};

} // namespace quillet::platform
