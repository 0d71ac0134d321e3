#pragma once
// The physical devices as the input thread follows them: which of their buttons and keys are down, and the hold of
// a device between a consumed press and its release. While the server gives a held device to us alone, what it does
// besides the held button or key is handed on: presses and releases through our XTest devices, motion by moving the
// pointer of its master.

#include "platform/x11/device_hold.h"
#include "platform/x11/injected_log.h"
#include "platform/x11/input_devices.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <bitset>
#include <map>

namespace quillet::platform::x11 {

class DeviceHolds {
public:
    DeviceHolds(Display* display, InjectedLog& injected);

    // Whether what a held device does can be handed on; without XTest no device is held.
    bool can_hold() const { return has_xtest_; }
    // The devices now attached; holds of devices that went are forgotten.
    void set_devices(const InputDevices& devices);
    bool is_physical(int device) const { return master_of_.count(device) != 0; }
    bool holding(int device) const { return holds_.count(device) != 0; }

    // A press or release heard raw; the release of a key handed on while the device was held, heard after the hold,
    // is handed on too.
    void note(int device, bool key, unsigned detail, bool press);
    bool other_button_down(int device, unsigned button) const;

    // Holds the device whose press was consumed; the server holds it until its release.
    void hold(const XIDeviceEvent& press);
    // An event of a held device; `consumed` is the answer to a press. Hands on what the hold says, and forgets the
    // hold when the server lets go of the device.
    void hand_on(const XIDeviceEvent& event, bool consumed);

private:
    void send(const std::vector<FakeEvent>& events);
    void release_keys(const std::bitset<256>& keys);

    Display* const display_;
    InjectedLog& injected_;
    bool has_xtest_ = false;
    std::map<int, int> master_of_;
    std::map<int, std::bitset<32>> buttons_down_;
    std::map<int, std::bitset<256>> keys_down_;
    std::map<int, DeviceHold> holds_;
    // Keys our XTest device pressed for a held device and the device had still down when its hold ended.
    std::map<int, std::bitset<256>> keys_left_handed_on_;
};

} // namespace quillet::platform::x11
