// The shipped libengine.so and libhooklet.so over the kernel's input devices, in a virtual machine with uinput:
// the tests make their own mouse and keyboard, press through them and read what arrives on the engine's devices,
// as an application would: what passes on each grabbed device's twin, what the engine injects on its shared
// device. No backend is forced: as root with /dev/uinput and no X display the libraries choose this one by
// themselves.

#include "common/engine_extension.h"
#include "common/macro_codes.h"
#include "common/shortcut.h"
#include "tests/library_exports.h"
#include "tests/loaded_engine.h"
#include "tests/platform/evdev/uinput_devices.h"
#include "tests/platform/x11/engine_block.h"
#include "tests/read_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <map>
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
// A scan code sent alone after a grab, to know when everything sent before has come through.
constexpr int32_t kSettledScan = kProbeScan - 1;

// The engine sees a Wayland session whose clipboard is a stand-in wl-copy that keeps what it is given. Set before
// the first start, when the engine chooses its backend.
class WaylandStandIn : public ::testing::Environment {
public:
    // SetUp and the paste test both build their paths from this, so the file the script writes is
    // the one the test reads.
    static std::string folder() { return "/tmp/quillet_evdev_wl_copy"; }
    void SetUp() override {
        // Starting from an empty folder keeps a text pasted in an earlier run from being taken for
        // this run's.
        ASSERT_EQ(std::system(("rm -rf " + folder() + " && mkdir -p " + folder()).c_str()), 0);
        const std::string script = folder() + "/wl-copy";
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before it is made executable. It copies its standard input byte for byte,
        // which lets the paste test compare encodings.
        std::ofstream(script) << "#!/bin/sh\ncat > " << folder() << "/pasted\n";
        chmod(script.c_str(), 0755);
        setenv("PATH", (folder() + ":" + std::getenv("PATH")).c_str(), 1);
        // No compositor has to answer to this name. The environment is inherited over fork and
        // exec, so the engine process of the crash test sees the same session.
        setenv("WAYLAND_DISPLAY", "wayland-quillet-test", 1);
        unsetenv("DISPLAY");
        unsetenv("QUILLET_INPUT_BACKEND");
    }
};
// GoogleTest takes ownership of the environment and runs its SetUp before the first test. The
// constant exists to have the registration happen during static initialisation, ahead of
// RUN_ALL_TESTS.
const auto* const kWaylandStandIn = ::testing::AddGlobalTestEnvironment(new WaylandStandIn);

