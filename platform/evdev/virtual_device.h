#pragma once
// An input device of ours, made with uinput after a description of what it is and can send: the shared device
// that injected input goes out through, or the twin of a grabbed device that what passes of it goes on through.
// Each write is whole frames at once. It knows what it holds down and lets go of all of it before it goes; should
// the process die, the kernel does the same when it takes the device away.

#include "platform/evdev/device_capabilities.h"
#include "platform/evdev/frame_filter.h"
#include "platform/evdev/frame_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace quillet::platform::evdev {

class VirtualDevice {
public:
    // Null when `uinput_path` cannot be opened or refuses the device; `error` then says why. The device has the
    // name, identity, capabilities, axis ranges, properties and repeat of `identity`, and its switches set as they
    // are on there; its physical path is `identity.phys`.
    static std::unique_ptr<VirtualDevice> create(const std::string& uinput_path, const DeviceCapabilities& identity,
                                                 std::string& error);
    ~VirtualDevice();
    VirtualDevice(const VirtualDevice&) = delete;
    VirtualDevice& operator=(const VirtualDevice&) = delete;

    // Readable when the desktop has set one of the device's lights (Caps Lock and its kind).
    int fd() const { return fd_; }
    // Writes whole frames (each closed by SYN_REPORT) at once. Safe from any thread.
    void write(const std::vector<InputEvent>& events) { writer_.write(events); }
    // The keys and buttons it holds down.
    KeySet held() { return writer_.held(); }
    // Releases every key and button it holds.
    void release_all() { writer_.release_all(); }
    // The lights the desktop set since the last call.
    std::vector<InputEvent> read_light_changes();

private:
    explicit VirtualDevice(int fd) : fd_(fd), writer_(fd) {}

    const int fd_;
    FrameWriter writer_;
};

} // namespace quillet::platform::evdev
