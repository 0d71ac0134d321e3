#pragma once
// Which of the recorder's codes a recording keeps: a stored recording never begins with a pause or a release, so
// the release of the click on "Start record", and of anything else held from before the first press, is left out.

#include <cstdint>

namespace quillet::window_model {

class RecordedCodes {
public:
    enum class Kind {
        start, // empty the macro's steps
        stop,  // the recording ended (F12)
        step,  // store `type` and `value`
        drop,  // keep nothing
    };
    struct Decision {
        Kind kind = Kind::drop;
        int type = 0;
        uint32_t value = 0;
    };

    // A new recording: nothing is stored yet.
    void begin() { *this = RecordedCodes(); }
    // Once the stop code came, every code is dropped: what the recorder still reports is no part of the recording.
    Decision take(int32_t code);

    // How many of the steps stored last are a click of the left button that only its release and pauses followed,
    // with the pauses just before it: what a click on the recording dialog's "Done" left in the recording. 0 when
    // the last input stored was anything else.
    int trailing_click() const { return click_steps; }

private:
    void note_step(bool pause, uint32_t event);

    bool stored = false;
    bool stopped = false;
    int pauses_before = 0; // the pauses stored since the last input
    int click_steps = 0;
    bool click_released = false;
};

} // namespace quillet::window_model
