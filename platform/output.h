#pragma once
// The input we send to the desktop: macro steps, and the Ctrl+V of a paste.

#include "common/input_records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quillet::platform {

// One synthetic key, button or wheel step.
struct InjectedInput {
    enum class Kind { key, button, wheel };
    Kind kind = Kind::key;
    // A key is named by its scan code (with `extended`) when `by_scan_code` is set, else by its virtual key.
    bool by_scan_code = false;
    uint32_t vk = 0;
    uint32_t scan = 0;
    bool extended = false;
    MouseButton button = MouseButton::none;
    // A key or button going up; otherwise it goes down.
    bool release = false;
    // A wheel's turn, kWheelNotch a notch, positive forward.
    int32_t wheel_delta = 0;
    // The time stamp the desktop is asked to give the input, in its own milliseconds; 0 lets it stamp the input.
    uint32_t time = 0;
};

// Input worked out for one desktop once, to be sent as often as wanted without working it out again: the engine
// prepares what each macro puts out when it starts, so that a press costs only the hand-over to the desktop.
class PreparedInput {
public:
    virtual ~PreparedInput() = default;
};

class Output {
public:
    virtual ~Output() = default;
    // Works out what sending `inputs`, in order, takes on this desktop; each keeps its own time stamp. It asks nothing
    // of the desktop, so any thread may prepare.
    virtual std::unique_ptr<PreparedInput> prepare(const std::vector<InjectedInput>& inputs) = 0;
    // Sends what this output's `prepare` made, at once and in order, as the desktop's own would come, in as few calls
    // to the desktop as it takes such input in (one write, one flush, one SendInput); each input is stamped its own
    // time stamp plus `time`. A step the desktop has no way to send is dropped.
    virtual void send(const PreparedInput& prepared, uint32_t time) = 0;

    // The same for input that is sent once.
    void inject_all(const std::vector<InjectedInput>& inputs) { send(*prepare(inputs), 0); }
    void inject(const InjectedInput& input) { inject_all({input}); }
};

} // namespace quillet::platform