class EngineOnDevices : public LoadedEngineTest {
protected:
    // Starts the engine and opens its shared device, as a desktop would read it.
    void start(EngineBlock& block) {
        ASSERT_NE(start_(block.first()), 0);
        const std::string node = node_named(kVirtualDevice);
        ASSERT_FALSE(node.empty()) << "the engine made no virtual device";
        out_ = std::make_unique<DeviceReader>(node);
    }
    // Waits until the engine holds `device`, opens its twin, and waits for a probe to come through there; then
    // forgets what arrived so far on the shared device and the twin.
    void wait_for_grab(TestDevice& device) {
        ASSERT_TRUE(device.wait_until_grabbed(true)) << device.node() << " was not grabbed";
        const std::string twin = twin_node_of(device.node());
        ASSERT_FALSE(twin.empty()) << "the engine made no twin of " << device.node();
        twins_[device.node()] = std::make_unique<DeviceReader>(twin);
        DeviceReader& reader = twin_of(device);
        // Forwarded in order, so the probes sent while waiting for the grab have come through before this.
        device.send({{EV_MSC, MSC_SCAN, kSettledScan}});
        ASSERT_TRUE(reader.read_until_has({EV_MSC, MSC_SCAN, kSettledScan})) << describe(reader.events());
        reader.drain();
        out_->drain();
    }
    // What arrives on the twin of a device wait_for_grab saw grabbed.
    DeviceReader& twin_of(const TestDevice& device) { return *twins_.at(device.node()); }
    static binding_node* bind_middle_to_k(EngineBlock& block, profile_node* profile) {
        return block.bind_macro(profile, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
    }

    std::unique_ptr<DeviceReader> out_;
    std::map<std::string, std::unique_ptr<DeviceReader>> twins_;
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
    twin_of(mouse).read_until([](const std::vector<Event>&) { return true; }, std::chrono::milliseconds(0));
    EXPECT_EQ(twin_of(mouse).events(), std::vector<Event>{}) << describe(twin_of(mouse).events());
}

// An 8 kHz mouse moving while its bound button is clicked, for a second: each click's macro arrives, all the
// movement goes on, and nothing is left down. Where the machine lets the engine fall behind by more than the kernel
// keeps for it (a few milliseconds of such a mouse; an emulated machine under load does), the kernel drops input:
// the engine then says so, and still leaves nothing down and lets no bound press through.
TEST_F(EngineOnDevices, AMouseReportingEightThousandTimesASecondKeepsEveryBoundPress) {
    TestDevice mouse = TestDevice::mouse("test mouse 8 kHz");
    EngineBlock block;
    bind_middle_to_k(block, block.add_profile(u"", true));
    start(block);
    wait_for_grab(mouse);
    // The keys and the movement are read apart: a reader of everything would fall behind before the engine does.
    // The macros come on the shared device, what passes of the mouse on its twin.
    DeviceReader keys(node_named(kVirtualDevice));
    keys.only_types({EV_SYN, EV_KEY});
    DeviceReader twin_keys(twin_node_of(mouse.node()));
    twin_keys.only_types({EV_SYN, EV_KEY});
    DeviceReader movement(twin_node_of(mouse.node()));
    movement.only_types({EV_SYN, EV_REL});

    constexpr int kReports = 8000;
    constexpr int kReportsPerClick = 40;
    constexpr auto kReportPeriod = std::chrono::microseconds(125);
    ::testing::internal::CaptureStderr();
    std::atomic<bool> sent{false};
    int clicks = 0;
    std::thread sender([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kReports; ++i) {
            std::vector<Event> frame = {{EV_REL, REL_X, 1}};
            if (i % kReportsPerClick == 0) {
                frame.push_back({EV_KEY, BTN_MIDDLE, 1});
                ++clicks;
            } else if (i % kReportsPerClick == kReportsPerClick / 2) {
                frame.push_back({EV_KEY, BTN_MIDDLE, 0});
            }
            mouse.send(frame);
            // A millisecond's reports at a time: the sender's own wake-ups would otherwise crowd the machine.
            if (i % 8 == 7) {
                std::this_thread::sleep_until(start + kReportPeriod * (i + 1));
            }
        }
        sent = true;
    });
    // Counted as they come: the events of a second of such a mouse are too many to go through again at each read.
    int moved = 0;
    bool movement_behind = false;
    std::thread mover([&] {
        std::size_t counted = 0;
        movement.read_until(
            [&](const std::vector<Event>& got) {
                for (; counted < got.size(); ++counted) {
                    moved += got[counted].code == REL_X ? got[counted].value : 0;
                    movement_behind = movement_behind || got[counted] == Event{EV_SYN, SYN_DROPPED, 0};
                }
                return sent && moved >= kReports;
            },
            std::chrono::seconds(10));
    });
    const bool all = keys.read_until(
        [&](const std::vector<Event>& got) {
            return sent && std::count(got.begin(), got.end(), Event{EV_KEY, KEY_K, 0}) >= clicks;
        },
        std::chrono::seconds(10));
    sender.join();
    mover.join();
    // A burst's drops are told a second after the last.
    keys.read_until([](const std::vector<Event>&) { return false; }, std::chrono::milliseconds(1200));
    twin_keys.read_until([](const std::vector<Event>&) { return true; }, std::chrono::milliseconds(0));
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto macros = std::count(keys.events().begin(), keys.events().end(), Event{EV_KEY, KEY_K, 1});
    std::printf("%d clicks: %ld macros and %d of %d reports' movement arrived%s; %s\n", clicks,
                static_cast<long>(macros), moved, kReports, movement_behind ? " (read too late)" : "",
                said.empty() ? "nothing said" : said.c_str());
    if (contains(keys.events(), {EV_SYN, SYN_DROPPED, 0}) || contains(twin_keys.events(), {EV_SYN, SYN_DROPPED, 0})) {
        GTEST_SKIP() << "the machine let this test's own reading of the engine's devices fall behind";
    }
    EXPECT_FALSE(contains(twin_keys.events(), {EV_KEY, BTN_MIDDLE, 1}));
    EXPECT_EQ(keys.keys_held(), std::vector<uint16_t>{});
    EXPECT_EQ(twin_keys.keys_held(), std::vector<uint16_t>{});
    const std::string told = "quillet: input of \"test mouse 8 kHz\" came faster than it was read: the kernel dropped "
                             "some of it ";
    const std::size_t at = said.find(told);
    if (at == std::string::npos) {
        EXPECT_TRUE(all);
        EXPECT_EQ(macros, clicks);
        if (!movement_behind) {
            EXPECT_EQ(moved, kReports);
        }
        return;
    }
    EXPECT_GT(std::atoi(said.c_str() + at + told.size()), 0) << said;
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

