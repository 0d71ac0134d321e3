// The shipped libengine.so and libhooklet.so over the kernel's input devices, in a virtual machine with uinput:
// the tests make their own mouse and keyboard, press through them and read what arrives on the engine's virtual
// device, as an application would. No backend is forced: as root with /dev/uinput and no X display the libraries
// choose this one by themselves.

#include "common/engine_extension.h"
#include "common/macro_codes.h"
#include "common/shortcut.h"
#include "tests/library_exports.h"
#include "tests/loaded_engine.h"
#include "tests/platform/evdev/uinput_devices.h"
#include "tests/platform/x11/engine_block.h"
#include "tests/read_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillet::test {
namespace {

constexpr const char* kVirtualDevice = "quillet virtual input";
constexpr uint32_t kKeyK = 0x25;
constexpr uint32_t kKeyA = 0x1E;
constexpr uint32_t kKeyF5 = 0x3F;

// The engine sees a Wayland session whose clipboard is a stand-in wl-copy that keeps what it is given. Set before
// the first start, when the engine chooses its backend.
class WaylandStandIn : public ::testing::Environment {
public:
    static std::string folder() { return "/tmp/quillet_evdev_wl_copy"; }
    void SetUp() override {
        ASSERT_EQ(std::system(("rm -rf " + folder() + " && mkdir -p " + folder()).c_str()), 0);
        const std::string script = folder() + "/wl-copy";
        std::ofstream(script) << "#!/bin/sh\ncat > " << folder() << "/pasted\n";
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder() + ":" + std::getenv("PATH")).c_str(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-quillet-test", 1);
        unsetenv("DISPLAY");
        unsetenv("QUILLET_INPUT_BACKEND");
    }
};
const auto* const kWaylandStandIn = ::testing::AddGlobalTestEnvironment(new WaylandStandIn);

class EngineOnDevices : public LoadedEngineTest {
protected:
    // Starts the engine and opens its virtual device, as a desktop would read it.
    void start(EngineBlock& block) {
        ASSERT_NE(start_(block.first()), 0);
        const std::string node = node_named(kVirtualDevice);
        ASSERT_FALSE(node.empty()) << "the engine made no virtual device";
        out_ = std::make_unique<DeviceReader>(node);
    }
    // Waits until the engine holds `device` and the probe that found it so has come through, then forgets what
    // arrived so far.
    void wait_for_grab(TestDevice& device) {
        ASSERT_TRUE(device.wait_until_grabbed(true)) << device.node() << " was not grabbed";
        ASSERT_TRUE(out_->read_until_has({EV_MSC, MSC_SCAN, kProbeScan})) << describe(out_->events());
        out_->drain();
    }
    static binding_node* bind_middle_to_k(EngineBlock& block, profile_node* profile) {
        return block.bind_macro(profile, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
    }

    std::unique_ptr<DeviceReader> out_;
};

TEST_F(EngineOnDevices, ABoundButtonIsConsumedAndItsMacroArrives) {
    TestDevice mouse = TestDevice::mouse("test mouse");
    EngineBlock block;
    bind_middle_to_k(block, block.add_profile(u"", true));
    start(block);
    wait_for_grab(mouse);

    mouse.press(BTN_MIDDLE);
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_K, 0})) << describe(out_->events());
    EXPECT_EQ(out_->events(), (std::vector<Event>{{EV_KEY, KEY_K, 1}, kSyn, {EV_KEY, KEY_K, 0}, kSyn}))
        << describe(out_->events());
}

