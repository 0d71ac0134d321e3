#pragma once
// One input device of the kernel (/dev/input/eventN), opened for reading: what it can send, which keys it holds,
// its events, and the grab that keeps them from everyone else.

#include "platform/evdev/device_capabilities.h"
#include "platform/evdev/evdev_translation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillet::platform::evdev {

constexpr const char* kInputFolder = "/dev/input";
constexpr const char* kUinputPath = "/dev/uinput";

// An event as read, with its time in microseconds of the monotonic clock.
struct TimedEvent {
    InputEvent event;
    uint64_t time_us = 0;
};

class InputDevice {
public:
    // Null when the node cannot be opened (no such device, or no right to read it).
    static std::unique_ptr<InputDevice> open(const std::string& path);
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    int fd() const { return fd_; }
    // As read when it was opened.
    const DeviceCapabilities& capabilities() const { return capabilities_; }
    // Read again: the axes' values and the switches as they are now.
    DeviceCapabilities capabilities_now() const;

    // Takes the device for this process alone, or gives it back; false when the kernel refuses (another program
    // holds it).
    bool grab(bool on);
    // The keys and buttons held down now, as the kernel knows them.
    KeySet keys_held() const;
    enum class Read { more, drained, gone };
    // Appends what one read gives; `drained` when nothing more is queued, `gone` once the device was removed.
    Read read_events(std::vector<TimedEvent>& out);
    // Sets one of its lights (Caps Lock and its kind), as the desktop asked of our virtual devices.
    void set_led(uint16_t led, int32_t value);

private:
    InputDevice(int fd, DeviceCapabilities capabilities);

    int fd_;
    DeviceCapabilities capabilities_;
};

// The event nodes in `folder` (eventN), by name.
std::vector<std::string> event_node_names(const std::string& folder);

// The monotonic clock in microseconds, as the devices stamp their events.
uint64_t monotonic_us();

} // namespace quillet::platform::evdev