    // Each frame sent goes on as it is, ended by its own report, on the device's own twin.
    const auto send_and_read = [&](TestDevice& device, const std::vector<std::vector<Event>>& frames) {
        std::vector<Event> expected;
        for (const auto& frame : frames) {
            device.send(frame);
            expected.insert(expected.end(), frame.begin(), frame.end());
            expected.push_back(kSyn);
        }
        DeviceReader& twin = twin_of(device);
        twin.read_until([&](const std::vector<Event>& got) { return got.size() >= expected.size(); });
        EXPECT_EQ(twin.events(), expected) << describe(twin.events());
        return twin.events() == expected;
    };
    ASSERT_TRUE(send_and_read(mouse, {
                                         {{EV_REL, REL_X, 5}, {EV_REL, REL_Y, -3}},
                                         {{EV_KEY, BTN_LEFT, 1}},
                                         {{EV_REL, REL_WHEEL_HI_RES, 120}, {EV_REL, REL_WHEEL, 1}},
                                         {{EV_REL, REL_HWHEEL_HI_RES, -60}},
                                         {{EV_REL, REL_HWHEEL_HI_RES, -60}, {EV_REL, REL_HWHEEL, -1}},
                                         {{EV_KEY, BTN_RIGHT, 1}, {EV_REL, REL_X, 2}},
                                         {{EV_KEY, BTN_RIGHT, 0}, {EV_KEY, BTN_LEFT, 0}},
                                         {{EV_KEY, BTN_SIDE, 1}},
                                         {{EV_KEY, BTN_SIDE, 0}},
                                     }));
    ASSERT_TRUE(send_and_read(keyboard, {
                                            {{EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 1}},
                                            {{EV_MSC, MSC_SCAN, 0x70004}, {EV_KEY, KEY_A, 0}},
                                            {{EV_KEY, KEY_LEFTSHIFT, 1}},
                                            {{EV_KEY, KEY_B, 1}},
                                            {{EV_KEY, KEY_B, 0}, {EV_KEY, KEY_LEFTSHIFT, 0}},
                                        }));
    out_->read_until([](const std::vector<Event>&) { return true; }, std::chrono::milliseconds(0));
    EXPECT_EQ(out_->events(), std::vector<Event>{}) << "the shared device carries only what is injected";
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
    // The report ends the frame, and both events go in one write. The test touches only the
    // virtual node, so the light can reach the keyboard only if the engine carries it over.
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
    mouse.send({{EV_REL, REL_X, 1}});
    ASSERT_TRUE(twin_of(mouse).read_until_has({EV_REL, REL_X, 1}));
    EXPECT_FALSE(contains(twin_of(mouse).events(), {EV_KEY, BTN_MIDDLE, 1}));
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
    DeviceReader& keyboard_twin = twin_of(*keyboard);
    DeviceReader& mouse_twin = twin_of(*mouse);
    ASSERT_TRUE(keyboard_twin.read_until_has({EV_KEY, KEY_A, 1}));
    ASSERT_TRUE(mouse_twin.read_until_has({EV_KEY, BTN_RIGHT, 1}));
    ASSERT_EQ(keyboard_twin.keys_held(), std::vector<uint16_t>{KEY_A});
    const std::string keyboard_node = keyboard->node();
    const std::string mouse_node = mouse->node();
    keyboard->remove();
    mouse->remove();
    // What a twin held is released on it and then it goes, as an unplugged device does: a desktop lets go of what a
    // device held when it goes, and so does the kernel for its readers.
    EXPECT_TRUE(twin_gone(keyboard_node)) << "the keyboard's twin stayed";
    EXPECT_TRUE(twin_gone(mouse_node)) << "the mouse's twin stayed";
    EXPECT_FALSE(keyboard_twin.read_until([](const std::vector<Event>&) { return false; }))
        << "the twin's readers see it go";
    EXPECT_TRUE(keyboard_twin.gone());
    mouse_twin.read_until([](const std::vector<Event>&) { return false; });
    EXPECT_TRUE(mouse_twin.gone());
    for (const DeviceReader* twin : {&keyboard_twin, &mouse_twin}) {
        EXPECT_FALSE(contains(twin->events(), {EV_KEY, KEY_F5, 0})) << "a consumed press's release stays consumed";
        EXPECT_FALSE(contains(twin->events(), {EV_KEY, BTN_MIDDLE, 0}));
    }
    EXPECT_EQ(out_->keys_held(), std::vector<uint16_t>{});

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
    ASSERT_TRUE(twin_of(keyboard).read_until_has({EV_KEY, KEY_B, 1}));
    stop_();
    ASSERT_TRUE(out_->read_until([](const std::vector<Event>& got) {
        return contains(got, {EV_KEY, KEY_A, 0}) && contains(got, {EV_KEY, KEY_LEFTSHIFT, 0});
    })) << describe(out_->events());
    EXPECT_EQ(out_->keys_held(), std::vector<uint16_t>{});
    EXPECT_TRUE(twin_gone(keyboard.node())) << "the twin holding B goes, and B with it";
    EXPECT_TRUE(twin_gone(mouse.node()));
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
    // This reads the mouse's own node, as a desktop does while the mouse is not grabbed. A grab
    // takes the events away from other readers, so grabbing between press and release would leave
    // the desktop with a left button that stays down.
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
    // Removed after the grab and before the press, so a file found at the end was written by this
    // paste.
    std::remove((WaylandStandIn::folder() + "/pasted").c_str());

