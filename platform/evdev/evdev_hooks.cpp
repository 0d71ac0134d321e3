#include "platform/evdev/evdev_hooks.h"

#include "common/library_log.h"
#include "common/macro_codes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <linux/input.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

constexpr std::intptr_t kKeyboardHookHandle = 1;
constexpr std::intptr_t kMouseHookHandle = 2;
// How long a new virtual device is given before input is sent through it: the desktop finds it through udev and
// opens it, and what is written before that reaches no one.
constexpr uint64_t kVirtualDeviceSettleUs = 250000;

constexpr uint64_t kWakeId = 0;
constexpr uint64_t kFolderId = 1;
constexpr uint64_t kLightsId = 2;
constexpr uint64_t kFirstDeviceId = 16;
// Added to a device's id for the lights the desktop sets on its twin.
constexpr uint64_t kTwinLightsBit = uint64_t{1} << 63;
constexpr int kMaxReadRounds = 8;
// What passes of a device's frames read in one go is written to its twin in writes of about this many events: a
// write a frame took longer than an 8 kHz mouse leaves between its reports, and the kernel then dropped the mouse's
// input for us. Well below what the kernel keeps for a reader of such a device (128 events), so that a desktop
// reading the twin as fast as it would read the mouse loses nothing either.
constexpr std::size_t kForwardBatchEvents = 48;

bool may_be_acted_on(const std::vector<InputEvent>& frame) {
    return std::any_of(frame.begin(), frame.end(), [](const InputEvent& event) {
        return event.type == EV_KEY || (event.type == EV_REL && (event.code == REL_WHEEL || event.code == REL_HWHEEL));
    });
}

uint32_t ms_of(uint64_t time_us) { return static_cast<uint32_t>(time_us / 1000u); }

std::vector<InputEvent> releases_of(const KeySet& keys) {
    std::vector<InputEvent> releases;
    for (unsigned code = 0; code < keys.size(); ++code) {
        if (keys[code]) {
            releases.push_back({EV_KEY, static_cast<uint16_t>(code), 0});
        }
    }
    return releases;
}

bool add_to_epoll(int epoll, int fd, uint64_t id) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = id;
    return epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) == 0;
}

} // namespace

EvdevHooks::EvdevHooks() {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epoll_ < 0 || wake_fd_ < 0 || !add_to_epoll(epoll_, wake_fd_, kWakeId)) {
        log_line(LogLevel::error, "cannot start the input thread: %s", std::strerror(errno));
        return;
    }
    thread_ = std::thread([this] { run(); });
}

EvdevHooks::~EvdevHooks() {
    if (thread_.joinable()) {
        quit_ = true;
        wake();
        thread_.join();
    }
    let_go_of_everything();
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
    if (epoll_ >= 0) {
        close(epoll_);
    }
}

bool EvdevHooks::output() {
    if (outputs_.has_shared()) {
        return true;
    }
    std::lock_guard<std::mutex> lock(output_mutex_);
    if (outputs_.has_shared()) {
        return true;
    }
    std::string error;
    if (!outputs_.make_shared(error)) {
        if (first_report("uinput")) {
            log_line(LogLevel::warning, "cannot make the virtual input device (%s); bound buttons pass unchanged",
                     error.c_str());
        }
        return false;
    }
    if (!add_to_epoll(epoll_, outputs_.shared_fd(), kLightsId)) {
        log_line(LogLevel::warning,
                 "cannot follow the lights the desktop sets (%s); the keyboards' lights stay as they are",
                 std::strerror(errno));
    }
    return true;
}

std::intptr_t EvdevHooks::install_keyboard_hook(InputSink& sink, HookScope scope) {
    return install(Kind::keyboard, sink, scope) ? kKeyboardHookHandle : 0;
}

std::intptr_t EvdevHooks::install_mouse_hook(InputSink& sink, HookScope scope) {
    return install(Kind::mouse, sink, scope) ? kMouseHookHandle : 0;
}

