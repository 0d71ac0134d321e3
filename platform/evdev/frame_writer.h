#pragma once
// Whole frames of input events written to a virtual device's descriptor, and the record of the keys and buttons
// they leave held. The record follows what the kernel took, not what was asked: a release it refused is still held,
// so releasing everything tries it again instead of leaving the key down on the device for good.

#include "platform/evdev/frame_filter.h"

#include <linux/input.h>

#include <mutex>
#include <vector>

namespace quillet::platform::evdev {

class FrameWriter {
public:
    explicit FrameWriter(int fd) : fd_(fd) {}

    // Writes whole frames (each closed by SYN_REPORT) at once; false when the kernel refused them. A descriptor that
    // is full is given a moment to take them. Safe from any thread.
    bool write(const std::vector<InputEvent>& events);
    // The keys and buttons the frames written so far leave held.
    KeySet held();
    // Releases every key and button it holds.
    void release_all();

private:
    bool write_locked(const std::vector<InputEvent>& events);

    const int fd_;
    std::mutex mutex_;
    KeySet held_;
    // What the kernel is handed, kept from write to write so that a write allocates nothing once it has grown.
    std::vector<input_event> out_;
    // A refusal is reported once until a write goes through again, and a full descriptor is waited for only once.
    bool refused_ = false;
};

} // namespace quillet::platform::evdev