    mouse.press(BTN_MIDDLE);
    mouse.release(BTN_MIDDLE);
    // Ctrl's release is the last key event. The file is read right after it, so the text must have
    // been handed to wl-copy by then.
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
    // The binding's text is UTF-16 and the clipboard's is UTF-8: the single unit 0x00E9 becomes
    // the two bytes C3 A9.
    EXPECT_EQ(read_file(WaylandStandIn::folder() + "/pasted"), "h\xc3\xa9llo");
}

// A gaming mouse whose extra keys come as a keyboard with a volume knob, with a pointing stick's property, lights, a
// switch that is on and the kernel's repeat: everything a twin must carry over.
DeviceShape gaming_mouse(const std::string& name) {
    DeviceShape shape;
    shape.name = name;
    shape.id = {BUS_USB, 0x046d, 0xc08b, 0x0111};
    shape.phys = "usb-0000:00:14.0-2/input1";
    shape.keys = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA, KEY_A, KEY_K, KEY_LEFTCTRL, KEY_VOLUMEUP};
    shape.relative_axes = {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES};
    shape.absolute_axes = {{ABS_VOLUME, {100, 0, 572, 0, 0, 0}}, {ABS_MISC, {-2, -5, 5, 1, 1, 3}}};
    shape.lights = {LED_NUML, LED_SCROLLL};
    shape.properties = {INPUT_PROP_POINTING_STICK};
    shape.switches = {{SW_MUTE_DEVICE, true}, {SW_HEADPHONE_INSERT, false}};
    shape.repeat_delay_ms = 400;
    shape.repeat_period_ms = 40;
    return shape;
}

