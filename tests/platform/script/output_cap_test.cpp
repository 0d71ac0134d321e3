// The bound on a script's output.

#include "platform/script/output_cap.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet::platform {
namespace {

TEST(OutputCap, KeepsTheFrontUpToTheBoundAndCountsTheRest) {
    OutputCap cap(10);
    EXPECT_EQ(cap.keep("abcd"), "abcd");
    // "abcd" used four of the ten bytes, so six of these eight still fit and "kl" is dropped.
    EXPECT_EQ(cap.keep("efghijkl"), "efghij");
    EXPECT_EQ(cap.keep("mnop"), "");
    EXPECT_EQ(cap.keep(""), "");
    // Two bytes from "efghijkl" and four from "mnop"; the empty piece adds none.
    EXPECT_EQ(cap.dropped(), 6u);

    ::testing::internal::CaptureStderr();
    cap.report();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "quillet: script output cut after 10 bytes, 6 more dropped\n");
}

TEST(OutputCap, SaysNothingWhenNothingWasDropped) {
    // Four bytes into a bound of four fill it without a cut, so nothing may be reported.
    OutputCap cap(4);
    EXPECT_EQ(cap.keep("abcd"), "abcd");
    ::testing::internal::CaptureStderr();
    cap.report();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace quillet::platform
