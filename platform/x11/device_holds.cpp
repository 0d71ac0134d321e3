#include "platform/x11/device_holds.h"

#include "platform/x11/fake_input.h"

#include <X11/extensions/XTest.h>

namespace quillet::platform::x11 {

DeviceHolds::DeviceHolds(Display* display, InjectedLog& injected) : display_(display), injected_(injected) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    has_xtest_ = XTestQueryExtension(display_, &event_base, &error_base, &major, &minor);
}

void DeviceHolds::set_devices(const InputDevices& devices) {
    master_of_ = devices.master_of;
    for (auto it = holds_.begin(); it != holds_.end();) {
        it = master_of_.count(it->first) ? std::next(it) : holds_.erase(it);
    }
    // A device that went sends no more releases: what we hold down for it is let go of now.
    for (auto it = keys_left_handed_on_.begin(); it != keys_left_handed_on_.end();) {
        if (master_of_.count(it->first)) {
            ++it;
            continue;
        }
        release_keys(it->second);
        it = keys_left_handed_on_.erase(it);
    }
}

void DeviceHolds::note(int device, bool key, unsigned detail, bool press) {
    if (!is_physical(device)) {
        return;
    }
    if (key && detail < 256) {
        keys_down_[device].set(detail, press);
        const auto left = keys_left_handed_on_.find(device);
        if (!press && left != keys_left_handed_on_.end() && left->second.test(detail)) {
            left->second.reset(detail);
            send({{FakeEvent::Kind::key, detail, false}});
            XFlush(display_);
        }
    } else if (!key && detail < 32) {
        buttons_down_[device].set(detail, press);
    }
}

void DeviceHolds::release_keys(const std::bitset<256>& keys) {
    std::vector<FakeEvent> releases;
    for (unsigned keycode = 0; keycode < keys.size(); ++keycode) {
        if (keys.test(keycode)) {
            releases.push_back({FakeEvent::Kind::key, keycode, false});
        }
    }
    send(releases);
    XFlush(display_);
}

bool DeviceHolds::other_button_down(int device, unsigned button) const {
    const auto found = buttons_down_.find(device);
    if (found == buttons_down_.end()) {
        return false;
    }
    // Works on a copy, so the recorded state stays as it is. With buttons 1 and 3 down, asking
    // about 1 leaves 3 and gives true; with only 1 down it gives false.
    std::bitset<32> others = found->second;
    if (button < others.size()) {
        others.reset(button);
    }
    return others.any();
}

void DeviceHolds::hold(const XIDeviceEvent& press) {
    const auto detail = static_cast<unsigned>(press.detail);
    const bool key = press.evtype == XI_KeyPress;
    // Noted before the hold copies the device's keys; DeviceHold::keyboard then takes the held key
    // out of its copy.
    note(press.deviceid, key, detail, true);
    holds_.insert_or_assign(press.deviceid, key ? DeviceHold::keyboard(detail, keys_down_[press.deviceid])
                                                : DeviceHold::pointer(detail, press.root_x, press.root_y));
}

void DeviceHolds::hand_on(const XIDeviceEvent& event, bool consumed) {
    const auto found = holds_.find(event.deviceid);
    if (found == holds_.end()) {
        return;
    }
    DeviceHold& hold = found->second;
    const auto detail = static_cast<unsigned>(event.detail);
    switch (event.evtype) {
    case XI_Motion:
        if (const auto move = hold.on_motion(event.root_x, event.root_y)) {
            XIWarpPointer(display_, master_of_[event.deviceid], None, None, 0, 0, 0, 0, move->dx, move->dy);
        }
        break;
    case XI_ButtonPress:
    case XI_ButtonRelease:
        note(event.deviceid, false, detail, event.evtype == XI_ButtonPress);
        send(hold.on_button(detail, event.evtype == XI_ButtonPress, consumed));
        break;
    case XI_KeyPress:
    case XI_KeyRelease:
        note(event.deviceid, true, detail, event.evtype == XI_KeyPress);
        send(hold.on_key(detail, event.evtype == XI_KeyPress, consumed));
        break;
    default:
        break;
    }
    if (hold.over()) {
        // A key pressed in the hold and still down: the server lets the device go, so its release will be heard
        // raw, and our XTest device would hold the key down for the applications for ever.
        keys_left_handed_on_[event.deviceid] |= hold.keys_handed_on();
        holds_.erase(found);
    }
    XFlush(display_);
}

// Heard back raw from our XTest device, what is handed on is ours and no second press for the sink.
void DeviceHolds::send(const std::vector<FakeEvent>& events) { send_fake_events(display_, injected_, events); }

} // namespace quillet::platform::x11