bool EvdevHooks::install(Kind kind, InputSink& sink, HookScope scope) {
    if (!thread_.joinable() || (scope == HookScope::bound_codes && !output())) {
        return false;
    }
    handshake_.install(kind, sink, scope);
    if (request_and_wait()) {
        return true;
    }
    remove(kind);
    return false;
}

bool EvdevHooks::remove(Kind kind) {
    if (!thread_.joinable()) {
        return false;
    }
    const bool was_installed = handshake_.remove(kind);
    if (request_and_wait()) {
        return was_installed;
    }
    // The thread is stuck somewhere; it takes the removal when it goes on, but the sink must not be called before.
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    (kind == Kind::keyboard ? called_keyboard_sink_ : called_mouse_sink_) = nullptr;
    return false;
}

void EvdevHooks::set_bound_codes(const std::vector<uint32_t>& codes) {
    if (!thread_.joinable()) {
        return;
    }
    handshake_.set_codes(codes);
    // The thread applies the newest codes; whoever needs them in force waits through settle or an install.
    handshake_.request();
    wake();
}

bool EvdevHooks::settle() {
    if (!thread_.joinable()) {
        return false;
    }
    return wait_for(handshake_.last_request());
}

void EvdevHooks::inject(const std::vector<InputEvent>& events) {
    if (output()) {
        outputs_.inject(events);
    }
}

bool EvdevHooks::request_and_wait() {
    const uint64_t ticket = handshake_.request();
    wake();
    return wait_for(ticket);
}

bool EvdevHooks::wait_for(uint64_t ticket) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        // From inside a sink: the sinks change at once, the devices when the thread is back in its loop.
        adopt_sinks();
        return true;
    }
    if (handshake_.wait_for(ticket) != linux_desktop::HookHandshake::Answer::applied) {
        log_line(LogLevel::warning, "the input thread did not take the new hooks or bound codes in time");
        return false;
    }
    return true;
}

void EvdevHooks::wake() {
    const uint64_t one = 1;
    if (write(wake_fd_, &one, sizeof one) < 0) {
        // A full counter already wakes the thread.
        return;
    }
}

void EvdevHooks::run() {
    epoll_event ready[16];
    while (!quit_) {
        if (handshake_.due()) {
            apply_wanted();
        }
        int timeout = grab_retry_timeout_ms();
        if (drops_pending_) {
            const int report_due = report_drops();
            if (report_due >= 0 && (timeout < 0 || report_due < timeout)) {
                timeout = report_due;
            }
        }
        int count = epoll_wait(epoll_, ready, 16, timeout);
        if (count < 0 && errno != EINTR) {
            log_line(LogLevel::error, "the input thread cannot wait for input: %s", std::strerror(errno));
            return;
        }
        const bool timed_out = count == 0 && timeout > 0;
        // Devices are read one after the other. When more than one frame came, input went on while they were
        // read, and a device read early may have had another frame since that is older than what a later one gave:
        // they are read again until that stops, then all their frames are answered in time order. A lone frame is
        // answered at once.
        std::vector<uint64_t> gone;
        for (int round = 0; count > 0; ++round) {
            const std::size_t frames_before = read_frames_.size();
            for (int i = 0; i < count; ++i) {
                const uint64_t id = ready[i].data.u64;
                if (id == kWakeId) {
                    uint64_t value = 0;
                    if (read(wake_fd_, &value, sizeof value) < 0) {
                        continue;
                    }
                } else if (id == kFolderId) {
                    handle_folder_change();
                } else if (id == kLightsId) {
                    handle_lights();
                } else if (id & kTwinLightsBit) {
                    handle_twin_lights(id & ~kTwinLightsBit);
                } else if (!read_device(id)) {
                    gone.push_back(id);
                }
            }
            // A device that never pauses must not hold back the answers to the others for ever.
            const bool kept_coming = read_frames_.size() > frames_before + 1;
            count = kept_coming && round < kMaxReadRounds ? epoll_wait(epoll_, ready, 16, 0) : 0;
        }
        handle_read_frames();
        input_watch_.answered();
        for (const uint64_t id : gone) {
            remove_device(id);
        }
        if (timed_out) {
            for (auto& [id, device] : devices_) {
                switch_grab(device);
                update_polling(id, device);
            }
        }
    }
}