TEST_F(EngineOnDevices, WhatIsNotBoundPassesUnchangedAndInOrder) {
    TestDevice mouse = TestDevice::mouse("test mouse");
    TestDevice keyboard = TestDevice::keyboard("test keyboard");
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    bind_middle_to_k(block, profile);
    block.bind(profile, kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(mouse);
    wait_for_grab(keyboard);

    // Each frame sent goes on as it is, ended by its own report; the two devices are read apart, so each one's order
    // is what counts, and the keyboard's frames are sent once the mouse's have arrived.
    std::vector<Event> expected;
    const auto send_and_read = [&](TestDevice& device, const std::vector<std::vector<Event>>& frames) {
        for (const auto& frame : frames) {
            device.send(frame);
            expected.insert(expected.end(), frame.begin(), frame.end());
            expected.push_back(kSyn);
        }
        return out_->read_until([&](const std::vector<Event>& got) { return got.size() >= expected.size(); });
    };
    ASSERT_TRUE(send_and_read(mouse,
                              {
                                  {{EV_REL, REL_X, 5}, {EV_REL, REL_Y, -3}},
                                  {{EV_KEY, BTN_LEFT, 1}},
                                  {{EV_REL, REL_WHEEL_HI_RES, 120}, {EV_REL, REL_WHEEL, 1}},
                                  {{EV_REL, REL_HWHEEL_HI_RES, -60}},
                                  {{EV_REL, REL_HWHEEL_HI_RES, -60}, {EV_REL, REL_HWHEEL, -1}},
                                  {{EV_KEY, BTN_RIGHT, 1}, {EV_REL, REL_X, 2}},
                                  {{EV_KEY, BTN_RIGHT, 0}, {EV_KEY, BTN_LEFT, 0}},
                                  {{EV_KEY, BTN_SIDE, 1}},
                                  {{EV_KEY, BTN_SIDE, 0}},
                              }))
        << describe(out_->events());
    ASSERT_TRUE(send_and_read(keyboard,
                              {
                                  {{EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 1}},
                                  {{EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 0}},
                                  {{EV_KEY, KEY_LEFTSHIFT, 1}},
                                  {{EV_KEY, KEY_B, 1}},
                                  {{EV_KEY, KEY_B, 0}, {EV_KEY, KEY_LEFTSHIFT, 0}},
                              }))
        << describe(out_->events());
    EXPECT_EQ(out_->events(), expected) << describe(out_->events());
}

TEST_F(EngineOnDevices, AGrabbedKeyboardShowsTheLightsTheDesktopSets) {
    TestDevice keyboard = TestDevice::keyboard("test keyboard lights");
    EngineBlock block;
    block.bind(block.add_profile(u"", true), kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(keyboard);

    // The desktop reads the virtual device, so that is where it sets Caps Lock's light.
    const int desktop = open(node_named(kVirtualDevice).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(desktop, 0);
    const input_event light[2] = {{{}, EV_LED, LED_CAPSL, 1}, {{}, EV_SYN, SYN_REPORT, 0}};
    ASSERT_EQ(write(desktop, light, sizeof light), static_cast<ssize_t>(sizeof light));
    close(desktop);
    EXPECT_TRUE(keyboard.wait_for_light(LED_CAPSL, 1));
}

TEST_F(EngineOnDevices, ADevicePluggedInWhileRunningIsTakenOver) {
    EngineBlock block;
    bind_middle_to_k(block, block.add_profile(u"", true));
    start(block);
    TestDevice mouse = TestDevice::mouse("test mouse plugged in");
    wait_for_grab(mouse);

    mouse.press(BTN_MIDDLE);
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_K, 0})) << describe(out_->events());
    EXPECT_FALSE(contains(out_->events(), {EV_KEY, BTN_MIDDLE, 1}));
}

