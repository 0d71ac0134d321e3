#include "platform/x11/held_answers.h"

namespace quillet::platform::x11 {
namespace {

// Server times are milliseconds that wrap around after 49 days.
bool earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

} // namespace

void HeldAnswers::drop(const Kept& kept) {
    (kept.verdict == Verdict::consume ? dropped_.consumed : dropped_.passed) += 1;
}

void HeldAnswers::keep(Kind kind, unsigned detail, uint32_t server_time, Verdict verdict, uint64_t now_ms) {
    std::deque<Kept>& answers = kept_[{kind, detail}];
    if (answers.size() >= kMaxKept) {
        drop(answers.front());
        answers.pop_front();
    }
    answers.push_back({server_time, verdict, now_ms});
}

std::optional<Verdict> HeldAnswers::take(Kind kind, unsigned detail, uint32_t server_time) {
    const auto found = kept_.find({kind, detail});
    if (found == kept_.end()) {
        return std::nullopt;
    }
    std::deque<Kept>& answers = found->second;
    while (!answers.empty() && earlier(answers.front().server_time, server_time)) {
        drop(answers.front());
        answers.pop_front();
    }
    std::optional<Verdict> answer;
    if (!answers.empty() && answers.front().server_time == server_time) {
        answer = answers.front().verdict;
        answers.pop_front();
    }
    if (answers.empty()) {
        kept_.erase(found);
    }
    return answer;
}

HeldAnswers::Dropped HeldAnswers::take_dropped(uint64_t now_ms) {
    for (auto it = kept_.begin(); it != kept_.end();) {
        std::deque<Kept>& answers = it->second;
        while (!answers.empty() && now_ms - answers.front().kept_ms >= kMatchMs) {
            drop(answers.front());
            answers.pop_front();
        }
        it = answers.empty() ? kept_.erase(it) : std::next(it);
    }
    const Dropped dropped = dropped_;
    dropped_ = {};
    return dropped;
}

} // namespace quillet::platform::x11
