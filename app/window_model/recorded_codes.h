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
    void begin() { stored = false; }
    Decision take(int32_t code);

private:
    bool stored = false;
};

} // namespace quillet::window_model