TEST_F(EngineOnDevices, EachGrabbedDeviceGoesOnThroughATwinThatIsTheSameDeviceToItsReaders) {
    TestDevice mouse(gaming_mouse("Velkor Talon Pro Gaming Mouse"));
    TestDevice keyboard = TestDevice::keyboard("test keyboard twinned");
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    bind_middle_to_k(block, profile);
    block.bind(profile, kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(mouse);
    wait_for_grab(keyboard);

    for (const TestDevice* device : {&mouse, &keyboard}) {
        SCOPED_TRACE(device->node());
        const std::string twin = twin_node_of(device->node());
        ASSERT_FALSE(twin.empty());
        const DeviceIdentity source_identity = identity_of(device->node());
        const DeviceIdentity twin_identity = identity_of(twin);
        EXPECT_EQ(identity_differences(source_identity, twin_identity), "");
        EXPECT_EQ(twin_identity.phys, "quillet-twin-of:" + device->node().substr(device->node().rfind('/') + 1));
    }
    const DeviceIdentity mouse_identity = identity_of(twin_node_of(mouse.node()));
    EXPECT_EQ(mouse_identity.name, "Velkor Talon Pro Gaming Mouse");
    EXPECT_EQ(mouse_identity.id.vendor, 0x046d);
    EXPECT_EQ(mouse_identity.axes.size(), 2u) << "the volume knob and the miscellaneous axis, with their ranges";
    EXPECT_EQ(mouse_identity.switches_on, std::vector<uint16_t>{SW_MUTE_DEVICE});
    EXPECT_EQ(mouse_identity.repeat[0], 400u);
    EXPECT_EQ(mouse_identity.repeat[1], 40u);
}

TEST_F(EngineOnDevices, ADeviceRemovedTakesItsTwinAlongAndNoOther) {
    auto removed = std::make_unique<TestDevice>(TestDevice::mouse("test mouse twin removed"));
    TestDevice kept = TestDevice::mouse("test mouse twin kept");
    EngineBlock block;
    bind_middle_to_k(block, block.add_profile(u"", true));
    start(block);
    wait_for_grab(*removed);
    wait_for_grab(kept);

    const std::string node = removed->node();
    removed->remove();
    EXPECT_TRUE(twin_gone(node));
    EXPECT_FALSE(twin_node_of(kept.node()).empty());
    kept.send({{EV_REL, REL_X, 2}});
    EXPECT_TRUE(twin_of(kept).read_until_has({EV_REL, REL_X, 2})) << "the other twin still carries its mouse";
}

TEST_F(EngineOnDevices, ForwardedAndInjectedInputArriveWholeAndInOrder) {
    TestDevice mouse = TestDevice::mouse("test mouse forwarded while a macro plays");
    EngineBlock block;
    std::initializer_list<uint32_t> steps = {
        kKeyK, kKeyK | kKeyUpBit, kKeyA | kLeftShiftBit, kKeyA | kLeftShiftBit | kKeyUpBit, kKeyF5, kKeyF5 | kKeyUpBit};
    block.bind_macro(block.add_profile(u"", true), kMiddleButton, steps);
    start(block);
    wait_for_grab(mouse);

    // Movement goes on while the macro plays: each of the two comes whole, in its order, on its own device. Each
    // frame is sent once the one before has come through, as a mouse sends them, since a burst beyond what the
    // kernel queues for the engine would be dropped by the kernel.
    DeviceReader& twin = twin_of(mouse);
    std::vector<Event> moved;
    const auto move = [&](int32_t step) {
        const std::vector<Event> frame = {{EV_REL, REL_X, step}, {EV_REL, REL_Y, -step}};
        mouse.send(frame);
        moved.insert(moved.end(), frame.begin(), frame.end());
        moved.push_back(kSyn);
        twin.read_until([&](const std::vector<Event>& got) { return got.size() >= moved.size(); });
    };
    for (int32_t step = 1; step <= 5; ++step) {
        move(step);
    }
    const std::size_t moved_before_press = moved.size();
    mouse.press(BTN_MIDDLE);
    for (int32_t step = 6; step <= 60; ++step) {
        move(step);
    }
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_F5, 0})) << describe(out_->events());
    EXPECT_EQ(twin.events(), moved) << describe(twin.events());
    EXPECT_EQ(out_->events(), (std::vector<Event>{{EV_KEY, KEY_K, 1},
                                                  kSyn,
                                                  {EV_KEY, KEY_K, 0},
                                                  kSyn,
                                                  {EV_KEY, KEY_LEFTSHIFT, 1},
                                                  kSyn,
                                                  {EV_KEY, KEY_A, 1},
                                                  kSyn,
                                                  {EV_KEY, KEY_A, 0},
                                                  kSyn,
                                                  {EV_KEY, KEY_LEFTSHIFT, 0},
                                                  kSyn,
                                                  {EV_KEY, KEY_F5, 1},
                                                  kSyn,
                                                  {EV_KEY, KEY_F5, 0},
                                                  kSyn}))
        << describe(out_->events());
    ASSERT_GE(twin.times().size(), moved_before_press);
    EXPECT_LE(twin.times()[moved_before_press - 1], out_->times().front())
        << "what the mouse sent before the press went on before the macro's first key";
}

