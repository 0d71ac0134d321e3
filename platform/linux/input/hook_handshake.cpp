#include "platform/linux/input/hook_handshake.h"

#include <algorithm>

namespace quillet::platform::linux_desktop {

void HookHandshake::install(HookKind kind, InputSink& sink, HookScope scope) {
    std::lock_guard<std::mutex> lock(mutex_);
    (kind == HookKind::keyboard ? wanted_.keyboard : wanted_.mouse) = &sink;
    (kind == HookKind::keyboard ? wanted_.keyboard_scope : wanted_.mouse_scope) = scope;
}

bool HookHandshake::remove(HookKind kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    InputSink*& sink = kind == HookKind::keyboard ? wanted_.keyboard : wanted_.mouse;
    const bool was_installed = sink != nullptr;
    sink = nullptr;
    return was_installed;
}

void HookHandshake::set_codes(const std::vector<uint32_t>& codes) {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_.codes = codes;
}

uint64_t HookHandshake::request() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ++requested_;
}

uint64_t HookHandshake::last_request() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

HookHandshake::Answer HookHandshake::wait_for(uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    applied_cv_.wait_for(lock, kApplyTimeout, [&] { return applied_ >= ticket || ended_; });
    if (applied_ >= ticket) {
        return Answer::applied;
    }
    return ended_ ? Answer::ended : Answer::timed_out;
}

bool HookHandshake::due() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return applied_ < requested_;
}

std::pair<HookRequests, uint64_t> HookHandshake::take() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {wanted_, requested_};
}

void HookHandshake::applied(uint64_t ticket) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        applied_ = std::max(applied_, ticket);
    }
    applied_cv_.notify_all();
}

void HookHandshake::end() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    applied_cv_.notify_all();
}

bool HookHandshake::ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

} // namespace quillet::platform::linux_desktop
