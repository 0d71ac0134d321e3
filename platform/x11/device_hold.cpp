#include "platform/x11/device_hold.h"

namespace quillet::platform::x11 {

DeviceHold DeviceHold::pointer(unsigned button, double x, double y) {
    DeviceHold hold(true, button);
    hold.x_ = x;
    hold.y_ = y;
    if (button < hold.buttons_down_.size()) {
        hold.buttons_down_.set(button);
    }
    return hold;
}

DeviceHold DeviceHold::keyboard(unsigned keycode, const std::bitset<256>& keys_down) {
    DeviceHold hold(false, keycode);
    hold.keys_down_before_ = keys_down;
    if (keycode < hold.keys_down_before_.size()) {
        hold.keys_down_before_.reset(keycode);
    }
    return hold;
}

std::vector<FakeEvent> DeviceHold::on_button(unsigned button, bool press, bool consumed) {
    if (!pointer_ || over_ || button >= buttons_down_.size()) {
        return {};
    }
    std::vector<FakeEvent> out;
    if (press) {
        buttons_down_.set(button);
        if (!consumed) {
            buttons_handed_on_.set(button);
            out.push_back({FakeEvent::Kind::button, button, true});
        }
    } else {
        buttons_down_.reset(button);
        if (buttons_handed_on_.test(button)) {
            buttons_handed_on_.reset(button);
            out.push_back({FakeEvent::Kind::button, button, false});
        }
        // The server ends a button's grab when the device has no button down any more.
        over_ = buttons_down_.none();
    }
    return out;
}

std::vector<FakeEvent> DeviceHold::on_key(unsigned keycode, bool press, bool consumed) {
    if (pointer_ || over_ || keycode >= keys_handed_on_.size()) {
        return {};
    }
    std::vector<FakeEvent> out;
    if (keycode == detail_) {
        // The held key repeats while down; its release ends the grab.
        over_ = !press;
        return out;
    }
    if (press) {
        if (!consumed) {
            keys_handed_on_.set(keycode);
            out.push_back({FakeEvent::Kind::key, keycode, true});
        }
        return out;
    }
    if (keys_handed_on_.test(keycode)) {
        keys_handed_on_.reset(keycode);
        out.push_back({FakeEvent::Kind::key, keycode, false});
    } else if (keys_down_before_.test(keycode)) {
        // A key the applications saw go down before the hold: our XTest device has to press it before it can let
        // it go, or the server would drop the release and the key would stay down for them.
        keys_down_before_.reset(keycode);
        out.push_back({FakeEvent::Kind::key, keycode, true});
        out.push_back({FakeEvent::Kind::key, keycode, false});
    }
    return out;
}

std::optional<DeviceHold::Move> DeviceHold::on_motion(double x, double y) {
    if (!pointer_ || over_ || (x == x_ && y == y_)) {
        return std::nullopt;
    }
    const Move move{x - x_, y - y_};
    x_ = x;
    y_ = y;
    return move;
}

} // namespace quillet::platform::x11