void EvdevHooks::adopt_sinks() {
    const linux_desktop::HookRequests wanted = handshake_.take().first;
    keyboard_sink_ = wanted.keyboard;
    keyboard_scope_ = wanted.keyboard_scope;
    mouse_sink_ = wanted.mouse;
    mouse_scope_ = wanted.mouse_scope;
    std::lock_guard<std::recursive_mutex> sinks(sink_mutex_);
    called_keyboard_sink_ = keyboard_sink_;
    called_mouse_sink_ = mouse_sink_;
}

void EvdevHooks::apply_wanted() {
    auto [wanted, ticket] = handshake_.take();
    codes_ = std::move(wanted.codes);
    adopt_sinks();
    if (!keyboard_sink_ && !mouse_sink_) {
        let_go_of_everything();
    } else if (watch_devices()) {
        for (auto& [id, device] : devices_) {
            update_device(device);
            update_polling(id, device);
        }
    }
    handshake_.applied(ticket);
}

void EvdevHooks::let_go_of_everything() {
    flush_forwarded();
    for (auto& [id, device] : devices_) {
        if (device.grabbed) {
            device.input->grab(false);
        }
        tell_drops(device, std::numeric_limits<uint64_t>::max());
    }
    devices_.clear();
    outputs_.remove_twins();
    outputs_.release_all();
    if (inotify_ >= 0) {
        close(inotify_);
        inotify_ = -1;
    }
}

bool EvdevHooks::watch_devices() {
    if (inotify_ >= 0) {
        return true;
    }
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0 ||
        inotify_add_watch(inotify_, kInputFolder, IN_CREATE | IN_ATTRIB | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM) <
            0 ||
        !add_to_epoll(epoll_, inotify_, kFolderId)) {
        if (first_report("folder")) {
            log_line(LogLevel::warning, "cannot watch %s for input devices; none is used", kInputFolder);
        }
        if (inotify_ >= 0) {
            close(inotify_);
            inotify_ = -1;
        }
        return false;
    }
    for (const std::string& name : event_node_names(kInputFolder)) {
        add_device(name);
    }
    return true;
}

void EvdevHooks::add_device(const std::string& name) {
    for (const auto& [id, device] : devices_) {
        if (device.name == name) {
            return;
        }
    }
    // Newly made nodes belong to root until udev has given the session its rights; their change of rights is
    // heard as well and brings them here again.
    std::unique_ptr<InputDevice> input = InputDevice::open(std::string(kInputFolder) + "/" + name);
    if (!input || input->capabilities().left_alone()) {
        return;
    }
    const uint64_t id = kFirstDeviceId + next_id_++;
    Device& device = devices_[id];
    device.id = id;
    device.name = name;
    device.input = std::move(input);
    update_device(device);
    update_polling(id, device);
}

void EvdevHooks::remove_device(uint64_t id) {
    const auto found = devices_.find(id);
    if (found == devices_.end()) {
        return;
    }
    Device& device = found->second;
    // Gone with keys or buttons down: what it held is let go of, through the sinks and on its twin, which then goes
    // too, as a device does that is unplugged.
    handle_frame(device, releases_of(device.down), monotonic_us());
    flush_forwarded();
    tell_drops(device, std::numeric_limits<uint64_t>::max());
    outputs_.remove_twin(id);
    devices_.erase(found);
}

void EvdevHooks::handle_folder_change() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(inotify_, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len > 0 ? event->name : "";
            if (name.rfind("event", 0) != 0) {
                continue;
            }
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                for (const auto& [id, device] : devices_) {
                    if (device.name == name) {
                        remove_device(id);
                        break;
                    }
                }
            } else {
                add_device(name);
            }
        }
    }
}

