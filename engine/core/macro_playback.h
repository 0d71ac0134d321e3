#pragma once
// Turning macro steps into synthetic input, and playing a macro against the clock.

#include "engine/core/configuration.h"
#include "platform/clock.h"
#include "platform/output.h"
#include "platform/wake_signal.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quillet::engine {

// Set once by stop; every wait of the worker also ends on it.
class StopSignal {
public:
    void request() {
        requested_.store(true);
        wake_.signal();
    }
    bool requested() const { return requested_.load(); }
    platform::WakeSignal& wake() { return wake_; }

private:
    std::atomic<bool> requested_{false};
    platform::WakeSignal wake_;
};

// The inputs of one macro, step by step. It keeps the modifiers playback holds, so each key step first brings
// them to the step's own, and it remembers what the macro pressed and has not released yet.
class MacroTranslator {
public:
    // The inputs of one step's code (nothing for a pause step's 0).
    std::vector<platform::InjectedInput> inputs_for(uint32_t code, uint32_t time);
    // Releases of every modifier still held, in bit order; what a finished macro sends last.
    std::vector<platform::InjectedInput> release_modifiers(uint32_t time);
    // Releases of the keys and buttons the macro pressed and did not release, then of the modifiers; what a
    // macro cut short sends so that nothing stays pressed.
    std::vector<platform::InjectedInput> release_everything(uint32_t time);
    uint32_t held_modifiers() const { return held_modifiers_; }

private:
    void bring_modifiers_to(uint32_t wanted, uint32_t time, std::vector<platform::InjectedInput>& out);

    uint32_t held_modifiers_ = 0;
    std::set<uint32_t> pressed_keys_;    // scan code plus the extended bit
    std::set<uint32_t> pressed_buttons_; // press codes of mouse buttons
};

// The mouse input of a mouse code, at the pointer, with no movement; nothing for a code playback does not send
// (the horizontal wheel, a wheel turn of more than a notch).
std::optional<platform::InjectedInput> mouse_input_for(uint32_t code, uint32_t time);
// The scan-code input of a key code.
platform::InjectedInput key_input_for(uint32_t code, uint32_t time);
// A modifier (bit index 0-7 above bit 16) pressed or released by its virtual key.
platform::InjectedInput modifier_input(unsigned bit_index, bool press, uint32_t time);

// A macro worked out once for the output it plays on, so that playing it costs only the hand-overs: the inputs of
// its steps between two pauses as one prepared burst each, with the pause after it and the releases a stop there
// sends.
class MacroPlan {
public:
    MacroPlan(platform::Output& output, const std::vector<MacroStep>& steps);

    // Plays it on the output it was prepared for: each burst, then its pause, every pause ending at an absolute
    // deadline counted from the moment the first burst went out. The inputs are stamped from `start_time` (the
    // press's time) on, each pause later than the one before; without one the desktop stamps each input itself.
    // Returns false when the stop signal cut it short (everything the macro held is released then).
    bool play(platform::Output& output, platform::Clock& clock, std::optional<uint32_t> start_time,
              StopSignal& stop) const;

private:
    struct Burst {
        // Null when its steps put out nothing (a pause step).
        std::unique_ptr<platform::PreparedInput> inputs;
        uint32_t offset_ms = 0; // its time stamp, from the macro's start
        uint32_t pause_ms = 0;
        // What a stop after it sends; null when nothing is held by then.
        std::unique_ptr<platform::PreparedInput> releases;
    };
    std::vector<Burst> bursts_;
};

// Works a macro out and plays it at once.
bool play_macro(platform::Output& output, platform::Clock& clock, const std::vector<MacroStep>& steps,
                std::optional<uint32_t> start_time, StopSignal& stop);

} // namespace quillet::engine
