#pragma once
// Input events in the program's own terms. Every backend turns its native events into these (the Windows hooks'
// records, X input, the kernel's input events), so code forming and matching never see a platform type.

#include <cstdint>

namespace quillet {

// A key going down or up. A system key is one typed with Alt held and Ctrl not, or F10: the Macro event code marks
// its release apart from a plain one.
enum class KeyAction { press, release, system_press, system_release };

struct KeyEvent {
    KeyAction action = KeyAction::press;
    // The key's virtual key: the numbering the Macro event code's modifier keys are named in.
    uint32_t vk = 0;
    // Its set-1 scan code (only the low byte counts); 0 when the desktop names none, and the layout is asked then.
    uint32_t scan = 0;
    // The extended (E0) key of a scan code: right Ctrl and Alt, the arrows and the block above them, keypad Enter.
    bool extended = false;
    // Synthetic input, ours or another program's: passed on untouched, never matched nor recorded.
    bool injected = false;
    // The desktop only shows the event and hands nothing over (a Windows hook call that is no action): the engine
    // lets it pass, the recorder takes it and reports nothing.
    bool look_only = false;
    // Milliseconds, as the desktop stamps the event; it wraps.
    uint32_t time = 0;
};

enum class MouseAction { move, press, release, wheel, horizontal_wheel };
enum class MouseButton { none, left, right, middle, x1, x2 };

// One notch of a wheel, as `MouseEvent::wheel_delta` counts it.
constexpr int32_t kWheelNotch = 120;

struct MouseEvent {
    MouseAction action = MouseAction::move;
    // The button of a press or release.
    MouseButton button = MouseButton::none;
    // A wheel's turn: kWheelNotch a notch, positive forward (away from the user) or to the right.
    int32_t wheel_delta = 0;
    bool injected = false;
    bool look_only = false;
    uint32_t time = 0;
};

} // namespace quillet