TEST_F(EngineOnDevices, ADeviceRemovedMidPressLeavesNothingDown) {
    auto mouse = std::make_unique<TestDevice>(TestDevice::mouse("test mouse removed"));
    auto keyboard = std::make_unique<TestDevice>(TestDevice::keyboard("test keyboard removed"));
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    bind_middle_to_k(block, profile);
    block.bind(profile, kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(*mouse);
    wait_for_grab(*keyboard);

    keyboard->press(KEY_A);
    keyboard->press(KEY_F5);
    mouse->press(BTN_RIGHT);
    mouse->press(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_K, 0})) << "the bound press acted";
    ASSERT_TRUE(contains(out_->events(), {EV_KEY, KEY_A, 1}));
    ASSERT_TRUE(contains(out_->events(), {EV_KEY, BTN_RIGHT, 1}));
    keyboard->remove();
    mouse->remove();
    ASSERT_TRUE(out_->read_until([](const std::vector<Event>& got) {
        return contains(got, {EV_KEY, KEY_A, 0}) && contains(got, {EV_KEY, BTN_RIGHT, 0});
    })) << describe(out_->events());
    EXPECT_EQ(out_->keys_held(), std::vector<uint16_t>{});
    EXPECT_FALSE(contains(out_->events(), {EV_KEY, KEY_F5, 0})) << "a consumed press's release stays consumed";
    EXPECT_FALSE(contains(out_->events(), {EV_KEY, BTN_MIDDLE, 0}));

    // The engine is none the worse: a new mouse's bound press acts as before.
    TestDevice again = TestDevice::mouse("test mouse again");
    wait_for_grab(again);
    again.press(BTN_MIDDLE);
    again.release(BTN_MIDDLE);
    EXPECT_TRUE(out_->read_until_has({EV_KEY, KEY_K, 1})) << describe(out_->events());
}

TEST_F(EngineOnDevices, StopDuringALongMacroReleasesEverything) {
    TestDevice mouse = TestDevice::mouse("test mouse stopped");
    TestDevice keyboard = TestDevice::keyboard("test keyboard stopped");
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    binding_node* binding =
        block.bind_macro(profile, kMiddleButton, {kKeyA | kLeftShiftBit, 0, kKeyA | kLeftShiftBit | kKeyUpBit});
    binding->steps->next->delay_ms = 60000;
    block.bind(profile, kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(mouse);
    wait_for_grab(keyboard);

    keyboard.press(KEY_B);
    mouse.press(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_A, 1})) << describe(out_->events());
    ASSERT_TRUE(contains(out_->events(), {EV_KEY, KEY_LEFTSHIFT, 1}));
    ASSERT_TRUE(contains(out_->events(), {EV_KEY, KEY_B, 1}));
    stop_();
    ASSERT_TRUE(out_->read_until([](const std::vector<Event>& got) {
        return contains(got, {EV_KEY, KEY_A, 0}) && contains(got, {EV_KEY, KEY_LEFTSHIFT, 0}) &&
               contains(got, {EV_KEY, KEY_B, 0});
    })) << describe(out_->events());
    EXPECT_EQ(out_->keys_held(), std::vector<uint16_t>{});
    EXPECT_TRUE(keyboard.wait_until_grabbed(false)) << "a grabbed device is let go on stop";
    EXPECT_TRUE(mouse.wait_until_grabbed(false));
}