void EvdevHooks::handle_lights() {
    // The desktop sets the lights of the devices it reads, ours; the grabbed keyboards show those of the shared
    // device, and each the lights of its own twin.
    for (const InputEvent& light : outputs_.shared_light_changes()) {
        for (auto& [id, device] : devices_) {
            if (device.grabbed && light.code < device.input->capabilities().leds.size() &&
                device.input->capabilities().leds[light.code]) {
                device.input->set_led(light.code, light.value);
            }
        }
    }
}

void EvdevHooks::handle_twin_lights(uint64_t id) {
    const std::vector<InputEvent> lights = outputs_.twin_light_changes(id);
    const auto found = devices_.find(id);
    if (found == devices_.end() || !found->second.grabbed) {
        return;
    }
    for (const InputEvent& light : lights) {
        found->second.input->set_led(light.code, light.value);
    }
}

bool EvdevHooks::read_device(uint64_t id) {
    auto found = devices_.find(id);
    if (found == devices_.end()) {
        return true;
    }
    Device& device = found->second;
    InputDevice::Read read = InputDevice::Read::more;
    while (read == InputDevice::Read::more) {
        device.read_buffer.clear();
        read = device.input->read_events(device.read_buffer);
        for (const TimedEvent& timed : device.read_buffer) {
            const InputEvent& event = timed.event;
            if (event.type != EV_SYN) {
                if (!device.dropping) {
                    device.frame.push_back(event);
                }
                continue;
            }
            if (event.code == SYN_DROPPED) {
                // The kernel's queue for us overflowed: what is left of this frame and the next is unreliable.
                device.dropping = true;
                device.frame.clear();
                device.drops.note(1, monotonic_us() / 1000u);
                drops_pending_ = true;
            } else if (event.code == SYN_REPORT) {
                read_frames_.push_back({timed.time_us, id, device.dropping, std::move(device.frame)});
                device.frame.clear();
                device.dropping = false;
            }
        }
    }
    return read != InputDevice::Read::gone;
}

void EvdevHooks::handle_read_frames() {
    std::stable_sort(read_frames_.begin(), read_frames_.end(),
                     [](const ReadFrame& a, const ReadFrame& b) { return a.time_us < b.time_us; });
    for (const ReadFrame& frame : read_frames_) {
        const auto found = devices_.find(frame.device);
        if (found == devices_.end()) {
            continue;
        }
        Device& device = found->second;
        if (frame.time_us < device.ignored_before_us) {
            continue;
        }
        if (frame.after_drop) {
            resync_after_drop(device);
        } else {
            handle_frame(device, frame.events, frame.time_us);
        }
        if (device.wanted != device.grabbed) {
            flush_forwarded();
            switch_grab(device);
            update_polling(frame.device, device);
        }
    }
    read_frames_.clear();
    flush_forwarded();
}

void EvdevHooks::handle_frame(Device& device, const std::vector<InputEvent>& frame, uint64_t time_us) {
    if (frame.empty()) {
        return;
    }
    const DeviceTraits traits{device.grabbed && time_us >= device.grabbed_since_us};
    // An action this frame sets off may inject at once: what passed before goes out first.
    if (may_be_acted_on(frame)) {
        flush_forwarded();
    }
    filter_.filter(frame, traits, wheel_hold(), device.down, *this, ms_of(time_us), forwarded_);
    if (!forwarded_.empty()) {
        if (!to_forward_.empty() && to_forward_device_ != device.id) {
            flush_forwarded();
        }
        to_forward_device_ = device.id;
        to_forward_.insert(to_forward_.end(), forwarded_.begin(), forwarded_.end());
        if (to_forward_.size() >= kForwardBatchEvents) {
            flush_forwarded();
        }
    }
}

void EvdevHooks::flush_forwarded() {
    if (to_forward_.empty()) {
        return;
    }
    outputs_.forward(to_forward_device_, to_forward_);
    to_forward_.clear();
}

