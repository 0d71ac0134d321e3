#include "platform/evdev/virtual_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

// Declares each code set in `bits` through `request`.
template <std::size_t N>
bool declare_bits(int fd, unsigned long request, const std::bitset<N>& bits) {
    for (unsigned code = 0; code < N; ++code) {
        if (bits[code] && ioctl(fd, request, code) != 0) {
            return false;
        }
    }
    return true;
}

bool declare(int fd, const DeviceCapabilities& identity) {
    std::bitset<EV_CNT> types = identity.types;
    // The kernel adds EV_SYN itself.
    types[EV_SYN] = false;
    if (!declare_bits(fd, UI_SET_EVBIT, types) || !declare_bits(fd, UI_SET_KEYBIT, identity.keys) ||
        !declare_bits(fd, UI_SET_RELBIT, identity.relative_axes) || !declare_bits(fd, UI_SET_MSCBIT, identity.misc) ||
        !declare_bits(fd, UI_SET_LEDBIT, identity.leds) || !declare_bits(fd, UI_SET_SWBIT, identity.switches) ||
        !declare_bits(fd, UI_SET_PROPBIT, identity.properties)) {
        return false;
    }
    for (unsigned axis = 0; axis < ABS_CNT; ++axis) {
        if (!identity.absolute_axes[axis]) {
            continue;
        }
        uinput_abs_setup range{};
        range.code = static_cast<uint16_t>(axis);
        range.absinfo = identity.axis_ranges[axis];
        if (ioctl(fd, UI_SET_ABSBIT, axis) != 0 || ioctl(fd, UI_ABS_SETUP, &range) != 0) {
            return false;
        }
    }
    if (!identity.phys.empty() && ioctl(fd, UI_SET_PHYS, identity.phys.c_str()) != 0) {
        return false;
    }
    uinput_setup setup{};
    setup.id = identity.id;
    std::strncpy(setup.name, identity.name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
    return ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
}

// What the device is set to once made: its repeat (the kernel's own is 250 ms and 33 ms) and its switches.
std::vector<InputEvent> settings_of(const DeviceCapabilities& identity) {
    std::vector<InputEvent> settings;
    if (identity.types[EV_REP] && identity.repeat_delay_ms > 0 && identity.repeat_period_ms > 0) {
        settings.push_back({EV_REP, REP_DELAY, identity.repeat_delay_ms});
        settings.push_back({EV_REP, REP_PERIOD, identity.repeat_period_ms});
    }
    for (unsigned code = 0; code < SW_CNT; ++code) {
        if (identity.switches[code] && identity.switches_on[code]) {
            settings.push_back({EV_SW, static_cast<uint16_t>(code), 1});
        }
    }
    if (!settings.empty()) {
        settings.push_back({EV_SYN, SYN_REPORT, 0});
    }
    return settings;
}

} // namespace

std::unique_ptr<VirtualDevice> VirtualDevice::create(const std::string& uinput_path, const DeviceCapabilities& identity,
                                                     std::string& error) {
    const int fd = open(uinput_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (!declare(fd, identity)) {
        error = std::strerror(errno);
        close(fd);
        return nullptr;
    }
    std::unique_ptr<VirtualDevice> device(new VirtualDevice(fd));
    const std::vector<InputEvent> settings = settings_of(identity);
    if (!settings.empty() && !device->writer_.write(settings)) {
        error = "its repeat and switches cannot be set";
        return nullptr;
    }
    return device;
}

VirtualDevice::~VirtualDevice() {
    // Keys must go up while the device still exists, and UI_DEV_DESTROY needs the descriptor still
    // open.
    release_all();
    ioctl(fd_, UI_DEV_DESTROY);
    close(fd_);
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
