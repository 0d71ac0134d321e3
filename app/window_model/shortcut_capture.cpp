#include "app/window_model/shortcut_capture.h"

#include "common/macro_codes.h"
#include "common/shortcut.h"

namespace quillet::window_model {

CaptureStep capture_step(int32_t code) {
    if (code == 0) {
        return {CaptureStep::Kind::stopped, 0};
    }
    const auto value = static_cast<uint32_t>(code);
    // The start code and the pauses have bit 31 set; a release ends nothing, since the press came first.
    if ((value & kDelayBit) != 0 || is_release(value)) {
        return {};
    }
    if (is_mouse_code(value)) {
        return {CaptureStep::Kind::mouse, 0};
    }
    if (!is_shortcut_code(value)) {
        return {};
    }
    return {CaptureStep::Kind::captured, value};
}

} // namespace quillet::window_model
