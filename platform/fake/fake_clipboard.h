#pragma once
// A clipboard that exists only in memory: every text it took, in order, or a refusal when a test asks for one.

#include "platform/clipboard.h"
#include "platform/fake/fake_changes.h"

#include <mutex>
#include <vector>

namespace quillet::platform {

class FakeClipboard final : public Clipboard {
public:
    explicit FakeClipboard(FakeChanges& changes) : changes_(changes) {}

    bool set_text(const std::u16string& text) override;

    void set_fails(bool fails);
    std::vector<std::u16string> writes() const;
    void clear_records();

private:
    FakeChanges& changes_;
    mutable std::mutex mutex_;
    bool fails_ = false;
    std::vector<std::u16string> writes_;
};

} // namespace quillet::platform
