#include "platform/evdev/virtual_device.h"

#include "platform/evdev/device_capabilities.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

constexpr uint16_t kRelativeAxes[] = {REL_X, REL_Y, REL_HWHEEL, REL_WHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES};
constexpr uint16_t kLights[] = {LED_NUML, LED_CAPSL, LED_SCROLLL, LED_COMPOSE, LED_KANA};

bool declare(int fd, std::string& error) {
    bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_EVBIT, EV_REL) == 0 &&
              ioctl(fd, UI_SET_EVBIT, EV_MSC) == 0 && ioctl(fd, UI_SET_EVBIT, EV_LED) == 0 &&
              ioctl(fd, UI_SET_MSCBIT, MSC_SCAN) == 0;
    const KeySet keys = virtual_device_keys();
    for (unsigned code = 0; ok && code < keys.size(); ++code) {
        ok = !keys[code] || ioctl(fd, UI_SET_KEYBIT, code) == 0;
    }
    for (const uint16_t axis : kRelativeAxes) {
        ok = ok && ioctl(fd, UI_SET_RELBIT, axis) == 0;
    }
    for (const uint16_t light : kLights) {
        ok = ok && ioctl(fd, UI_SET_LEDBIT, light) == 0;
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_VIRTUAL;
    setup.id.vendor = 0x7175;  // "qu"
    setup.id.product = 0x696c; // "il"
    setup.id.version = 1;
    std::strncpy(setup.name, kVirtualDeviceName, UINPUT_MAX_NAME_SIZE - 1);
    ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok) {
        error = std::strerror(errno);
    }
    return ok;
}

} // namespace

std::unique_ptr<VirtualDevice> VirtualDevice::create(const std::string& uinput_path, std::string& error) {
    const int fd = open(uinput_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (!declare(fd, error)) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<VirtualDevice>(new VirtualDevice(fd));
}

VirtualDevice::~VirtualDevice() {
    release_all();
    ioctl(fd_, UI_DEV_DESTROY);
    close(fd_);
}

void VirtualDevice::write(const std::vector<InputEvent>& events) {
    std::lock_guard<std::mutex> lock(mutex_);
    write_locked(events);
}

void VirtualDevice::write_locked(const std::vector<InputEvent>& events) {
    std::vector<input_event> out(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        out[i].type = events[i].type;
        out[i].code = events[i].code;
        out[i].value = events[i].value;
        if (events[i].type == EV_KEY && events[i].code < held_.size() && events[i].value != 2) {
            held_[events[i].code] = events[i].value != 0;
        }
    }
    const auto* bytes = reinterpret_cast<const char*>(out.data());
    std::size_t left = out.size() * sizeof(input_event);
    while (left > 0) {
        const ssize_t done = ::write(fd_, bytes, left);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            // The kernel refused the device's input; there is no one else to hand it to.
            return;
        }
        bytes += done;
        left -= static_cast<std::size_t>(done);
    }
}

void VirtualDevice::release_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_.none()) {
        return;
    }
    std::vector<InputEvent> releases;
    for (unsigned code = 0; code < held_.size(); ++code) {
        if (held_[code]) {
            releases.push_back({EV_KEY, static_cast<uint16_t>(code), 0});
        }
    }
    releases.push_back({EV_SYN, SYN_REPORT, 0});
    write_locked(releases);
}

std::vector<InputEvent> VirtualDevice::read_light_changes() {
    std::vector<InputEvent> lights;
    input_event event{};
    while (read(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        if (event.type == EV_LED) {
            lights.push_back({event.type, event.code, event.value});
        }
    }
    return lights;
}

} // namespace quillet::platform::evdev
