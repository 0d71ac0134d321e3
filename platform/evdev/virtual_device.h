#pragma once
// The one input device of ours (made with uinput) that applications see in place of the grabbed ones: what the
// hooks let pass goes on through it, and so does everything injected, one whole frame per write, so forwarded
// and injected input never interleave. It knows what it holds down and lets go of all of it before it goes; should
// the process die, the kernel does the same when it takes the device away.

#include "platform/evdev/frame_filter.h"
#include "platform/evdev/frame_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace quillet::platform::evdev {

class VirtualDevice {
public:
    // Null when `uinput_path` cannot be opened or refuses the device; `error` then says why.
    static std::unique_ptr<VirtualDevice> create(const std::string& uinput_path, std::string& error);
    ~VirtualDevice();
    VirtualDevice(const VirtualDevice&) = delete;
    VirtualDevice& operator=(const VirtualDevice&) = delete;

    // Readable when the desktop has set one of the device's lights (Caps Lock and its kind).
    int fd() const { return fd_; }
    // Writes whole frames (each closed by SYN_REPORT) at once. Safe from any thread.
    void write(const std::vector<InputEvent>& events) { writer_.write(events); }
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
