#pragma once
// The devices of ours that input goes out through: one shared device for everything injected (the macros, the
// Ctrl+V of a paste), and for each grabbed device a twin of its own, which what passes of it goes on through, so
// the desktop treats it as the same device it always was (its pointer speed, its settings, its place in the
// hardware database). One lock is taken for every write to any of them, so frames never interleave, and a key held
// on one of them is let go of there before another presses it (see output_rules.h).
//
// Twins are made and taken away on the input thread; writes come from it and from whoever injects.

#include "platform/evdev/device_capabilities.h"
#include "platform/evdev/virtual_device.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillet::platform::evdev {

class OutputDevices {
public:
    explicit OutputDevices(std::string uinput_path) : uinput_path_(std::move(uinput_path)) {}
    ~OutputDevices();
    OutputDevices(const OutputDevices&) = delete;
    OutputDevices& operator=(const OutputDevices&) = delete;

    // Makes the shared device unless it is there; false when uinput refuses it, `error` then says why.
    bool make_shared(std::string& error);
    bool has_shared() const { return shared_ready_.load() != nullptr; }
    // The shared device's descriptor, readable when the desktop sets its lights; -1 before it is made.
    int shared_fd() const;
    std::vector<InputEvent> shared_light_changes();

    // Makes the twin of the device `id` after `twin` (see twin_capabilities); false when uinput refuses it.
    bool add_twin(uint64_t id, const DeviceCapabilities& twin, std::string& error);
    bool has_twin(uint64_t id);
    // Lets go of what the twin holds and takes it away.
    void remove_twin(uint64_t id);
    void remove_twins();
    // The twin's descriptor, readable when the desktop sets its lights; -1 when there is none.
    int twin_fd(uint64_t id);
    std::vector<InputEvent> twin_light_changes(uint64_t id);

    // Whole frames of the device `id`, through its twin; nothing when it has none. Its kernel's own auto-repeats
    // are left out where the twin repeats by itself.
    void forward(uint64_t id, const std::vector<InputEvent>& frames);
    // Whole frames, through the shared device; nothing before it is made.
    void inject(const std::vector<InputEvent>& frames);
    // Releases every key and button any of them holds.
    void release_all();

private:
    struct Twin {
        std::unique_ptr<VirtualDevice> device;
        bool repeats_itself = false;
    };
    const std::string uinput_path_;
    std::mutex mutex_;
    std::unique_ptr<VirtualDevice> shared_;
    std::atomic<VirtualDevice*> shared_ready_{nullptr};
    std::map<uint64_t, Twin> twins_;
};

} // namespace quillet::platform::evdev