TEST_F(EngineOnDevices, AKeyIsNeverDownOnATwinAndTheSharedDeviceAtOnce) {
    TestDevice mouse = TestDevice::mouse("test mouse same key");
    TestDevice keyboard = TestDevice::keyboard("test keyboard same key");
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, kMiddleButton, {kKeyA | kLeftShiftBit, kKeyA | kLeftShiftBit | kKeyUpBit});
    binding_node* holding = block.bind_macro(profile, kXButton1, {kKeyK, 0, kKeyK | kKeyUpBit});
    holding->steps->next->delay_ms = 60000;
    block.bind(profile, kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(mouse);
    wait_for_grab(keyboard);
    DeviceReader& keyboard_twin = twin_of(keyboard);
    const auto time_of = [](const DeviceReader& reader, const Event& event) {
        const auto found = std::find(reader.events().begin(), reader.events().end(), event);
        return found == reader.events().end() ? UINT64_MAX : reader.times()[found - reader.events().begin()];
    };

    // Shift held on the keyboard while a macro types a capital A with a Shift of its own: the keyboard's twin lets
    // go of Shift first, and the release of the Shift held since is not sent again.
    keyboard.press(KEY_LEFTSHIFT);
    ASSERT_TRUE(keyboard_twin.read_until_has({EV_KEY, KEY_LEFTSHIFT, 1}));
    mouse.press(BTN_MIDDLE);
    mouse.release(BTN_MIDDLE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_LEFTSHIFT, 0})) << describe(out_->events());
    ASSERT_TRUE(keyboard_twin.read_until_has({EV_KEY, KEY_LEFTSHIFT, 0})) << describe(keyboard_twin.events());
    EXPECT_LE(time_of(keyboard_twin, {EV_KEY, KEY_LEFTSHIFT, 0}), time_of(*out_, {EV_KEY, KEY_LEFTSHIFT, 1}));
    keyboard.release(KEY_LEFTSHIFT);
    keyboard.press(KEY_A);
    keyboard.release(KEY_A);
    ASSERT_TRUE(keyboard_twin.read_until_has({EV_KEY, KEY_A, 0}));
    EXPECT_EQ(keyboard_twin.events(), (std::vector<Event>{{EV_KEY, KEY_LEFTSHIFT, 1},
                                                          kSyn,
                                                          {EV_KEY, KEY_LEFTSHIFT, 0},
                                                          kSyn,
                                                          {EV_KEY, KEY_A, 1},
                                                          kSyn,
                                                          {EV_KEY, KEY_A, 0},
                                                          kSyn}))
        << describe(keyboard_twin.events());

    // A macro holds K while the keyboard presses K: the shared device lets go of it first.
    keyboard_twin.drain();
    out_->drain();
    mouse.press(BTN_SIDE);
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_K, 1}));
    keyboard.press(KEY_K);
    ASSERT_TRUE(keyboard_twin.read_until_has({EV_KEY, KEY_K, 1}));
    ASSERT_TRUE(out_->read_until_has({EV_KEY, KEY_K, 0})) << describe(out_->events());
    EXPECT_LE(time_of(*out_, {EV_KEY, KEY_K, 0}), time_of(keyboard_twin, {EV_KEY, KEY_K, 1}));
    keyboard.release(KEY_K);
    mouse.release(BTN_SIDE);
    ASSERT_TRUE(keyboard_twin.read_until_has({EV_KEY, KEY_K, 0}));
    EXPECT_EQ(out_->keys_held(), std::vector<uint16_t>{});
    EXPECT_EQ(keyboard_twin.keys_held(), std::vector<uint16_t>{});
}

