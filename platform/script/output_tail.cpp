#include "platform/script/output_tail.h"

namespace quillet::platform {

void OutputTail::add(std::string_view chunk) {
    kept_.append(chunk);
    if (kept_.size() > bytes_) {
        kept_.erase(0, kept_.size() - bytes_);
        cut_ = true;
    }
}

std::string OutputTail::text() const {
    if (!cut_) {
        return kept_;
    }
    const std::size_t line_end = kept_.find('\n');
    if (line_end == std::string::npos || line_end + 1 == kept_.size()) {
        return kept_;
    }
    return kept_.substr(line_end + 1);
}

} // namespace quillet::platform
