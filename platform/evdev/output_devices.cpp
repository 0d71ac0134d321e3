#include "platform/evdev/output_devices.h"

#include "platform/evdev/output_rules.h"

#include <algorithm>

namespace quillet::platform::evdev {

OutputDevices::~OutputDevices() {
    remove_twins();
    std::lock_guard<std::mutex> lock(mutex_);
    shared_ready_ = nullptr;
    shared_.reset();
}

bool OutputDevices::make_shared(std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!shared_) {
        shared_ = VirtualDevice::create(uinput_path_, shared_device_capabilities(), error);
        shared_ready_ = shared_.get();
    }
    return shared_ != nullptr;
}

int OutputDevices::shared_fd() const {
    const VirtualDevice* shared = shared_ready_.load();
    return shared ? shared->fd() : -1;
}

std::vector<InputEvent> OutputDevices::shared_light_changes() {
    VirtualDevice* shared = shared_ready_.load();
    return shared ? shared->read_light_changes() : std::vector<InputEvent>{};
}

bool OutputDevices::add_twin(uint64_t id, const DeviceCapabilities& twin, std::string& error) {
    std::unique_ptr<VirtualDevice> device = VirtualDevice::create(uinput_path_, twin, error);
    if (!device) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    twins_[id] = Twin{std::move(device), twin.types[EV_REP]};
    return true;
}

bool OutputDevices::has_twin(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return twins_.count(id) != 0;
}

void OutputDevices::remove_twin(uint64_t id) {
    std::unique_ptr<VirtualDevice> gone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = twins_.find(id);
        if (found == twins_.end()) {
            return;
        }
        gone = std::move(found->second.device);
        twins_.erase(found);
        gone->release_all();
    }
    // Destroyed outside the lock: taking a device away waits for the kernel's readers of it.
    gone.reset();
}

void OutputDevices::remove_twins() {
    std::map<uint64_t, Twin> gone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        gone.swap(twins_);
        for (auto& [id, twin] : gone) {
            twin.device->release_all();
        }
    }
    gone.clear();
}

int OutputDevices::twin_fd(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = twins_.find(id);
    return found == twins_.end() ? -1 : found->second.device->fd();
}

std::vector<InputEvent> OutputDevices::twin_light_changes(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = twins_.find(id);
    return found == twins_.end() ? std::vector<InputEvent>{} : found->second.device->read_light_changes();
}

void OutputDevices::forward(uint64_t id, const std::vector<InputEvent>& frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = twins_.find(id);
    if (found == twins_.end()) {
        return;
    }
    Twin& twin = found->second;
    if (shared_) {
        const std::vector<InputEvent> releases = releases_before(frames, shared_->held());
        if (!releases.empty()) {
            shared_->write(releases);
        }
    }
    const bool has_repeat = twin.repeats_itself && std::any_of(frames.begin(), frames.end(), [](const InputEvent& e) {
                                return e.type == EV_KEY && e.value == 2;
                            });
    if (!has_repeat) {
        twin.device->write(frames);
        return;
    }
    const std::vector<InputEvent> kept = without_repeats(frames);
    if (!kept.empty()) {
        twin.device->write(kept);
    }
}

void OutputDevices::inject(const std::vector<InputEvent>& frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!shared_) {
        return;
    }
    for (auto& [id, twin] : twins_) {
        const std::vector<InputEvent> releases = releases_before(frames, twin.device->held());
        if (!releases.empty()) {
            twin.device->write(releases);
        }
    }
    shared_->write(frames);
}

void OutputDevices::release_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, twin] : twins_) {
        twin.device->release_all();
    }
    if (shared_) {
        shared_->release_all();
    }
}

} // namespace quillet::platform::evdev
