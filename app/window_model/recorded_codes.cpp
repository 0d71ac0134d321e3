#include "app/window_model/recorded_codes.h"

#include "app/store/macro_data_store.h"
#include "common/macro_codes.h"

namespace quillet::window_model {
namespace {

// The record callback's own codes; any other negative code is a pause (kDelayBit and the milliseconds).
constexpr int32_t kStartCode = -1;
constexpr int32_t kStopCode = 0;

} // namespace

RecordedCodes::Decision RecordedCodes::take(int32_t code) {
    if (code == kStartCode) {
        return {Kind::start};
    }
    if (code == kStopCode) {
        return {Kind::stop};
    }
    if (code < 0) {
        // A pause before the first stored event means nothing to play back.
        if (!stored) {
            return {Kind::drop};
        }
        return {Kind::step, store::kDelayStep, static_cast<uint32_t>(code) & ~kDelayBit};
    }
    const auto event = static_cast<uint32_t>(code);
    if (!stored && is_release(event)) {
        return {Kind::drop};
    }
    stored = true;
    return {Kind::step, store::kEventStep, event};
}

} // namespace quillet::window_model
