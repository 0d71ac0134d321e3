#include "platform/evdev/input_device.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace quillet::platform::evdev {
namespace {

// The request carries its own buffer size, which must match (N + 7) / 8 bytes. Code 30 is found in
// byte 3, bit 6. A failed ioctl gives an empty set, the same as a device without any of these
// codes.
template <std::size_t N>
std::bitset<N> read_bits(int fd, unsigned long request) {
    std::array<unsigned char, (N + 7) / 8> bytes{};
    std::bitset<N> bits;
    if (ioctl(fd, request, bytes.data()) < 0) {
        return bits;
    }
    for (std::size_t i = 0; i < N; ++i) {
        bits[i] = (bytes[i / 8] >> (i % 8)) & 1u;
    }
    return bits;
}

constexpr std::size_t kTextSize = 256;

// A text the kernel gives through `request`, asked for with a length of kTextSize - 1; empty when it has none.
std::string read_text(int fd, unsigned long request) {
    std::array<char, kTextSize> text{};
    return ioctl(fd, request, text.data()) >= 0 ? std::string(text.data()) : std::string();
}

DeviceCapabilities read_capabilities(int fd) {
    DeviceCapabilities capabilities;
    capabilities.name = read_text(fd, EVIOCGNAME(kTextSize - 1));
    capabilities.phys = read_text(fd, EVIOCGPHYS(kTextSize - 1));
    if (ioctl(fd, EVIOCGID, &capabilities.id) < 0) {
        capabilities.id = {};
    }
    capabilities.types = read_bits<EV_CNT>(fd, EVIOCGBIT(0, (EV_CNT + 7) / 8));
    capabilities.keys = read_bits<KEY_CNT>(fd, EVIOCGBIT(EV_KEY, (KEY_CNT + 7) / 8));
    capabilities.relative_axes = read_bits<REL_CNT>(fd, EVIOCGBIT(EV_REL, (REL_CNT + 7) / 8));
    capabilities.absolute_axes = read_bits<ABS_CNT>(fd, EVIOCGBIT(EV_ABS, (ABS_CNT + 7) / 8));
    for (unsigned axis = 0; axis < ABS_CNT; ++axis) {
        if (capabilities.absolute_axes[axis] && ioctl(fd, EVIOCGABS(axis), &capabilities.axis_ranges[axis]) < 0) {
            capabilities.absolute_axes[axis] = false;
        }
    }
    capabilities.misc = read_bits<MSC_CNT>(fd, EVIOCGBIT(EV_MSC, (MSC_CNT + 7) / 8));
    capabilities.leds = read_bits<LED_CNT>(fd, EVIOCGBIT(EV_LED, (LED_CNT + 7) / 8));
    capabilities.switches = read_bits<SW_CNT>(fd, EVIOCGBIT(EV_SW, (SW_CNT + 7) / 8));
    capabilities.switches_on = read_bits<SW_CNT>(fd, EVIOCGSW((SW_CNT + 7) / 8));
    capabilities.properties = read_bits<INPUT_PROP_CNT>(fd, EVIOCGPROP((INPUT_PROP_CNT + 7) / 8));
    unsigned int repeat[2] = {};
    if (capabilities.types[EV_REP] && ioctl(fd, EVIOCGREP, repeat) >= 0) {
        capabilities.repeat_delay_ms = static_cast<int32_t>(repeat[0]);
        capabilities.repeat_period_ms = static_cast<int32_t>(repeat[1]);
    }
    return capabilities;
}

} // namespace

std::unique_ptr<InputDevice> InputDevice::open(const std::string& path) {
    // Writing is only for the lights; a device this user may only read is read.
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        return nullptr;
    }
    // Event times on the clock the grab is timed with.
    int clock = CLOCK_MONOTONIC;
    if (ioctl(fd, EVIOCSCLOCKID, &clock) < 0) {
        // No InputDevice owns the descriptor yet, so it has to be closed by hand here.
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<InputDevice>(new InputDevice(fd, read_capabilities(fd)));
}

InputDevice::InputDevice(int fd, DeviceCapabilities capabilities) : fd_(fd), capabilities_(std::move(capabilities)) {}

// Closing the descriptor also ends a grab that is still on.
InputDevice::~InputDevice() { close(fd_); }

bool InputDevice::grab(bool on) { return ioctl(fd_, EVIOCGRAB, on ? 1 : 0) == 0; }

DeviceCapabilities InputDevice::capabilities_now() const { return read_capabilities(fd_); }

KeySet InputDevice::keys_held() const { return read_bits<KEY_CNT>(fd_, EVIOCGKEY((KEY_CNT + 7) / 8)); }

// Adds to the end of out without clearing it, so a frame split over two reads comes together
// there.
InputDevice::Read InputDevice::read_events(std::vector<TimedEvent>& out) {
    std::array<input_event, 64> events;
    const ssize_t got = read(fd_, events.data(), sizeof events);
    if (got < 0) {
        // An empty queue or an interrupting signal leaves the device usable; other errors are
        // taken as its removal.
        return errno == EAGAIN || errno == EINTR ? Read::drained : Read::gone;
    }
    if (got == 0) {
        return Read::gone;
    }
    const auto count = static_cast<std::size_t>(got) / sizeof(input_event);
    for (std::size_t i = 0; i < count; ++i) {
        const input_event& e = events[i];
        out.push_back(
            {{e.type, e.code, e.value},
             static_cast<uint64_t>(e.input_event_sec) * 1000000u + static_cast<uint64_t>(e.input_event_usec)});
    }
    // A full buffer of 64 may mean more is waiting. If the queue was just emptied, the next read
    // meets EAGAIN and reports drained.
    return count == events.size() ? Read::more : Read::drained;
}

void InputDevice::set_led(uint16_t led, int32_t value) {
    // On a descriptor opened read-only the write fails and the light stays as it was.
    const input_event events[2] = {{{}, EV_LED, led, value}, {{}, EV_SYN, SYN_REPORT, 0}};
    if (write(fd_, events, sizeof events) < 0) {
        // A light that cannot be set is not worth more than the try.
        return;
    }
}

std::vector<std::string> event_node_names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Matches at the start of the name only, so event3 is kept while mice and by-id are not.
        if (name.rfind("event", 0) == 0) {
            names.push_back(name);
        }
    }
    closedir(dir);
    // readdir promises no order. The sort is by text, which puts event10 before event2.
    std::sort(names.begin(), names.end());
    return names;
}

uint64_t monotonic_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

} // namespace quillet::platform::evdev
