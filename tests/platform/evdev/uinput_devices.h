#pragma once
// "Physical" input devices for the tests, made with uinput, and readers of any device's events: what a desktop
// would read from the test devices themselves, and what arrives on the engine's virtual device.

#include <linux/input.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillet::test {

struct Event {
    uint16_t type = 0;
    uint16_t code = 0;
    int32_t value = 0;
    bool operator==(const Event& other) const {
        return type == other.type && code == other.code && value == other.value;
    }
};
std::string describe(const std::vector<Event>& events);
constexpr Event kSyn{EV_SYN, SYN_REPORT, 0};
// The scan code a test device sends alone to find out whether it is grabbed.
constexpr int32_t kProbeScan = 0x7fff;

// What a test device is and can send. Every one has Caps Lock's light and scan codes.
struct DeviceShape {
    std::string name;
    input_id id{BUS_USB, 0x1234, 0x5678, 0};
    std::string phys;
    std::vector<uint16_t> keys;
    std::vector<uint16_t> relative_axes;
    // Each axis with its range and first value.
    std::vector<std::pair<uint16_t, input_absinfo>> absolute_axes;
    std::vector<uint16_t> lights;
    std::vector<uint16_t> properties;
    // Each switch with whether it is on.
    std::vector<std::pair<uint16_t, bool>> switches;
    // The kernel's auto-repeat of held keys: a delay and a period in milliseconds; none when 0.
    int repeat_delay_ms = 0;
    int repeat_period_ms = 0;
};

class TestDevice {
public:
    // A mouse with five buttons, movement and both wheels in high resolution.
    static TestDevice mouse(const std::string& name);
    // A keyboard of the usual keys, with scan codes.
    static TestDevice keyboard(const std::string& name);

    TestDevice(const std::string& name, std::initializer_list<uint16_t> keys, std::initializer_list<uint16_t> axes);
    explicit TestDevice(const DeviceShape& shape);
    ~TestDevice();
    TestDevice(TestDevice&& other) noexcept;
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    // The event node the kernel made for it, /dev/input/eventN.
    const std::string& node() const { return node_; }
    // Sends one frame, SYN_REPORT added.
    void send(const std::vector<Event>& frame);
    void press(uint16_t code) { send({{EV_KEY, code, 1}}); }
    void release(uint16_t code) { send({{EV_KEY, code, 0}}); }
    // Unplugs it.
    void remove();
    // Waits for the desktop to set one of its lights (an EV_LED event written to it).
    bool wait_for_light(uint16_t light, int32_t value, std::chrono::milliseconds limit = std::chrono::seconds(5));

    // Whether another process holds it: an event sent now does not reach a reader of the device.
    bool grabbed();
    bool wait_until_grabbed(bool wanted, std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    int fd_ = -1;
    std::string node_;
    int probe_fd_ = -1;
};

class DeviceReader {
public:
    explicit DeviceReader(const std::string& node);
    ~DeviceReader();
    DeviceReader(const DeviceReader&) = delete;
    DeviceReader& operator=(const DeviceReader&) = delete;

    // Everything read so far, without the time stamps.
    const std::vector<Event>& events() const { return events_; }
    // The time stamp of each event read so far, in microseconds of the monotonic clock.
    const std::vector<uint64_t>& times() const { return times_; }
    // Whether the device went away.
    bool gone() const { return gone_; }
    // Reads until `done` says so or the time is up; whether `done` said so.
    bool read_until(const std::function<bool(const std::vector<Event>&)>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool read_until_has(const Event& event, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Reads what is there now and forgets all of it.
    void drain();
    // Reads what is there now and hands over everything read, forgetting it and its time stamps: a reader that
    // takes all along holds only what came since.
    std::vector<Event> take();
    // The keys and buttons the device holds now.
    std::vector<uint16_t> keys_held() const;
    // Has the kernel hand this reader only events of these types (EV_SYN among them, for SYN_DROPPED): a reader
    // that would not keep up with all of a fast device's events keeps up with its keys.
    void only_types(std::initializer_list<uint16_t> types);

private:
    int fd_ = -1;
    std::vector<Event> events_;
    std::vector<uint64_t> times_;
    bool gone_ = false;
};

// The node of the twin the engine made of the device at `node`, waited for; empty when none came.
std::string twin_node_of(const std::string& node, std::chrono::milliseconds limit = std::chrono::seconds(5));
// Whether no device is the twin of the device at `node` any more, waited for.
bool twin_gone(const std::string& node, std::chrono::milliseconds limit = std::chrono::seconds(5));

// A device as the kernel describes it to its readers: name, identity, physical path, the codes of every kind of
// event, each absolute axis's range and value, properties, repeat and switches.
struct DeviceIdentity {
    std::string name;
    input_id id{};
    std::string phys;
    // For each kind of event (EV_KEY, EV_REL, ...), the codes it has, and under 0 the kinds themselves.
    std::vector<std::vector<uint16_t>> codes;
    std::vector<std::pair<uint16_t, input_absinfo>> axes;
    std::vector<uint16_t> properties;
    std::vector<uint16_t> switches_on;
    unsigned repeat[2] = {0, 0};
};
// Read through EVIOCGNAME, EVIOCGID, EVIOCGPHYS, EVIOCGBIT, EVIOCGABS, EVIOCGPROP, EVIOCGREP and EVIOCGSW.
DeviceIdentity identity_of(const std::string& node);
// Every way in which `twin` is not `source` but for its physical path, one line each; empty when none.
std::string identity_differences(const DeviceIdentity& source, const DeviceIdentity& twin);

// The node of the first device of this name, waited for; empty when none came.
std::string node_named(const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(5));

bool contains(const std::vector<Event>& events, const Event& event);

} // namespace quillet::test
