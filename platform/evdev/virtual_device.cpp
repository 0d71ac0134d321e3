/*
 * Makes a uinput device that can send keys, relative motion and scan codes and takes light changes
 * back, all over one descriptor. create() opens it, and declare() tells the kernel what the device
 * can do before it comes into being; the finished object then owns the descriptor until its
 * destructor. Events go out through the frame writer, and read_light_changes() drains what comes
 * in.
 */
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
    // The kernel takes capabilities and identity only before UI_DEV_CREATE, so this comes last.
    // After a failed ioctl the chain skips the rest.
    ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok) {
        error = std::strerror(errno);
    }
    return ok;
}

} // namespace

std::unique_ptr<VirtualDevice> VirtualDevice::create(const std::string& uinput_path, std::string& error) {
    // O_RDWR because events go out and light changes come back; O_NONBLOCK so the read loop in
    // read_light_changes() ends when nothing is queued.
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
