#pragma once
// What the recorder's codes mean while the shortcut dialog captures a combination: the first key pressed, with the
// modifiers held with it, is the shortcut; a mouse button or the wheel ends the capture with nothing taken; F12
// ends it inside the recorder (the stop code), which is why F12 can only be typed. Releases and pauses say nothing.

#include <cstdint>

namespace quillet::window_model {

struct CaptureStep {
    enum class Kind {
        ignored,  // go on capturing
        captured, // `keys` is the combination
        mouse,    // a mouse button or the wheel: the capture ends without a combination
        stopped,  // the recorder stopped by itself on F12 and has removed its hooks
    };
    Kind kind = Kind::ignored;
    uint32_t keys = 0;
};

CaptureStep capture_step(int32_t code);

} // namespace quillet::window_model
