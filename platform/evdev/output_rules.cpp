#include "platform/evdev/output_rules.h"

#include <linux/input-event-codes.h>

namespace quillet::platform::evdev {

std::vector<InputEvent> releases_before(const std::vector<InputEvent>& frames, const KeySet& held_there) {
    std::vector<InputEvent> releases;
    if (held_there.none()) {
        return releases;
    }
    KeySet released;
    for (const InputEvent& event : frames) {
        if (event.type == EV_KEY && event.value == 1 && event.code < held_there.size() && held_there[event.code] &&
            !released[event.code]) {
            released[event.code] = true;
            releases.push_back({EV_KEY, event.code, 0});
        }
    }
    if (!releases.empty()) {
        releases.push_back({EV_SYN, SYN_REPORT, 0});
    }
    return releases;
}

std::vector<InputEvent> without_repeats(const std::vector<InputEvent>& frames) {
    std::vector<InputEvent> kept;
    kept.reserve(frames.size());
    std::size_t frame_start = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const InputEvent& event = frames[i];
        if (event.type == EV_KEY && event.value == 2) {
            if (kept.size() > frame_start && kept.back().type == EV_MSC && kept.back().code == MSC_SCAN) {
                kept.pop_back();
            }
            continue;
        }
        if (event.type == EV_SYN && event.code == SYN_REPORT) {
            if (kept.size() == frame_start) {
                continue;
            }
            kept.push_back(event);
            frame_start = kept.size();
            continue;
        }
        kept.push_back(event);
    }
    return kept;
}

} // namespace quillet::platform::evdev