TEST_F(EngineOnDevices, AKeyboardShowsTheLightsTheDesktopSetsOnItsTwin) {
    TestDevice keyboard = TestDevice::keyboard("test keyboard twin lights");
    EngineBlock block;
    block.bind(block.add_profile(u"", true), kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(keyboard);

    const int desktop = open(twin_node_of(keyboard.node()).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(desktop, 0);
    const input_event light[2] = {{{}, EV_LED, LED_CAPSL, 1}, {{}, EV_SYN, SYN_REPORT, 0}};
    ASSERT_EQ(write(desktop, light, sizeof light), static_cast<ssize_t>(sizeof light));
    close(desktop);
    EXPECT_TRUE(keyboard.wait_for_light(LED_CAPSL, 1));
}

TEST_F(EngineOnDevices, AHeldKeyRepeatsOnItsTwinOnceAtTheSourcesPace) {
    DeviceShape shape;
    shape.name = "test keyboard repeating";
    shape.keys = {KEY_A, KEY_K, KEY_F5, KEY_LEFTSHIFT};
    shape.repeat_delay_ms = 100;
    shape.repeat_period_ms = 25;
    TestDevice keyboard(shape);
    EngineBlock block;
    block.bind(block.add_profile(u"", true), kKeyF5, EngineAction::none);
    start(block);
    wait_for_grab(keyboard);

    DeviceReader& twin = twin_of(keyboard);
    keyboard.press(KEY_K);
    // Read while held, so the twin's readers keep up with its repeats.
    twin.read_until([](const std::vector<Event>&) { return false; }, std::chrono::milliseconds(1000));
    keyboard.release(KEY_K);
    ASSERT_TRUE(twin.read_until_has({EV_KEY, KEY_K, 0})) << describe(twin.events());
    const std::vector<Event>& events = twin.events();
    const auto index_of = [&](const Event& event) {
        return std::find(events.begin(), events.end(), event) - events.begin();
    };
    const uint64_t held_us = twin.times()[index_of({EV_KEY, KEY_K, 0})] - twin.times()[index_of({EV_KEY, KEY_K, 1})];
    const auto repeats = std::count(events.begin(), events.end(), Event{EV_KEY, KEY_K, 2});
    // The twin's kernel repeats at most once a period after the delay; the source's repeats come on top of those
    // only if they are forwarded as well.
    const auto most = static_cast<long>((static_cast<double>(held_us) / 1000.0 - 100.0) / 25.0) + 2;
    EXPECT_GE(repeats, 1) << "the key repeats while held";
    EXPECT_LE(repeats, most) << "held " << held_us << " us: " << describe(events);
}

// What `udevadm test` says udev makes of the device at `node`: its properties, by name. Empty when there is no
// udevadm (QUILLET_UDEVADM names the one run_in_vm.sh readied, with our rule beside udev's).
std::map<std::string, std::string> udev_properties_of(const std::string& command) {
    std::map<std::string, std::string> properties;
    FILE* output = popen((command + " 2>/dev/null").c_str(), "r");
    if (output == nullptr) {
        return properties;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        std::string text = line;
        text.erase(text.find_last_not_of("\n") + 1);
        const auto equals = text.find('=');
        if (equals != std::string::npos && equals > 0) {
            properties[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    pclose(output);
    return properties;
}

TEST_F(EngineOnDevices, TheHardwareDatabaseGivesAMousesTwinTheMousesEntry) {
    const char* udevadm = std::getenv("QUILLET_UDEVADM");
    if (udevadm == nullptr) {
        GTEST_SKIP() << "no udevadm with the hardware database here (run_in_vm.sh readies one)";
    }
    // A mouse the hardware database lists with its DPI, which the input library's pointer acceleration goes by.
    DeviceShape shape;
    shape.name = "Logitech G502 HERO Gaming Mouse";
    shape.id = {BUS_USB, 0x046d, 0xc08b, 0x0111};
    shape.keys = {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE};
    shape.relative_axes = {REL_X, REL_Y, REL_WHEEL};
    TestDevice mouse(shape);
    EngineBlock block;
    bind_middle_to_k(block, block.add_profile(u"", true));
    start(block);
    wait_for_grab(mouse);

    const std::string twin = twin_node_of(mouse.node());
    const std::string listed = udev_properties_of(
        std::string(udevadm) + " hwdb --test='mouse:usb:v046dpc08b:name:" + shape.name + ":'")["MOUSE_DPI"];
    ASSERT_FALSE(listed.empty()) << "the hardware database lists the mouse";
    std::map<std::string, std::string> properties = udev_properties_of(
        std::string(udevadm) + " test --action=add /sys/class/input/" + twin.substr(twin.rfind('/') + 1));
    EXPECT_EQ(properties["ID_BUS"], "usb");
    EXPECT_EQ(properties["ID_INPUT_MOUSE"], "1");
    EXPECT_EQ(properties["MOUSE_DPI"], listed);
}

// A mouse button held by the engine's shared device, as the kernel's own mouse device (/dev/input/mice) shows
// it: 1 when the left button is down, 0 when it is up.
int left_button_of(int mice) {
    // Returns -1 if nothing arrives within five seconds or the packet is short. A successful call
    // takes a three-byte packet off the queue, with the left button in the lowest bit of the first
    // byte, so the test calls this once after each change it causes.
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
    EXPECT_TRUE(twin_gone(mouse.node())) << "the mouse's twin went with the process";
    close(mice);
}

// Guards the list below: the library's callback adds to it while the test's thread sleeps and
// polls.
std::mutex recorded_mutex;
std::vector<int32_t> recorded;

void record(int32_t code, std::intptr_t) {
    std::lock_guard<std::mutex> lock(recorded_mutex);
    recorded.push_back(code);
}

TEST(RecorderOnDevices, ReportsTheCodesOfAShortSequenceAndTakesItAll) {
    void* library = dlopen(QUILLET_HOOKLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto set_hook = resolve<SetHookFn>(library, "set_hook");
    const auto remove_hook = resolve<RemoveHookFn>(library, "remove_hook");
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
    EXPECT_EQ(twin_node_of(mouse.node(), std::chrono::milliseconds(0)), "") << "nothing passes, so nothing is twinned";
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
