#include "tests/platform/evdev/uinput_devices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/uinput.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace quillet::test {
namespace {

std::string event_node_of(const std::string& sysname) {
    const std::string folder = "/sys/devices/virtual/input/" + sysname;
    DIR* dir = opendir(folder.c_str());
    std::string node;
    if (dir == nullptr) {
        return node;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("event", 0) == 0) {
            node = "/dev/input/" + name;
        }
    }
    closedir(dir);
    return node;
}

void write_frame(int fd, const std::vector<Event>& frame) {
    std::vector<input_event> events;
    for (const Event& event : frame) {
        input_event e{};
        e.type = event.type;
        e.code = event.code;
        e.value = event.value;
        events.push_back(e);
    }
    input_event syn{};
    syn.type = EV_SYN;
    syn.code = SYN_REPORT;
    events.push_back(syn);
    if (write(fd, events.data(), events.size() * sizeof(input_event)) < 0) {
        throw std::runtime_error(std::string("cannot send to a test device: ") + std::strerror(errno));
    }
}

} // namespace

std::string describe(const std::vector<Event>& events) {
    std::string text;
    for (const Event& event : events) {
        if (event.type == EV_SYN && event.code == SYN_REPORT) {
            text += "| ";
        } else {
            text +=
                std::to_string(event.type) + ":" + std::to_string(event.code) + "=" + std::to_string(event.value) + " ";
        }
    }
    return text;
}

