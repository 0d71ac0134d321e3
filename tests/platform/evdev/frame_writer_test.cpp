// The virtual device's writes over a pipe in place of uinput's descriptor, which can be filled up as a device
// that stops taking input would be.

#include "platform/evdev/frame_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace quillet::test {
namespace {

using platform::evdev::FrameWriter;
using platform::evdev::InputEvent;

constexpr InputEvent kSyn{EV_SYN, SYN_REPORT, 0};

class FrameWriterOverAPipe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0);
        // As small as a pipe gets, so that filling it is quick.
        fcntl(fds_[1], F_SETPIPE_SZ, 4096);
    }
    void TearDown() override {
        close(fds_[0]);
        close(fds_[1]);
    }

    // Fills the pipe as a device that takes no more input; the number of bytes it took.
    std::size_t fill() {
        std::size_t filled = 0;
        const char byte = 0;
        while (write(fds_[1], &byte, 1) == 1) {
            ++filled;
        }
        EXPECT_EQ(errno, EAGAIN);
        return filled;
    }
    // Reads back what fill wrote, waiting for it as needed.
    void drain(std::size_t filled) {
        char buffer[4096];
        while (filled > 0) {
            const ssize_t got = read(fds_[0], buffer, std::min(filled, sizeof buffer));
            if (got > 0) {
                filled -= static_cast<std::size_t>(got);
            } else {
                pollfd ready{fds_[0], POLLIN, 0};
                poll(&ready, 1, 1000);
            }
        }
    }
    // The events that arrived on the device.
    std::vector<InputEvent> written() {
        std::vector<InputEvent> events;
        input_event event{};
        while (read(fds_[0], &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
            events.push_back({event.type, event.code, event.value});
        }
        return events;
    }

    int fds_[2] = {-1, -1};
};

TEST_F(FrameWriterOverAPipe, WhatIsHeldFollowsWhatTheDeviceTookSoReleasingEverythingRetriesARefusedRelease) {
    FrameWriter writer(fds_[1]);
    ASSERT_TRUE(writer.write({{EV_KEY, KEY_A, 1}, kSyn}));
    EXPECT_EQ(written(), (std::vector<InputEvent>{{EV_KEY, KEY_A, 1}, kSyn}));

    const std::size_t filled = fill();
    EXPECT_FALSE(writer.write({{EV_KEY, KEY_A, 0}, kSyn}));
    EXPECT_FALSE(writer.write({{EV_KEY, KEY_B, 1}, kSyn}));
    drain(filled);
    writer.release_all();
    EXPECT_EQ(written(), (std::vector<InputEvent>{{EV_KEY, KEY_A, 0}, kSyn}))
        << "the refused release of A is retried; B, whose press was refused, is not held";

    writer.release_all();
    EXPECT_TRUE(written().empty()) << "nothing is held once the release went through";
}

TEST_F(FrameWriterOverAPipe, AFullDeviceThatTakesInputAgainWithinAMomentLosesNothing) {
    FrameWriter writer(fds_[1]);
    const std::size_t filled = fill();
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        drain(filled);
    });
    const bool taken = writer.write({{EV_KEY, BTN_LEFT, 0}, kSyn});
    reader.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(written(), (std::vector<InputEvent>{{EV_KEY, BTN_LEFT, 0}, kSyn}));
}

TEST_F(FrameWriterOverAPipe, ARefusalIsReportedOnceUntilInputGoesThroughAgain) {
    FrameWriter writer(fds_[1]);
    ::testing::internal::CaptureStderr();
    std::size_t filled = fill();
    for (int i = 0; i < 3; ++i) {
        writer.write({{EV_KEY, KEY_A, i % 2}, kSyn});
    }
    drain(filled);
    EXPECT_TRUE(writer.write({{EV_KEY, KEY_A, 0}, kSyn}));
    written();
    filled = fill();
    writer.write({{EV_KEY, KEY_A, 1}, kSyn});
    drain(filled);
    const std::string log = ::testing::internal::GetCapturedStderr();

    std::size_t reports = 0;
    for (std::size_t at = log.find("refuses input"); at != std::string::npos; at = log.find("refuses input", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 2u) << log;
}

} // namespace
} // namespace quillet::test