void EvdevHooks::resync_after_drop(Device& device) {
    // Keys let go of while events were lost are let go of now, and keys pressed meanwhile and still down are pressed
    // now, so a bound one still acts and the desktop sees the others go down before they go up. Presses made and let
    // go of within what was lost are gone.
    const KeySet now = device.input->keys_held();
    std::vector<InputEvent> changes = releases_of(device.down & ~now);
    for (unsigned code = 0; code < now.size(); ++code) {
        if (now[code] && !device.down[code]) {
            changes.push_back({EV_KEY, static_cast<uint16_t>(code), 1});
        }
    }
    handle_frame(device, changes, monotonic_us());
}

void EvdevHooks::tell_drops(Device& device, uint64_t now_ms) {
    if (const uint64_t drops = device.drops.take_when_over(now_ms)) {
        log_line(LogLevel::warning,
                 "input of \"%s\" came faster than it was read: the kernel dropped some of it %llu times in a burst, "
                 "and what was pressed and let go of in between was lost",
                 device.input->capabilities().name.c_str(), static_cast<unsigned long long>(drops));
    }
}

int EvdevHooks::report_drops() {
    const uint64_t now_ms = monotonic_us() / 1000u;
    int wait_ms = -1;
    for (auto& [id, device] : devices_) {
        tell_drops(device, now_ms);
        const int due = device.drops.wait_ms(now_ms);
        if (due >= 0 && (wait_ms < 0 || due < wait_ms)) {
            wait_ms = due;
        }
    }
    drops_pending_ = wait_ms >= 0;
    return wait_ms;
}

void EvdevHooks::update_device(Device& device) {
    device.wanted = wants_grab(device);
    if (device.wanted && !device.twinned && !taken_whole(device.input->capabilities())) {
        make_twin(device);
    }
    switch_grab(device);
}

bool EvdevHooks::taken_whole(const DeviceCapabilities& capabilities) const {
    return (keyboard_sink_ && keyboard_scope_ == HookScope::all_input && capabilities.keyboard()) ||
           (mouse_sink_ && mouse_scope_ == HookScope::all_input && capabilities.pointer());
}

void EvdevHooks::make_twin(Device& device) {
    std::string error;
    const DeviceCapabilities twin = twin_capabilities(device.input->capabilities_now(), device.name);
    if (!outputs_.add_twin(device.id, twin, error)) {
        if (first_report(device.name + " twin")) {
            log_line(LogLevel::warning,
                     "cannot make the virtual twin of the input device \"%s\" (%s); its input passes unchanged",
                     twin.name.c_str(), error.c_str());
        }
        device.wanted = false;
        return;
    }
    device.twinned = true;
    device.grabs_from_us = monotonic_us() + kVirtualDeviceSettleUs;
    if (twin.types[EV_LED] && !add_to_epoll(epoll_, outputs_.twin_fd(device.id), device.id | kTwinLightsBit)) {
        log_line(LogLevel::warning,
                 "cannot follow the lights the desktop sets on the twin of \"%s\" (%s); its lights follow those of "
                 "the shared device only",
                 twin.name.c_str(), std::strerror(errno));
    }
}

bool EvdevHooks::wants_grab(const Device& device) const {
    const DeviceCapabilities& capabilities = device.input->capabilities();
    if (taken_whole(capabilities)) {
        return true;
    }
    // Without the shared device no bound action could put out what it injects.
    if (!outputs_.has_shared()) {
        return false;
    }
    for (const uint32_t code : codes_) {
        if ((is_mouse_code(code) ? mouse_sink_ : keyboard_sink_) && capabilities.can_send(code)) {
            return true;
        }
    }
    return false;
}