TEST_F(EngineOnDevices, AShortcutAndAHoldActionArriveAndNothingStaysHeld) {
    const auto start_ex = resolve<StartEngineExFn>(library_, "start_engine_ex");
    ASSERT_NE(start_ex, nullptr);
    TestDevice mouse = TestDevice::mouse("test mouse gestures");
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    const uint32_t keys = 0x14 | kLeftCtrlBit | kLeftShiftBit; // Ctrl+Shift+T
    block.bind_macro(profile, kMiddleButton, {shortcut_steps(keys)[0], shortcut_steps(keys)[1]});
    block.bind_macro(profile, kXButton1, {kKeyK, kKeyK | kKeyUpBit});
    binding_node* hold = block.bind_macro(profile, kXButton1, {kKeyA, kKeyA | kKeyUpBit});
    binding_extra extra{nullptr, hold, QUILLET_GESTURE_HOLD, -1};
    const engine_extension extension{sizeof(engine_extension), 300, 250, 0, &extra, nullptr, nullptr};
    ASSERT_NE(start_ex(block.first(), &extension), 0);
    const std::string node = node_named(kVirtualDevice);
    ASSERT_FALSE(node.empty()) << "the engine made no virtual device";
    out_ = std::make_unique<DeviceReader>(node);
    wait_for_grab(mouse);

    const auto keys_only = [](const std::vector<Event>& events) {
        std::vector<Event> only;
        for (const Event& event : events) {
            if (event.type == EV_KEY) {
                only.push_back(event);
            }
        }
        return only;
    };
    mouse.press(BTN_MIDDLE);
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_LEFTSHIFT, 0})) << describe(out_->events());
    EXPECT_EQ(keys_only(out_->events()), (std::vector<Event>{{EV_KEY, KEY_LEFTCTRL, 1},
                                                             {EV_KEY, KEY_LEFTSHIFT, 1},
                                                             {EV_KEY, KEY_T, 1},
                                                             {EV_KEY, KEY_T, 0},
                                                             {EV_KEY, KEY_LEFTCTRL, 0},
                                                             {EV_KEY, KEY_LEFTSHIFT, 0}}))
        << describe(out_->events());
    out_->drain();

    // Held past the threshold: the hold's key alone; a short press: the click's. The side button never arrives.
    mouse.press(BTN_SIDE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_A, 0})) << describe(out_->events());
    mouse.release(BTN_SIDE);
    mouse.press(BTN_SIDE);
    mouse.release(BTN_SIDE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_K, 0})) << describe(out_->events());
    EXPECT_EQ(keys_only(out_->events()),
              (std::vector<Event>{{EV_KEY, KEY_A, 1}, {EV_KEY, KEY_A, 0}, {EV_KEY, KEY_K, 1}, {EV_KEY, KEY_K, 0}}))
        << describe(out_->events());
    EXPECT_EQ(out_->keys_held(), std::vector<uint16_t>{});
}

TEST_F(EngineOnDevices, AButtonHeldAtStartIsGrabbedOnlyOnceReleased) {
    TestDevice mouse = TestDevice::mouse("test mouse held");
    DeviceReader desktop(mouse.node());
    mouse.press(BTN_LEFT);
    EngineBlock block;
    bind_middle_to_k(block, block.add_profile(u"", true));
    start(block);
    // Long enough for a grab that did not wait; the virtual device's first grab waits a quarter of a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    mouse.release(BTN_LEFT);
    EXPECT_TRUE(desktop.read_until_has({EV_KEY, BTN_LEFT, 0})) << "the desktop saw the press, so it sees the release";
    EXPECT_TRUE(mouse.wait_until_grabbed(true));
}

TEST_F(EngineOnDevices, PasteGoesThroughWlCopyAndCtrlV) {
    TestDevice mouse = TestDevice::mouse("test mouse paste");
    EngineBlock block;
    block.bind_paste(block.add_profile(u"", true), kMiddleButton, u"h\u00e9llo");
    start(block);
    wait_for_grab(mouse);
    std::remove((WaylandStandIn::folder() + "/pasted").c_str());

    mouse.press(BTN_MIDDLE);
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_LEFTCTRL, 0})) << describe(out_->events());
    EXPECT_EQ(out_->events(), (std::vector<Event>{{EV_KEY, KEY_LEFTCTRL, 1},
                                                  kSyn,
                                                  {EV_KEY, KEY_V, 1},
                                                  kSyn,
                                                  {EV_KEY, KEY_V, 0},
                                                  kSyn,
                                                  {EV_KEY, KEY_LEFTCTRL, 0},
                                                  kSyn}))
        << describe(out_->events());
    EXPECT_EQ(read_file(WaylandStandIn::folder() + "/pasted"), "h\xc3\xa9llo");
}

