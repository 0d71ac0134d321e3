/*
 * Makes virtual input devices through the kernel's uinput interface and reads input nodes back, so
 * that tests can play the hardware and see what arrives at a reader. A TestDevice declares its
 * capabilities, is created, and then opens its own node as a second descriptor, through which it
 * finds out whether someone has grabbed it. A DeviceReader gathers a node's events and their times
 * until a condition holds. The functions beside them find nodes by name or by physical path and
 * compare a device with its twin. Nodes appear and vanish a little after the calls that cause it,
 * so the searches repeat until a time limit.
 */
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
#include <time.h>
#include <unistd.h>
#include <utility>

namespace quillet::test {
namespace {

// Turns a device's sysfs name into its node: for "input42" whose folder holds "event17" the answer
// is "/dev/input/event17". It is empty while the folder or its event entry is not there yet, which
// the constructor below takes as a reason to try again.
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

// Callers leave out SYN_REPORT, which is added here, and the whole frame goes to the device in a
// single write.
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

// A press of A and the end of its frame come out as "1:30=1 | ", that is kind, code and value,
// with a bar for each SYN_REPORT.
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

// The delegated constructor needs its shape as one expression, hence a lambda called on the spot.
// What it does not set keeps DeviceShape's defaults.
TestDevice::TestDevice(const std::string& name, std::initializer_list<uint16_t> keys,
                       std::initializer_list<uint16_t> axes)
    : TestDevice([&] {
          DeviceShape shape;
          shape.name = name;
          shape.keys = keys;
          shape.relative_axes = axes;
          return shape;
      }()) {}

// Works in a fixed order: the capabilities first, because uinput refuses them once the device is
// created; then the creation; then the state that can only be sent as events; and last the search
// for the node. It returns only when the node can be read, so a test may use the device at once.
TestDevice::TestDevice(const DeviceShape& shape) {
    const std::string& name = shape.name;
    fd_ = open("/dev/uinput", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error(std::string("cannot open /dev/uinput: ") + std::strerror(errno));
    }
    ioctl(fd_, UI_SET_EVBIT, EV_KEY);
    ioctl(fd_, UI_SET_EVBIT, EV_LED);
    ioctl(fd_, UI_SET_LEDBIT, LED_CAPSL);
    for (const uint16_t light : shape.lights) {
        ioctl(fd_, UI_SET_LEDBIT, light);
    }
    // grabbed() sends its probe as a scan code. The kernel drops events a device has not declared,
    // so without these two calls every device would look grabbed.
    ioctl(fd_, UI_SET_EVBIT, EV_MSC);
    ioctl(fd_, UI_SET_MSCBIT, MSC_SCAN);
    for (const uint16_t key : shape.keys) {
        ioctl(fd_, UI_SET_KEYBIT, key);
    }
    // Declared only when there are axes, so that a keyboard does not pass for a device that moves
    // a pointer.
    if (!shape.relative_axes.empty()) {
        ioctl(fd_, UI_SET_EVBIT, EV_REL);
    }
    for (const uint16_t axis : shape.relative_axes) {
        ioctl(fd_, UI_SET_RELBIT, axis);
    }
    if (!shape.absolute_axes.empty()) {
        ioctl(fd_, UI_SET_EVBIT, EV_ABS);
    }
    for (const auto& [axis, range] : shape.absolute_axes) {
        uinput_abs_setup setup{};
        setup.code = axis;
        setup.absinfo = range;
        ioctl(fd_, UI_SET_ABSBIT, axis);
        ioctl(fd_, UI_ABS_SETUP, &setup);
    }
    for (const uint16_t property : shape.properties) {
        ioctl(fd_, UI_SET_PROPBIT, property);
    }
    if (!shape.switches.empty()) {
        ioctl(fd_, UI_SET_EVBIT, EV_SW);
    }
    // Only the existence of each switch is declared here; whether it is on is sent after the
    // creation.
    for (const auto& [code, on] : shape.switches) {
        ioctl(fd_, UI_SET_SWBIT, code);
    }
    if (shape.repeat_delay_ms > 0) {
        ioctl(fd_, UI_SET_EVBIT, EV_REP);
    }
    if (!shape.phys.empty()) {
        ioctl(fd_, UI_SET_PHYS, shape.phys.c_str());
    }
    uinput_setup setup{};
    setup.id = shape.id;
    // One byte short of the field, which was zeroed, so the name stays terminated. A longer name
    // is cut and would never equal the full one in the check on the opened node, so names have to
    // fit.
    std::strncpy(setup.name, name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
    char sysname[64] = {};
    // The order matters: the setup must precede the creation, and the sysfs name exists only after
    // it. A failure stops the chain, so errno is still that of the failed call.
    if (ioctl(fd_, UI_DEV_SETUP, &setup) < 0 || ioctl(fd_, UI_DEV_CREATE) < 0 ||
        ioctl(fd_, UI_GET_SYSNAME(sizeof sysname), sysname) < 0) {
        throw std::runtime_error(std::string("cannot make a test device: ") + std::strerror(errno));
    }
    // Repeat times and switch positions are state rather than capabilities, so they go in as
    // events once the device exists. Switches that are off need none, since a new device starts
    // with them off.
    std::vector<Event> settings;
    if (shape.repeat_delay_ms > 0) {
        settings.push_back({EV_REP, REP_DELAY, shape.repeat_delay_ms});
        settings.push_back({EV_REP, REP_PERIOD, shape.repeat_period_ms});
    }
    for (const auto& [code, on] : shape.switches) {
        if (on) {
            settings.push_back({EV_SW, code, 1});
        }
    }
    if (!settings.empty()) {
        write_frame(fd_, settings);
    }
    // The node is made a moment after the device, and may still be the node of a device of that number just gone.
    for (int i = 0; i < 500 && probe_fd_ < 0; ++i) {
        // Looked up anew each round, as the folder may still be incomplete. With 500 rounds and 10
        // ms between them, the search gives up after about five seconds.
        node_ = event_node_of(sysname);
        probe_fd_ = node_.empty() ? -1 : open(node_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        char opened[UINPUT_MAX_NAME_SIZE] = {};
        // The name is asked of the opened descriptor, so it is that of the device really behind
        // the node. If it is another's, the descriptor is closed and the search goes on.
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

// Both descriptors are taken from the source, whose destructor would otherwise destroy the device
// that now belongs to the new object.
TestDevice::TestDevice(TestDevice&& other) noexcept
    : fd_(other.fd_), node_(std::move(other.node_)), probe_fd_(other.probe_fd_) {
    other.fd_ = -1;
    other.probe_fd_ = -1;
}

TestDevice::~TestDevice() { remove(); }

void TestDevice::send(const std::vector<Event>& frame) { write_frame(fd_, frame); }

// Unplugs the device. Each descriptor is set to -1 once closed, so a test may call this itself and
// the destructor's call then does nothing.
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

// Lights that others switch on a uinput device are read from the descriptor that created it.
// Events read on the way to the wanted one are discarded, so a second wait cannot find them.
bool TestDevice::wait_for_light(uint16_t light, int32_t value, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        input_event event{};
        while (read(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
            if (event.type == EV_LED && event.code == light && event.value == value) {
                return true;
            }
        }
        // Sleeps at most 20 ms at a time, so that the deadline is looked at even when nothing
        // arrives.
        pollfd fds{fd_, POLLIN, 0};
        poll(&fds, 1, 20);
    }
    return false;
}

// Sends a scan code and looks for it on the device's own reader: if it arrives, nobody holds the
// device; if it does not, someone does. Whoever reads the device, the grabber included, gets this
// probe too.
bool TestDevice::grabbed() {
    // The kernel hands an event to every reader before the write returns, unless someone holds the device.
    input_event stale[64];
    // Empties the queue first, since a full one overflows and could lose the probe, which would
    // make a free device look grabbed.
    while (read(probe_fd_, stale, sizeof stale) > 0) {
    }
    send({{EV_MSC, MSC_SCAN, kProbeScan}});
    input_event event{};
    while (read(probe_fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        // The value is compared as well, so that a scan code of another value is not taken for the
        // probe.
        if (event.type == EV_MSC && event.value == kProbeScan) {
            return false;
        }
    }
    return true;
}

// Looks at least once, even with a limit of zero. Each round sends another probe, so a test that
// counts scan codes must allow for them.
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
    // Event times then come from the monotonic clock instead of the wall clock, so setting the
    // system's time does not disturb the intervals between them.
    int clock = CLOCK_MONOTONIC;
    ioctl(fd_, EVIOCSCLOCKID, &clock);
}

DeviceReader::~DeviceReader() { close(fd_); }

// Reads all that is queued, then puts the question to everything gathered since the last drain()
// or take(), not just to what is new. The deadline is checked after the question, so a limit of
// zero still makes one full pass.
bool DeviceReader::read_until(const std::function<bool(const std::vector<Event>&)>& done,
                              std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        input_event buffer[64];
        ssize_t got = 0;
        while ((got = read(fd_, buffer, sizeof buffer)) > 0) {
            for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(input_event); ++i) {
                events_.push_back({buffer[i].type, buffer[i].code, buffer[i].value});
                // Microseconds, kept in step with events_ so that one index serves both: 2 seconds
                // and 500 microseconds become 2000500.
                times_.push_back(static_cast<uint64_t>(buffer[i].input_event_sec) * 1000000u +
                                 static_cast<uint64_t>(buffer[i].input_event_usec));
            }
        }
        // An empty queue also fails the read, with EAGAIN, and leads to the poll below. ENODEV
        // means that the device was removed; no more can come, so the wait ends without using up
        // its limit.
        gone_ = gone_ || (got < 0 && errno == ENODEV);
        if (done(events_)) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || gone_) {
            return false;
        }
        pollfd fds{fd_, POLLIN, 0};
        poll(&fds, 1, static_cast<int>(left.count()));
    }
}

// An event that came before the call counts too, unless drain() or take() has removed it since.
bool DeviceReader::read_until_has(const Event& event, std::chrono::milliseconds limit) {
    return read_until([&](const std::vector<Event>& events) { return contains(events, event); }, limit);
}

// The condition is true at once, so this is a single pass over the queue without waiting, after
// which everything gathered is forgotten.
void DeviceReader::drain() {
    read_until([](const std::vector<Event>&) { return true; });
    events_.clear();
    times_.clear();
}

// Hands over the events gathered so far and starts afresh. Their times are dropped, so a test that
// needs them must look before calling this.
std::vector<Event> DeviceReader::take() {
    read_until([](const std::vector<Event>&) { return true; });
    times_.clear();
    return std::exchange(events_, {});
}

// Asks the kernel for the device's present state rather than working it out from the events read,
// so keys pressed before this reader was opened are included. If the kernel refuses, the list is
// empty.
std::vector<uint16_t> DeviceReader::keys_held() const {
    unsigned char bits[KEY_CNT / 8 + 1] = {};
    std::vector<uint16_t> held;
    if (ioctl(fd_, EVIOCGKEY(sizeof bits), bits) < 0) {
        return held;
    }
    for (unsigned code = 0; code < KEY_CNT; ++code) {
        // One bit for each key, lowest first: KEY_A is 30, so it is bit 6 of byte 3.
        if (bits[code / 8] & (1u << (code % 8))) {
            held.push_back(static_cast<uint16_t>(code));
        }
    }
    return held;
}

// Has the kernel keep events of other kinds from this reader; other readers of the node are not
// affected.
void DeviceReader::only_types(std::initializer_list<uint16_t> types) {
    // In whole longs, as the kernel takes a mask.
    constexpr std::size_t kLongBits = 8 * sizeof(unsigned long);
    unsigned long bits[(EV_CNT + kLongBits - 1) / kLongBits] = {};
    for (const uint16_t type : types) {
        bits[type / kLongBits] |= 1ul << (type % kLongBits);
    }
    // Type 0 makes this a mask of event kinds rather than of one kind's codes.
    input_mask mask{0, sizeof bits, reinterpret_cast<uint64_t>(bits)};
    if (ioctl(fd_, EVIOCSMASK, &mask) < 0) {
        throw std::runtime_error(std::string("cannot mask a reader's events: ") + std::strerror(errno));
    }
}

// Finds a device by its exact name, looking at least once and then every 10 ms. The answer is
// empty when time runs out; if several devices share the name, the first one listed is returned.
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
            // A device can be listed before its node exists or may be read, so it counts as found
            // only once it can be opened for reading.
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

namespace quillet::test {
namespace {

// Has to match what the twins' physical paths really begin with; otherwise twin_node_of() finds
// none and twin_gone() answers true at once.
constexpr const char* kTwinPhysPrefix = "quillet-twin-of:";

// A file that cannot be read gives an empty line, so a device that vanishes during a search merely
// fails to match.
std::string first_line_of(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The node of the device whose physical path is `phys`, or empty.
std::string node_with_phys(const std::string& phys) {
    DIR* dir = opendir("/sys/class/input");
    std::string found;
    while (dir != nullptr && found.empty()) {
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            break;
        }
        const std::string entry_name = entry->d_name;
        if (entry_name.rfind("event", 0) == 0 &&
            first_line_of("/sys/class/input/" + entry_name + "/device/phys") == phys &&
            access(("/dev/input/" + entry_name).c_str(), R_OK) == 0) {
            found = "/dev/input/" + entry_name;
        }
    }
    if (dir != nullptr) {
        closedir(dir);
    }
    return found;
}

// "/dev/input/event7" gives "quillet-twin-of:event7". A bare "event7" gives the same, as a failed
// rfind plus one is 0.
std::string twin_phys_of(const std::string& node) { return kTwinPhysPrefix + node.substr(node.rfind('/') + 1); }

// Lists the numbers of the bits that are set: a first byte of 0x06 gives 1 and 2. The array is
// taken by reference so that its size is known, and the loop stops at its end even if count is
// larger.
template <std::size_t Bytes>
std::vector<uint16_t> codes_set(const unsigned char (&bits)[Bytes], unsigned count) {
    std::vector<uint16_t> codes;
    for (unsigned code = 0; code < count && code / 8 < Bytes; ++code) {
        if (bits[code / 8] & (1u << (code % 8))) {
            codes.push_back(static_cast<uint16_t>(code));
        }
    }
    return codes;
}

std::string list(const std::vector<uint16_t>& codes) {
    std::string text;
    for (const uint16_t code : codes) {
        text += std::to_string(code) + " ";
    }
    return text;
}

std::string range_text(const input_absinfo& range) {
    return "value " + std::to_string(range.value) + " range " + std::to_string(range.minimum) + ".." +
           std::to_string(range.maximum) + " fuzz " + std::to_string(range.fuzz) + " flat " +
           std::to_string(range.flat) + " resolution " + std::to_string(range.resolution);
}

} // namespace

std::string twin_node_of(const std::string& node, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string phys = twin_phys_of(node);
    do {
        const std::string found = node_with_phys(phys);
        if (!found.empty()) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

// Also true at once when there never was a twin, so a test should have seen the twin before it
// waits for its end.
bool twin_gone(const std::string& node, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string phys = twin_phys_of(node);
    while (!node_with_phys(phys).empty()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Reads from the node what a program could learn about the device, so that a source and its twin
// can be compared. Only a node that cannot be opened throws; a question the kernel refuses leaves
// its field empty or as it was.
DeviceIdentity identity_of(const std::string& node) {
    const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot read " + node + ": " + std::strerror(errno));
    }
    DeviceIdentity identity;
    char text[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof text - 1), text) >= 0) {
        identity.name = text;
    }
    std::fill(std::begin(text), std::end(text), '\0');
    if (ioctl(fd, EVIOCGPHYS(sizeof text - 1), text) >= 0) {
        identity.phys = text;
    }
    ioctl(fd, EVIOCGID, &identity.id);
    // Indexed by event kind, with slot 0 holding the list of kinds itself. Sized beforehand, so
    // that filling the other slots does not move the list the loop below walks over.
    identity.codes.resize(EV_CNT);
    unsigned char bits[KEY_CNT / 8 + 1] = {};
    ioctl(fd, EVIOCGBIT(0, sizeof bits), bits);
    identity.codes[0] = codes_set(bits, EV_CNT);
    for (const uint16_t type : identity.codes[0]) {
        // EV_SYN is 0, so its slot is the very list being walked and must not be overwritten.
        if (type == EV_SYN) {
            continue;
        }
        // The kernel writes only as many bytes as the kind needs, so bits of a longer kind, such
        // as the keys, would otherwise remain and be read as codes of this one.
        std::fill(std::begin(bits), std::end(bits), 0);
        ioctl(fd, EVIOCGBIT(type, sizeof bits), bits);
        identity.codes[type] = codes_set(bits, KEY_CNT);
    }
    for (const uint16_t axis : identity.codes[EV_ABS]) {
        input_absinfo range{};
        ioctl(fd, EVIOCGABS(axis), &range);
        identity.axes.emplace_back(axis, range);
    }
    std::fill(std::begin(bits), std::end(bits), 0);
    ioctl(fd, EVIOCGPROP(sizeof bits), bits);
    identity.properties = codes_set(bits, INPUT_PROP_CNT);
    std::fill(std::begin(bits), std::end(bits), 0);
    // These are the switches now on; those the device has at all are among the codes of EV_SW.
    ioctl(fd, EVIOCGSW(sizeof bits), bits);
    identity.switches_on = codes_set(bits, SW_CNT);
    ioctl(fd, EVIOCGREP, identity.repeat);
    close(fd);
    return identity;
}

// Gives one line for each difference, and an empty text when there is none. The physical path is
// not compared, since a twin's differs by design.
std::string identity_differences(const DeviceIdentity& source, const DeviceIdentity& twin) {
    std::string differences;
    const auto differ = [&](const std::string& what, const std::string& in_source, const std::string& in_twin) {
        if (in_source != in_twin) {
            differences += what + ": \"" + in_source + "\" against \"" + in_twin + "\"\n";
        }
    };
    differ("name", source.name, twin.name);
    differ("bus", std::to_string(source.id.bustype), std::to_string(twin.id.bustype));
    differ("vendor", std::to_string(source.id.vendor), std::to_string(twin.id.vendor));
    differ("product", std::to_string(source.id.product), std::to_string(twin.id.product));
    differ("version", std::to_string(source.id.version), std::to_string(twin.id.version));
    // Kind 0 compares the lists of kinds themselves, so a source with force feedback differs from
    // a twin without it.
    for (std::size_t type = 0; type < source.codes.size() && type < twin.codes.size(); ++type) {
        differ("codes of event kind " + std::to_string(type), list(source.codes[type]), list(twin.codes[type]));
    }
    std::string source_axes;
    std::string twin_axes;
    // The range text includes the axis's current value, so an axis that moved between the two
    // readings shows up as a difference.
    for (const auto& [axis, range] : source.axes) {
        source_axes += std::to_string(axis) + ": " + range_text(range) + "; ";
    }
    for (const auto& [axis, range] : twin.axes) {
        twin_axes += std::to_string(axis) + ": " + range_text(range) + "; ";
    }
    differ("absolute axes", source_axes, twin_axes);
    differ("properties", list(source.properties), list(twin.properties));
    differ("switches on", list(source.switches_on), list(twin.switches_on));
    differ("repeat", std::to_string(source.repeat[0]) + "/" + std::to_string(source.repeat[1]),
           std::to_string(twin.repeat[0]) + "/" + std::to_string(twin.repeat[1]));
    return differences;
}

} // namespace quillet::test