void EvdevHooks::switch_grab(Device& device) {
    if (device.wanted == device.grabbed) {
        return;
    }
    if (device.wanted && device.twinned && monotonic_us() < device.grabs_from_us) {
        return;
    }
    if (device.input->keys_held().any()) {
        return;
    }
    if (!device.wanted) {
        device.input->grab(false);
        device.grabbed = false;
        update_watch(device);
        return;
    }
    const uint64_t before_us = monotonic_us();
    if (!device.input->grab(true)) {
        if (first_report(device.name)) {
            log_line(LogLevel::warning, "another program holds the input device \"%s\"; its input passes unchanged",
                     device.input->capabilities().name.c_str());
        }
        device.wanted = false;
        return;
    }
    if (device.input->keys_held().any()) {
        // Pressed just as it was grabbed: whoever saw that press must see its release too.
        device.input->grab(false);
        return;
    }
    device.grabbed = true;
    device.grabbed_since_us = before_us;
    device.down.reset();
    update_watch(device);
}

void EvdevHooks::update_watch(Device& device) {
    const bool watched = device.grabbed && device.polled;
    if (watched != device.watched) {
        device.watched = watched;
        input_watch_.watch(device.input->fd(), watched);
    }
}

void EvdevHooks::update_polling(uint64_t id, Device& device) {
    const bool listened = keyboard_sink_ && device.input->capabilities().keyboard();
    const bool wanted = device.grabbed || device.wanted != device.grabbed || listened;
    if (wanted == device.polled) {
        return;
    }
    device.polled = wanted;
    if (!wanted) {
        epoll_ctl(epoll_, EPOLL_CTL_DEL, device.input->fd(), nullptr);
        device.down.reset();
        return;
    }
    // What queued up while no one read it happened before we listened; what came after a grab is ours alone.
    device.ignored_before_us = device.grabbed ? device.grabbed_since_us : monotonic_us();
    device.frame.clear();
    device.dropping = false;
    device.down = device.input->keys_held();
    if (!add_to_epoll(epoll_, device.input->fd(), id)) {
        const int error = errno;
        // Unread, a grabbed device would swallow everything it sends: it is left to the desktop.
        if (first_report(device.name + " unread")) {
            log_line(LogLevel::warning, "cannot read the input device \"%s\" (%s); its input passes unchanged",
                     device.input->capabilities().name.c_str(), std::strerror(error));
        }
        device.polled = false;
        if (device.grabbed) {
            device.input->grab(false);
            device.grabbed = false;
        }
    }
    update_watch(device);
}

WheelHold EvdevHooks::wheel_hold() const {
    WheelHold hold;
    if (mouse_sink_ && mouse_scope_ == HookScope::all_input) {
        return {true, true, true, true};
    }
    if (!mouse_sink_) {
        return hold;
    }
    for (const uint32_t code : codes_) {
        switch (code & 0xFFFFu) {
        case kWheelForward:
            hold.forward = true;
            break;
        case kWheelBackward:
            hold.backward = true;
            break;
        case kHWheelRight:
            hold.right = true;
            break;
        case kHWheelLeft:
            hold.left = true;
            break;
        default:
            break;
        }
    }
    return hold;
}

int EvdevHooks::grab_retry_timeout_ms() const {
    // The clock is read only while a grab waits: on the path of every event, it would be a cost of its own.
    uint64_t now = 0;
    int timeout = -1;
    for (const auto& [id, device] : devices_) {
        if (device.wanted && !device.grabbed && device.twinned) {
            now = now != 0 ? now : monotonic_us();
            if (device.grabs_from_us > now) {
                const int left = static_cast<int>((device.grabs_from_us - now) / 1000u) + 1;
                timeout = timeout < 0 ? left : std::min(timeout, left);
            }
        }
    }
    return timeout;
}

bool EvdevHooks::first_report(const std::string& what) {
    std::lock_guard<std::mutex> lock(reported_mutex_);
    return reported_.insert(what).second;
}

Verdict EvdevHooks::on_key(const KeyEvent& event) {
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    return called_keyboard_sink_ ? called_keyboard_sink_->on_keyboard(event) : Verdict::pass;
}

Verdict EvdevHooks::on_mouse(const MouseEvent& event) {
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    return called_mouse_sink_ ? called_mouse_sink_->on_mouse(event) : Verdict::pass;
}

} // namespace quillet::platform::evdev
