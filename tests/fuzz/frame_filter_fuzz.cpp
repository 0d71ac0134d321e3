// The kernel-device backend's frame filter on whatever a device sends: any device the user can open may be a
// program's own uinput device. The first byte says whether the device is grabbed and gives the wheel hold, the
// second the hooks' answers; then seven bytes an event (a type chosen among the kinds the filter tells apart, the code,
// the value), frames ending at each SYN_REPORT.
#include "platform/evdev/frame_filter.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

namespace {

using namespace quillet::platform;
using namespace quillet::platform::evdev;

constexpr uint16_t kTypes[] = {EV_SYN, EV_KEY, EV_REL, EV_MSC, EV_ABS, EV_LED};

// Consumes by the bits of one input byte, so the fuzzer reaches every mix of consumed and passed.
class BitAnswers : public FrameAnswers {
public:
    explicit BitAnswers(uint8_t bits) : bits_(bits) {}
    Verdict on_key(const quillet::KeyEvent&) override { return next(); }
    Verdict on_mouse(const quillet::MouseEvent&) override { return next(); }
    int asked = 0;

private:
    Verdict next() { return (bits_ >> (asked++ % 8)) & 1 ? Verdict::consume : Verdict::pass; }
    uint8_t bits_;
};

void check_frame(const std::vector<InputEvent>& frame, const DeviceTraits& traits, const KeySet& before,
                 const KeySet& after, const std::vector<InputEvent>& out) {
    using quillet::fuzz::broken;
    broken(out.empty() || (out.back() == InputEvent{EV_SYN, SYN_REPORT, 0}), "what goes on ends with SYN_REPORT");
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        broken(!(out[i].type == EV_SYN && out[i].code == SYN_REPORT), "one frame goes on as one frame");
    }
    broken(traits.grabbed || out.empty(), "nothing of a device that is not grabbed is forwarded");
    KeySet expected = before;
    for (const InputEvent& event : frame) {
        if (event.type == EV_KEY && event.code < expected.size() && event.value != 2) {
            expected[event.code] = event.value != 0;
        }
    }
    broken(after == expected, "the keys the device holds follow its presses and releases");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const DeviceTraits traits{(data[0] & 1) != 0};
    const WheelHold hold{(data[0] & 8) != 0, (data[0] & 16) != 0, (data[0] & 32) != 0, (data[0] & 64) != 0};
    BitAnswers answers(data[1]);
    FrameFilter filter;
    KeySet device_keys;
    std::vector<InputEvent> frame;
    std::vector<InputEvent> out;
    uint32_t time = 0;
    const auto run = [&] {
        const KeySet before = device_keys;
        filter.filter(frame, traits, hold, device_keys, answers, ++time, out);
        check_frame(frame, traits, before, device_keys, out);
        frame.clear();
    };
    for (size_t at = 2; at + 7 <= size; at += 7) {
        InputEvent event;
        event.type = kTypes[data[at] % (sizeof(kTypes) / sizeof(kTypes[0]))];
        std::memcpy(&event.code, data + at + 1, 2);
        std::memcpy(&event.value, data + at + 3, 4);
        if (event.type == EV_SYN && event.code == SYN_REPORT) {
            run();
        } else {
            frame.push_back(event);
        }
    }
    if (!frame.empty()) {
        run();
    }
    return 0;
}
