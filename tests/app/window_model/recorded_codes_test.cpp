// Which of the recorder's codes a recording keeps.
#include "app/window_model/recorded_codes.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

using quillet::window_model::RecordedCodes;

// What a recording does with each code: "start", "stop", "drop", or the stored step as "type,value".
QStringList decisions(const std::vector<int32_t>& codes) {
    // One recorder takes the whole sequence, since what happens to a code depends on those before
    // it. begin() comes first and puts the recorder in its opening state.
    RecordedCodes recorded;
    recorded.begin();
    QStringList out;
    for (const int32_t code : codes) {
        const RecordedCodes::Decision d = recorded.take(code);
        switch (d.kind) {
        case RecordedCodes::Kind::start:
            out << QStringLiteral("start");
            break;
        case RecordedCodes::Kind::stop:
            out << QStringLiteral("stop");
            break;
        case RecordedCodes::Kind::drop:
            out << QStringLiteral("drop");
            break;
        case RecordedCodes::Kind::step:
            // Both numbers are decimal, while the codes in the cases are hexadecimal: 0x4001E
            // appears as "1,262174". Type 1 is an input and type 0 a pause, whose value is the
            // bare length without the marking bit.
            out << QStringLiteral("%1,%2").arg(d.type).arg(d.value);
            break;
        }
    }
    return out;
}

// A pause has the top bit set and its length in the low bits: delay(120) is 0x80000078, negative
// as an int32_t. The start code -1 has that bit set too, so the sign alone does not make a code a
// pause.
constexpr int32_t delay(uint32_t ms) { return static_cast<int32_t>(0x80000000u | ms); }

TEST(RecordedCodes, ARecordingNeverBeginsWithAPauseOrARelease) {
    struct Case {
        const char* what;
        std::vector<int32_t> codes;
        QStringList kept;
    };
    // A release carries 0x1000000, or 0x2000000 for a system key, on top of the key's code:
    // 0x1000201 releases 0x201. Until the first press, releases and pauses are dropped; from then
    // on both are kept, even a pause of length 0. In the third case the same release code is
    // dropped at first and later stored as 16777729.
    const Case cases[] = {
        {"start and stop", {-1, 0}, {"start", "stop"}},
        {"press, pause, release", {-1, 0x4001E, delay(120), 0x104001E}, {"start", "1,262174", "0,120", "1,17039390"}},
        {"the start click's release and a pause first",
         {-1, 0x1000201, delay(120), 0x201, delay(0), 0x1000201},
         {"start", "drop", "drop", "1,513", "0,0", "1,16777729"}},
        {"a system-key release first", {-1, 0x2100021, 0x21, 0x2100021}, {"start", "drop", "1,33", "1,34603041"}},
        {"only releases and pauses", {-1, 0x1000201, delay(120), 0x104001E}, {"start", "drop", "drop", "drop"}},
        {"wheel and extended keys are presses", {-1, 0x282, 0x400004D}, {"start", "1,642", "1,67108941"}},
        {"the longest pause", {-1, 0x1E, delay(65535)}, {"start", "1,30", "0,65535"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decisions(c.codes), c.kept) << c.what;
    }
}

// The same release code gets two answers: a step after a press, a drop after a second begin().
// Without the reset, the press of the earlier recording would let a release through as the first
// step of the new one. begin() is enough here, with no start code.
TEST(RecordedCodes, ANewRecordingStartsOverAfterAnEarlierOne) {
    RecordedCodes recorded;
    recorded.begin();
    recorded.take(0x1E);
    EXPECT_EQ(recorded.take(0x101001E).kind, RecordedCodes::Kind::step);
    recorded.begin();
    EXPECT_EQ(recorded.take(0x101001E).kind, RecordedCodes::Kind::drop);
    EXPECT_EQ(recorded.take(delay(5)).kind, RecordedCodes::Kind::drop);
}

TEST(RecordedCodes, AfterTheStopCodeNothingIsKept) {
    // The codes after the 0 would all be kept in a running recording. Even the new press 0x201
    // must not open it again.
    EXPECT_EQ(decisions({-1, 0x1E, 0, 0x101001E, delay(40), 0x201, 0x1000201}),
              (QStringList{"start", "1,30", "stop", "drop", "drop", "drop", "drop"}));
}

TEST(RecordedCodes, TheClickOnDoneIsTheLastClickThatOnlyItsReleaseAndPausesFollow) {
    struct Case {
        const char* what;
        std::vector<int32_t> codes;
        // The number of kept steps to cut off the end so that the click on Done is not part of the
        // macro, 0 when the recording does not end in such a click.
        int trailing;
    };
    // The count takes in the pause before the press, the press, and what follows up to its
    // release: delay(900), 0x201, delay(80), 0x1000201 make 4. A press still without its release
    // counts as well, and one with modifier bits, 0x10201, is still a left click. Of two clicks,
    // only the last goes with its pause, giving 3. A key or a second release after the click makes
    // the answer 0.
    const Case cases[] = {
        {"nothing recorded", {-1}, 0},
        {"a key last", {-1, 0x1E, delay(30), 0x101001E}, 0},
        {"the pause before the click, its press, the pause, its release",
         {-1, 0x1E, 0x101001E, delay(900), 0x201, delay(80), 0x1000201},
         4},
        {"the press alone, its release not come yet", {-1, 0x1E, delay(500), 0x201}, 2},
        {"with a modifier held", {-1, 0x1E, 0x10201}, 1},
        {"a click of the macro's own and a key after it", {-1, 0x201, 0x1000201, 0x1E}, 0},
        {"a right click last", {-1, 0x1E, 0x204, 0x1000204}, 0},
        {"two clicks: only the last", {-1, 0x201, 0x1000201, delay(300), 0x201, 0x1000201}, 3},
        {"a second release is no part of the click", {-1, 0x201, 0x1000201, 0x1000201}, 0},
    };
    for (const Case& c : cases) {
        RecordedCodes recorded;
        recorded.begin();
        for (const int32_t code : c.codes) {
            // The decision is not needed here: trailing_click() answers from what the recorder
            // itself remembers of the steps it kept.
            recorded.take(code);
        }
        EXPECT_EQ(recorded.trailing_click(), c.trailing) << c.what;
    }
}

} // namespace
