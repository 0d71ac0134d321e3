#include "platform/script/output_cap.h"

#include "common/library_log.h"

#include <string>

namespace quillet::platform {

std::string_view OutputCap::keep(std::string_view chunk) {
    // With 100 left, a 250-byte chunk yields its first 100 and adds 150 to `dropped_`.
    const std::size_t kept = chunk.size() < left_ ? chunk.size() : left_;
    left_ -= kept;
    dropped_ += chunk.size() - kept;
    return chunk.substr(0, kept);
}

void OutputCap::report() const {
    if (dropped_ > 0) {
        log_line(LogLevel::warning, "script output cut after %s bytes, %s more dropped", std::to_string(bytes_).c_str(),
                 std::to_string(dropped_).c_str());
    }
}

} // namespace quillet::platform