// A mouse button held by the engine's virtual device, as the kernel's own mouse device (/dev/input/mice) shows
// it: 1 when the left button is down, 0 when it is up.
int left_button_of(int mice) {
    pollfd fds{mice, POLLIN, 0};
    if (poll(&fds, 1, 5000) <= 0) {
        return -1;
    }
    unsigned char packet[3];
    if (read(mice, packet, sizeof packet) != static_cast<ssize_t>(sizeof packet)) {
        return -1;
    }
    return packet[0] & 1;
}

TEST(EngineCrash, TheKernelReleasesWhatADeadEngineHeld) {
    TestDevice mouse = TestDevice::mouse("test mouse crash");
    const int mice = open("/dev/input/mice", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(mice, 0) << "the VM's kernel has the mouse device";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A fresh process with an engine whose macro holds the left button for a minute.
        close(ready[0]);
        dup2(ready[1], STDOUT_FILENO);
        execl(QUILLET_ENGINE_HOLDER, QUILLET_ENGINE_HOLDER, QUILLET_ENGINE_LIBRARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1) << "the engine's process started";
    close(ready[0]);
    ASSERT_TRUE(mouse.wait_until_grabbed(true));

    mouse.press(BTN_MIDDLE);
    EXPECT_EQ(left_button_of(mice), 1) << "the macro holds the left button";
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(left_button_of(mice), 0) << "the kernel let go of it with the dead process's device";
    EXPECT_TRUE(mouse.wait_until_grabbed(false));
    close(mice);
}

std::mutex recorded_mutex;
std::vector<int32_t> recorded;

void record(int32_t code, std::intptr_t) {
    std::lock_guard<std::mutex> lock(recorded_mutex);
    recorded.push_back(code);
}

TEST(RecorderOnDevices, ReportsTheCodesOfAShortSequenceAndTakesItAll) {
    void* library = dlopen(QUILLET_HOOKLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto set_hook = resolve<SetHook>(library, "set_hook");
    const auto remove_hook = resolve<RemoveHook>(library, "remove_hook");
    ASSERT_TRUE(set_hook && remove_hook);
    TestDevice mouse = TestDevice::mouse("test mouse recorded");
    TestDevice keyboard = TestDevice::keyboard("test keyboard recorded");
    DeviceReader desktop(mouse.node());
    {
        std::lock_guard<std::mutex> lock(recorded_mutex);
        recorded.clear();
    }

    ASSERT_NE(set_hook(0, record, 0), 0);
    ASSERT_TRUE(mouse.wait_until_grabbed(true));
    ASSERT_TRUE(keyboard.wait_until_grabbed(true));
    desktop.drain();
    keyboard.press(KEY_LEFTSHIFT);
    keyboard.press(KEY_A);
    keyboard.release(KEY_A);
    keyboard.release(KEY_LEFTSHIFT);
    mouse.send({{EV_REL, REL_X, 7}});
    mouse.press(BTN_LEFT);
    mouse.release(BTN_LEFT);
    mouse.send({{EV_REL, REL_WHEEL_HI_RES, 120}, {EV_REL, REL_WHEEL, 1}});
    keyboard.press(KEY_F12);
    keyboard.release(KEY_F12);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<int32_t> codes;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> lock(recorded_mutex);
            codes = recorded;
        }
        if (!codes.empty() && codes.back() == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(codes, (std::vector<int32_t>{0x1E | kLeftShiftBit, 0x1E | kLeftShiftBit | kKeyUpBit, kLeftButton,
                                           kLeftButton | kKeyUpBit, kWheelForward, 0}));
    EXPECT_TRUE(mouse.wait_until_grabbed(false)) << "F12 ends the recording and lets go";
    EXPECT_TRUE(keyboard.wait_until_grabbed(false));
    desktop.read_until([](const std::vector<Event>&) { return true; }, std::chrono::milliseconds(0));
    for (const Event& event : desktop.events()) {
        EXPECT_TRUE(event.type == EV_MSC || event.type == EV_SYN)
            << "while recording, nothing but the tests' probes reached the desktop: " << describe(desktop.events());
    }
    remove_hook();
}

} // namespace
} // namespace quillet::test
