// What each code from the recorder means while the shortcut dialog captures.
#include "app/window_model/shortcut_capture.h"
#include "common/macro_codes.h"

#include <gtest/gtest.h>

namespace {

using namespace quillet;
using window_model::capture_step;
using Kind = window_model::CaptureStep::Kind;

TEST(ShortcutCapture, TheFirstKeyPressedWithItsModifiersEndsIt) {
    struct Case {
        const char* what;
        uint32_t code;
        Kind kind;
        // The whole code with its modifier and extended bits when a key is captured, otherwise 0.
        // Modifiers keep their side, so left Ctrl and right Shift stay distinct from their
        // counterparts.
        uint32_t keys;
    };
    // The start code has every bit set, those of releases and pauses included, and must still come
    // out as ignored. Mouse input has a kind of its own, so the dialog can tell it from codes that
    // mean nothing. F12 arrives as 0, not as a key code, and so can never be captured.
    const Case cases[] = {
        {"a key", 0x14, Kind::captured, 0x14},
        {"left and right modifiers with it", kLeftCtrlBit | kRightShiftBit | 0x14, Kind::captured,
         kLeftCtrlBit | kRightShiftBit | 0x14},
        {"an extended key", kExtendedBit | kRightAltBit | 0x53, Kind::captured, kExtendedBit | kRightAltBit | 0x53},
        {"Esc, taken like any key", 0x01, Kind::captured, 0x01},
        {"a key's release", kKeyUpBit | 0x14, Kind::ignored, 0},
        {"a key's system release", kSysKeyUpBit | kLeftAltBit | 0x3E, Kind::ignored, 0},
        {"a pause", kDelayBit | 120, Kind::ignored, 0},
        {"the start code", 0xFFFFFFFFu, Kind::ignored, 0},
        {"the release of the click on Capture", kKeyUpBit | kLeftButton, Kind::ignored, 0},
        {"a mouse button", kRightButton, Kind::mouse, 0},
        {"the wheel", kWheelForward, Kind::mouse, 0},
        {"F12, which stops the recorder", 0, Kind::stopped, 0},
    };
    for (const Case& c : cases) {
        // The table uses unsigned codes so that the bits can be combined freely; the recorder
        // delivers signed ones. The cast turns 0xFFFFFFFF into the -1 of the start code.
        const window_model::CaptureStep step = capture_step(static_cast<int32_t>(c.code));
        EXPECT_EQ(step.kind, c.kind) << c.what;
        EXPECT_EQ(step.keys, c.keys) << c.what;
    }
}

} // namespace