bool contains(const std::vector<Event>& events, const Event& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

TestDevice TestDevice::mouse(const std::string& name) {
    return TestDevice(name, {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA},
                      {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES});
}

TestDevice TestDevice::keyboard(const std::string& name) {
    return TestDevice(name,
                      {KEY_ESC, KEY_A, KEY_B, KEY_K, KEY_V, KEY_F5, KEY_F12, KEY_LEFTSHIFT, KEY_ENTER, KEY_LEFTCTRL,
                       KEY_RIGHTSHIFT, KEY_LEFTALT, KEY_RIGHTALT, KEY_RIGHT},
                      {});
}

TestDevice::TestDevice(const std::string& name, std::initializer_list<uint16_t> keys,
                       std::initializer_list<uint16_t> axes) {
    fd_ = open("/dev/uinput", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error(std::string("cannot open /dev/uinput: ") + std::strerror(errno));
    }
    ioctl(fd_, UI_SET_EVBIT, EV_KEY);
    ioctl(fd_, UI_SET_EVBIT, EV_LED);
    ioctl(fd_, UI_SET_LEDBIT, LED_CAPSL);
    ioctl(fd_, UI_SET_EVBIT, EV_MSC);
    ioctl(fd_, UI_SET_MSCBIT, MSC_SCAN);
    for (const uint16_t key : keys) {
        ioctl(fd_, UI_SET_KEYBIT, key);
    }
    if (axes.size() > 0) {
        ioctl(fd_, UI_SET_EVBIT, EV_REL);
    }
    for (const uint16_t axis : axes) {
        ioctl(fd_, UI_SET_RELBIT, axis);
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    setup.id.vendor = 0x1234;
    setup.id.product = 0x5678;
    std::strncpy(setup.name, name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
    char sysname[64] = {};
    if (ioctl(fd_, UI_DEV_SETUP, &setup) < 0 || ioctl(fd_, UI_DEV_CREATE) < 0 ||
        ioctl(fd_, UI_GET_SYSNAME(sizeof sysname), sysname) < 0) {
        throw std::runtime_error(std::string("cannot make a test device: ") + std::strerror(errno));
    }
    // The node is made a moment after the device, and may still be the node of a device of that number just gone.
    for (int i = 0; i < 500 && probe_fd_ < 0; ++i) {
        node_ = event_node_of(sysname);
        probe_fd_ = node_.empty() ? -1 : open(node_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        char opened[UINPUT_MAX_NAME_SIZE] = {};
        if (probe_fd_ >= 0 && (ioctl(probe_fd_, EVIOCGNAME(sizeof opened - 1), opened) < 0 || name != opened)) {
            close(probe_fd_);
            probe_fd_ = -1;
        }
        if (probe_fd_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (probe_fd_ < 0) {
        throw std::runtime_error("cannot read the test device " + name);
    }
}

TestDevice::TestDevice(TestDevice&& other) noexcept
    : fd_(other.fd_), node_(std::move(other.node_)), probe_fd_(other.probe_fd_) {
    other.fd_ = -1;
    other.probe_fd_ = -1;
}

TestDevice::~TestDevice() { remove(); }

void TestDevice::send(const std::vector<Event>& frame) { write_frame(fd_, frame); }

void TestDevice::remove() {
    if (probe_fd_ >= 0) {
        close(probe_fd_);
        probe_fd_ = -1;
    }
    if (fd_ >= 0) {
        ioctl(fd_, UI_DEV_DESTROY);
        close(fd_);
        fd_ = -1;
    }
}

bool TestDevice::wait_for_light(uint16_t light, int32_t value, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        input_event event{};
        while (read(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
            if (event.type == EV_LED && event.code == light && event.value == value) {
                return true;
            }
        }
        pollfd fds{fd_, POLLIN, 0};
        poll(&fds, 1, 20);
    }
    return false;
}

bool TestDevice::grabbed() {
    // The kernel hands an event to every reader before the write returns, unless someone holds the device.
    input_event stale[64];
    while (read(probe_fd_, stale, sizeof stale) > 0) {
    }
    send({{EV_MSC, MSC_SCAN, kProbeScan}});
    input_event event{};
    while (read(probe_fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        if (event.type == EV_MSC && event.value == kProbeScan) {
            return false;
        }
    }
    return true;
}

bool TestDevice::wait_until_grabbed(bool wanted, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (grabbed() != wanted) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

DeviceReader::DeviceReader(const std::string& node) {
    fd_ = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error("cannot read " + node + ": " + std::strerror(errno));
    }
}

DeviceReader::~DeviceReader() { close(fd_); }

bool DeviceReader::read_until(const std::function<bool(const std::vector<Event>&)>& done,
                              std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        input_event buffer[64];
        ssize_t got = 0;
        while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(input_event); ++i) {
                events_.push_back({buffer[i].type, buffer[i].code, buffer[i].value});
            }
        }
        if (done(events_)) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || (got < 0 && errno == ENODEV)) {
            return false;
        }
        pollfd fds{fd_, POLLIN, 0};
        poll(&fds, 1, static_cast<int>(left.count()));
    }
}

bool DeviceReader::read_until_has(const Event& event, std::chrono::milliseconds limit) {
    return read_until([&](const std::vector<Event>& events) { return contains(events, event); }, limit);
}

void DeviceReader::drain() {
    read_until([](const std::vector<Event>&) { return true; });
    events_.clear();
}

std::vector<uint16_t> DeviceReader::keys_held() const {
    unsigned char bits[KEY_CNT / 8 + 1] = {};
    std::vector<uint16_t> held;
    if (ioctl(fd_, EVIOCGKEY(sizeof bits), bits) < 0) {
        return held;
    }
    for (unsigned code = 0; code < KEY_CNT; ++code) {
        if (bits[code / 8] & (1u << (code % 8))) {
            held.push_back(static_cast<uint16_t>(code));
        }
    }
    return held;
}

void DeviceReader::only_types(std::initializer_list<uint16_t> types) {
    // In whole longs, as the kernel takes a mask.
    constexpr std::size_t kLongBits = 8 * sizeof(unsigned long);
    unsigned long bits[(EV_CNT + kLongBits - 1) / kLongBits] = {};
    for (const uint16_t type : types) {
        bits[type / kLongBits] |= 1ul << (type % kLongBits);
    }
    input_mask mask{0, sizeof bits, reinterpret_cast<uint64_t>(bits)};
    if (ioctl(fd_, EVIOCSMASK, &mask) < 0) {
        throw std::runtime_error(std::string("cannot mask a reader's events: ") + std::strerror(errno));
    }
}

std::string node_named(const std::string& name, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        DIR* dir = opendir("/sys/class/input");
        std::string found;
        while (dir != nullptr && found.empty()) {
            const dirent* entry = readdir(dir);
            if (entry == nullptr) {
                break;
            }
            const std::string entry_name = entry->d_name;
            if (entry_name.rfind("event", 0) != 0) {
                continue;
            }
            std::ifstream file("/sys/class/input/" + entry_name + "/device/name");
            std::string device_name;
            std::getline(file, device_name);
            if (device_name == name && access(("/dev/input/" + entry_name).c_str(), R_OK) == 0) {
                found = "/dev/input/" + entry_name;
            }
        }
        if (dir != nullptr) {
            closedir(dir);
        }
        if (!found.empty()) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

} // namespace quillet::test
