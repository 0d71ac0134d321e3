#pragma once
// Input events as a desktop reports them, for the event scripts of the engine's and the recorder's tests.

#include "common/input_records.h"

#include <cstdint>

namespace quillet::test {

inline KeyEvent key(KeyAction action, uint32_t vk, uint32_t scan, uint32_t time = 0) {
    KeyEvent event;
    event.action = action;
    event.vk = vk;
    event.scan = scan;
    event.time = time;
    return event;
}
inline KeyEvent key_down(uint32_t vk, uint32_t scan, uint32_t time = 0) {
    return key(KeyAction::press, vk, scan, time);
}
inline KeyEvent key_up(uint32_t vk, uint32_t scan, uint32_t time = 0) {
    return key(KeyAction::release, vk, scan, time);
}
inline KeyEvent sys_key_down(uint32_t vk, uint32_t scan, uint32_t time = 0) {
    return key(KeyAction::system_press, vk, scan, time);
}
inline KeyEvent sys_key_up(uint32_t vk, uint32_t scan, uint32_t time = 0) {
    return key(KeyAction::system_release, vk, scan, time);
}
inline KeyEvent extended(KeyEvent event) {
    event.extended = true;
    return event;
}

inline MouseEvent button(MouseAction action, MouseButton which, uint32_t time = 0) {
    MouseEvent event;
    event.action = action;
    event.button = which;
    event.time = time;
    return event;
}
inline MouseEvent button_down(MouseButton which, uint32_t time = 0) { return button(MouseAction::press, which, time); }
inline MouseEvent button_up(MouseButton which, uint32_t time = 0) { return button(MouseAction::release, which, time); }
inline MouseEvent wheel(int32_t delta, uint32_t time = 0, MouseAction axis = MouseAction::wheel) {
    MouseEvent event;
    event.action = axis;
    event.wheel_delta = delta;
    event.time = time;
    return event;
}
inline MouseEvent movement(uint32_t time = 0) {
    MouseEvent event;
    event.time = time;
    return event;
}

// Synthetic input, ours or another program's.
template <typename Event>
Event injected(Event event) {
    event.injected = true;
    return event;
}
// An event the desktop only shows (a Windows hook call that is no action).
template <typename Event>
Event look_only(Event event) {
    event.look_only = true;
    return event;
}

} // namespace quillet::test
