// The shipped libengine.so and libhooklet.so on a private X server: bound buttons replaced by their actions,
// profiles following the foreground executable, paste, and recording, as an application sees them.

#include "common/engine_extension.h"
#include "common/macro_codes.h"
#include "common/shortcut.h"
#include "tests/library_exports.h"
#include "tests/loaded_engine.h"
#include "tests/platform/x11/engine_block.h"
#include "tests/platform/x11/x_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillet::test {
namespace {

// X keycodes are these scan codes plus 8, which is how codes and log lines are matched throughout:
// 0x25 is 37, and 37 + 8 gives the 45 of "key release 45 k".
constexpr uint32_t kKeyK = 0x25; // keycode 45
constexpr uint32_t kKeyC = 0x2E; // keycode 54

// The assertion sits in a void helper, so a failing command leaves only this function: the test is
// marked failed but its next statement still runs.
void xdotool(const std::string& arguments) { ASSERT_EQ(run_command("xdotool " + arguments), 0) << arguments; }

// Clicks go to the window under the pointer, so the pointer has to be over the client before any
// click is sent.
void move_onto(const LoggerClient& client) {
    xdotool("mousemove --window " + std::to_string(client.window()) + " 100 100");
}

// rfind with position 0 can match only at the start of the line, so this is a prefix test: "key
// press 71" counts whatever key name and state follow it.
std::size_t count_starting(const std::vector<std::string>& lines, const std::string& start) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
}

class EngineOnX11 : public LoadedEngineTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp would return only from that function; the wrapper
        // stops this one too, before it uses what the base prepares.
        ASSERT_NO_FATAL_FAILURE(LoadedEngineTest::SetUp());
        client_ = std::make_unique<LoggerClient>(QUILLET_INPUT_LOGGER, "input_logger");
        ASSERT_TRUE(client_->ready());
        move_onto(*client_);
    }
    // start_ answers 0 when it could not install the mouse hook. The log is cleared after the
    // start, so later checks see only what arrived with the engine running.
    void start(EngineBlock& block) {
        ASSERT_NE(start_(block.first()), 0);
        client_->clear();
    }
    // An unbound right click the client must see: what was sent before it has been delivered by then.
    void settle(LoggerClient& client) {
        // Works only while no profile binds the right button. Checks that a line is absent need
        // this call first, since without it the line might merely be late.
        xdotool("click 3");
        ASSERT_TRUE(client.wait_for_line("button release 3"));
    }

    std::unique_ptr<LoggerClient> client_;
};

TEST_F(EngineOnX11, BoundButtonsAreReplacedByTheirMacros) {
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    // A stroke takes two codes: the key itself, then the same code with kKeyUpBit for its release.
    block.bind_macro(profile, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
    block.bind_macro(profile, kXButton1, {kLeftButton, kLeftButton | kKeyUpBit});
    block.bind_macro(profile, kWheelForward, {kKeyC, kKeyC | kKeyUpBit});
    start(block);

    // xdotool takes X button numbers: 2 is the middle button, 8 the first side button and 4 one
    // notch of the wheel forward. The expected line is the last event of each macro, the withheld
    // one the press the client must not see.
    const struct {
        const char* button;
        const char* expected;
        const char* withheld;
    } cases[] = {
        {"2", "key release 45 k", "button press 2"},
        {"8", "button release 1", "button press 8"},
        {"4", "key release 54 c", "button press 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Without this, lines left from the round before could satisfy or spoil the checks of this
        // one.
        client_->clear();
        xdotool(std::string("click ") + c.button);
        EXPECT_TRUE(client_->wait_for_line(c.expected));
        settle(*client_);
        EXPECT_FALSE(client_->has_line(c.withheld));
    }
}

TEST_F(EngineOnX11, ABoundKeyIsReplacedByItsMacro) {
    // 0x3F is 63, and 63 + 8 gives keycode 71.
    constexpr uint32_t kF5 = 0x3F; // keycode 71
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, kF5, {kKeyK, kKeyK | kKeyUpBit});
    start(block);
    // The unbound B comes last as a marker: once its release is in the log, an F5 that had been
    // let through would be there as well.
    xdotool("key 71 key 71 key 56");
    ASSERT_TRUE(client_->wait_for_line("key release 56 b"));
    // The macro's strokes are not tied to the marker's place in the order, so their count is
    // polled. Two presses of F5 must give two whole runs.
    EXPECT_TRUE(eventually([&] { return count_starting(client_->lines(), "key release 45 k") == 2; }));
    EXPECT_EQ(count_starting(client_->lines(), "key press 71"), 0u);
}

TEST_F(EngineOnX11, UnboundButtonsTheOtherWheelAndMotionPass) {
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
    block.bind_macro(profile, kWheelForward, {kKeyC, kKeyC | kKeyUpBit});
    start(block);
    // None of these is bound: the left button, the wheel's other direction and the second side
    // button. The middle button and wheel forward are bound, so the engine has to tell them apart.
    for (const char* button : {"1", "5", "9"}) {
        xdotool(std::string("click ") + button);
        EXPECT_TRUE(client_->wait_for_line(std::string("button release ") + button)) << button;
        EXPECT_TRUE(client_->has_line(std::string("button press ") + button)) << button;
    }
    const std::string before = command_output("xdotool getmouselocation");
    xdotool("mousemove_relative 30 20");
    // Only a change of position is required, not the exact offset of 30 by 20.
    EXPECT_TRUE(eventually([&] { return command_output("xdotool getmouselocation") != before; }));
    // A K or C stroke here would mean that a macro ran for a button it is not bound to.
    EXPECT_FALSE(client_->has_line("key press"));
}

// Sends one report of `display`'s XTest devices every `period`, for `reports` of them: the pointer moves a pixel
// right and back in turns of 500, and every 40th report also clicks the middle button (half-way to the next).
// Returns the number of clicks.
int move_and_click(Display* display, int reports, std::chrono::microseconds period) {
    int clicks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < reports; ++i) {
        XTestFakeRelativeMotionEvent(display, i % 1000 < 500 ? 1 : -1, 0, CurrentTime);
        if (i % 40 == 0) {
            XTestFakeButtonEvent(display, 2, True, CurrentTime);
            ++clicks;
        } else if (i % 40 == 20) {
            XTestFakeButtonEvent(display, 2, False, CurrentTime);
        }
        XFlush(display);
        std::this_thread::sleep_until(start + period * (i + 1));
    }
    XSync(display, False);
    return clicks;
}

// Where the core pointer is and which buttons it holds.
struct CorePointer {
    int x = 0;
    int y = 0;
    unsigned mask = 0;
};
CorePointer core_pointer(Display* display) {
    Window root = None;
    Window child = None;
    CorePointer pointer;
    int window_x = 0;
    int window_y = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &pointer.x, &pointer.y, &window_x, &window_y,
                  &pointer.mask);
    return pointer;
}

// An 8 kHz mouse moving for a second while its bound button is clicked: as another program's XTest input, and as a
// device of its own, which the engine holds from each press to its release. Every click plays its macro and nothing
// stays down; XTest input's movement, which the engine never holds, ends where it took the pointer.
TEST_F(EngineOnX11, AMouseReportingEightThousandTimesASecondKeepsEveryBoundPress) {
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
    start(block);
    Display* core = XOpenDisplay(nullptr);
    ASSERT_NE(core, nullptr);
    for (const bool own_device : {false, true}) {
        SCOPED_TRACE(own_device ? "a device of its own" : "XTest input");
        std::unique_ptr<PhysicalInput> device;
        if (own_device) {
            device = std::make_unique<PhysicalInput>();
            ASSERT_TRUE(device->ready());
            device->point_at(client_->window(), 100, 100);
            // The engine grabs a new device once the server has told it of the device.
            ASSERT_TRUE(eventually([&] {
                client_->clear();
                device->click(2);
                return client_->wait_for_line("key release 45 k", std::chrono::milliseconds(200));
            }));
        }
        Display* display = own_device ? device->display() : core;
        const CorePointer before = core_pointer(core);
        client_->clear();
        const int clicks = move_and_click(display, 8000, std::chrono::microseconds(125));
        EXPECT_TRUE(eventually(
            [&] { return count_starting(client_->lines(), "key release 45 k") >= static_cast<std::size_t>(clicks); },
            std::chrono::seconds(10)));
        settle(*client_);
        EXPECT_EQ(count_starting(client_->lines(), "key press 45 k"), static_cast<std::size_t>(clicks));
        EXPECT_EQ(count_starting(client_->lines(), "button press 2"), 0u);
        const CorePointer after = core_pointer(core);
        if (!own_device) {
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
        }
        EXPECT_FALSE(after.mask & Button2Mask);
    }
    XCloseDisplay(core);
}

// Far faster than any mouse: XTest clicks of a bound button sent as fast as the server takes them. The server holds
// its master device back from each grabbed press until the engine answers, replays what came meanwhile against the
// XTest device's state of then, and drops presses in doing so. Every click still plays its macro, the drops are
// told in one line once the burst is over, nothing stays down and paced clicks work as before.
TEST_F(EngineOnX11, ABurstFasterThanAnyMousePlaysEveryMacroAndTellsWhatTheServerDropped) {
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
    start(block);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    constexpr int kClicks = 3000;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < kClicks; ++i) {
        XTestFakeButtonEvent(display, 2, True, CurrentTime);
        XTestFakeButtonEvent(display, 2, False, CurrentTime);
    }
    XSync(display, False);
    const bool all = eventually(
        [&] { return count_starting(client_->lines(), "key release 45 k") >= static_cast<std::size_t>(kClicks); },
        std::chrono::seconds(20));
    // The server's drops are told once nothing more was dropped for a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(all);
    EXPECT_EQ(count_starting(client_->lines(), "key press 45 k"), static_cast<std::size_t>(kClicks));
    EXPECT_EQ(count_starting(client_->lines(), "button press 2"), 0u);
    EXPECT_FALSE(core_pointer(display).mask & Button2Mask);
    // Each held press the server did not drop was answered by letting its release through unpaired.
    const std::size_t answered = count_starting(client_->lines(), "button release 2");
    const std::size_t dropped = static_cast<std::size_t>(kClicks) - answered;
    if (dropped != 0) {
        const std::string line =
            "quillet: in a burst of input faster than any mouse, the X server dropped " + std::to_string(dropped) +
            " presses of bound buttons and keys it held for us: " + std::to_string(dropped) + " bound ones";
        EXPECT_NE(said.find(line), std::string::npos) << said;
    } else {
        EXPECT_EQ(said.find("dropped"), std::string::npos) << said;
    }
    client_->clear();
    for (int i = 0; i < 3; ++i) {
        xdotool("click 2");
    }
    EXPECT_TRUE(eventually([&] { return count_starting(client_->lines(), "key release 45 k") == 3; }));
    XCloseDisplay(display);
}

TEST_F(EngineOnX11, AMacroThatClicksItsOwnButtonDoesNotTriggerItself) {
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    // A pause first, so that the button is up again before the macro clicks it: a press of a button that is
    // still down would reach no application, on this desktop as with a real mouse.
    block.bind_macro(profile, kMiddleButton, {0, kMiddleButton, kMiddleButton | kKeyUpBit})->steps->delay_ms = 100;
    start(block);
    xdotool("click 2");
    ASSERT_TRUE(client_->wait_for_line("button release 2"));
    // Longer than the macro's own pause of 100 ms, so a second run set off by the macro's click
    // would have clicked by now and would be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    settle(*client_);
    // The real press is withheld and the macro's passes, which makes one. Two would mean that the
    // real press leaked through or the macro ran again.
    EXPECT_EQ(count_starting(client_->lines(), "button press 2"), 1u) << "only the macro's own click";
}

TEST_F(EngineOnX11, AMacroWithLeftCtrlReleasesItAtTheEnd) {
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    // Both steps carry the Ctrl bit, yet Ctrl must go down once before C and come up once after
    // it, not once for each step.
    block.bind_macro(profile, kMiddleButton, {kKeyC | kLeftCtrlBit, kKeyC | kLeftCtrlBit | kKeyUpBit});
    start(block);
    xdotool("click 2");
    // This is the last line the macro should cause, so the copy of the log taken next holds the
    // whole sequence.
    ASSERT_TRUE(client_->wait_for_line("key release 37 Control_L"));
    const auto lines = client_->lines();
    // The key lines with the keyboard modifiers of their state only: the middle button may still be down.
    const std::vector<std::string> keys = [&] {
        std::vector<std::string> only;
        for (const std::string& line : lines) {
            // " state " is seven characters long, so state + 7 is where the hexadecimal digits
            // begin.
            const std::size_t state = line.rfind(" state ");
            if (line.rfind("key ", 0) == 0 && state != std::string::npos) {
                // The low eight bits of an X state are the modifiers and the button bits start at
                // 0x100. With the middle button still down, 0x204 & 0xFF gives 0x4, the same as
                // without it.
                char modifiers[16];
                std::snprintf(modifiers, sizeof modifiers, "0x%lx",
                              std::stoul(line.substr(state + 7), nullptr, 16) & 0xFF);
                only.push_back(line.substr(0, state + 7) + modifiers);
            }
        }
        return only;
    }();
    // X reports the state as it was just before the event: the press of Ctrl therefore shows 0x0,
    // and its release still shows 0x4.
    EXPECT_EQ(keys, (std::vector<std::string>{"key press 37 Control_L state 0x0", "key press 54 c state 0x4",
                                              "key release 54 c state 0x4", "key release 37 Control_L state 0x4"}));
}

TEST_F(EngineOnX11, PasteServesTheTextAndSendsCtrlV) {
    const std::u16string text = u"hello wörld";
    // The same text in UTF-8, where ö is the two bytes C3 B6: the profile takes UTF-16, while the
    // client's log and xclip give UTF-8.
    const std::string utf8 = "hello w\xC3\xB6rld";
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_paste(profile, kMiddleButton, text);
    start(block);
    xdotool("click 2");
    EXPECT_TRUE(client_->wait_for_line("paste " + utf8));
    // 0x4 is Ctrl alone; 0x204 is Ctrl with the middle button still held, which depends on whether
    // the click's release came before the paste.
    EXPECT_TRUE(client_->has_line("key press 55 v state 0x4") || client_->has_line("key press 55 v state 0x204"));
    // A second reader, independent of the client, must still get the text after the first paste
    // was served.
    EXPECT_EQ(command_output("xclip -o -selection clipboard"), utf8);
    settle(*client_);
    EXPECT_FALSE(client_->has_line("button press 2"));
}

TEST_F(EngineOnX11, TheProfileFollowsTheForegroundExecutable) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/quillet_apps_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Two copies of one program differ only in the name of their executable, so nothing else can
    // explain a different profile.
    ASSERT_EQ(run_command("cp '" + std::string(QUILLET_INPUT_LOGGER) + "' '" + folder + "/alpha_app' && cp '" +
                          std::string(QUILLET_INPUT_LOGGER) + "' '" + folder + "/beta_app'"),
              0);
    {
        // The inner block ends the lifetime of both clients before the folder with their
        // executables is removed.
        LoggerClient alpha(folder + "/alpha_app", "alpha");
        LoggerClient beta(folder + "/beta_app", "beta");
        ASSERT_TRUE(alpha.ready() && beta.ready());
        EngineBlock block;
        block.add_profile(u"", true);
        // The name is in capitals while the file is alpha_app, so the match has to ignore case.
        // The other profile binds nothing, which is why clicks in beta should pass.
        profile_node* for_alpha = block.add_profile(u"ALPHA_APP", false);
        block.bind_macro(for_alpha, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
        // start_ is called directly because start() clears the log of the fixture's client, which
        // plays no part here; each click clears its own client's log instead.
        ASSERT_NE(start_(block.first()), 0);

        const auto click_middle_in = [&](LoggerClient& client) {
            client.activate();
            move_onto(client);
            // The engine switches as soon as the window manager names the window active; a moment for that.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Cleared only after the switch has had its time, so the log holds this click alone
            // and the second visit to alpha cannot pass on lines from the first.
            client.clear();
            xdotool("click 2");
            settle(client);
        };
        click_middle_in(alpha);
        EXPECT_TRUE(alpha.wait_for_line("key release 45 k"));
        EXPECT_FALSE(alpha.has_line("button press 2"));
        click_middle_in(beta);
        EXPECT_TRUE(beta.has_line("button press 2"));
        EXPECT_FALSE(beta.has_line("key press 45"));
        // Going back shows that the binding is dropped for beta and also taken up again for alpha.
        click_middle_in(alpha);
        EXPECT_TRUE(alpha.wait_for_line("key release 45 k"));
        EXPECT_FALSE(alpha.has_line("button press 2"));
        // Stopped here, while the profiles passed to start_ and both clients still exist.
        stop_();
    }
    ASSERT_EQ(run_command("rm -rf '" + folder + "'"), 0);
}

// F_OK asks only whether the path exists, not whether it may be read or run.
bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST_F(EngineOnX11, ShellActionsStartProgramsAndOpenFoldersWithoutAShell) {
    char pattern[] = "/tmp/quillet_shell_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Widens byte by byte, which is right only for ASCII; the template and the characters mkdtemp
    // fills in are ASCII.
    const std::u16string folder16(folder.begin(), folder.end());
    const auto write_script = [](const std::string& path, const std::string& text) {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before it is made executable and run.
        std::ofstream(path) << "#!/bin/sh\n" << text << "\n";
        chmod(path.c_str(), 0755);
    };
    // The program's name would be two commands to a shell; the folder's name is two words.
    write_script(folder + "/my t\xC3\xB6\xC3\xB6l; touch hijacked", "touch \"$(dirname \"$0\")/ran\"");
    ASSERT_EQ(mkdir((folder + "/a folder").c_str(), 0755), 0);
    // The desktop's opener is replaced by one that writes down its arguments, one a line.
    ASSERT_EQ(mkdir((folder + "/bin").c_str(), 0755), 0);
    // A folder passed as one argument gives one line, "…/a folder"; split at the space it would
    // give two, and the exact comparison below would fail.
    write_script(folder + "/bin/xdg-open", "printf '%s\\n' \"$@\" > '" + folder + "/opened'");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The replacement's folder comes first, so a search of PATH finds it before an installed
    // xdg-open. It is set before the engine starts.
    setenv("PATH", (folder + "/bin:" + path).c_str(), 1);

    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_path(profile, kMiddleButton, EngineAction::open, folder16 + u"/my t\u00F6\u00F6l; touch hijacked");
    block.bind_path(profile, kXButton1, EngineAction::explore, folder16 + u"/a folder");
    start(block);
    xdotool("click 2 click 8");
    // The programs run as processes of their own and may finish well after the click, so their
    // traces are polled for.
    EXPECT_TRUE(eventually([&] { return file_exists(folder + "/ran"); }));
    EXPECT_TRUE(eventually([&] { return command_output("cat '" + folder + "/opened'") == folder + "/a folder\n"; }));
    EXPECT_FALSE(file_exists(folder + "/hijacked"));
    // A shell would create the file in its working directory, which may be this process's rather
    // than the temporary folder, so both places are checked.
    EXPECT_FALSE(file_exists("hijacked"));
    // The environment belongs to the whole process, and tests that run later need the old search
    // path.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(run_command("rm -rf '" + folder + "'"), 0);
}

// The key lines a client saw, each as "press NAME" or "release NAME".
std::vector<std::string> key_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
        const bool press = line.rfind("key press ", 0) == 0;
        if (!press && line.rfind("key release ", 0) != 0) {
            continue;
        }
        std::string rest = line.substr(press ? 10 : 12);
        rest = rest.substr(rest.find(' ') + 1);
        keys.push_back((press ? "press " : "release ") + rest.substr(0, rest.find(' ')));
    }
    return keys;
}

// No key of the server's keyboard is down.
bool no_key_down() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    char keys[32];
    XQueryKeymap(display, keys);
    XCloseDisplay(display);
    return std::all_of(std::begin(keys), std::end(keys), [](char byte) { return byte == 0; });
}

TEST_F(EngineOnX11, AShortcutAndAHoldActionReachTheApplicationAndNothingStaysHeld) {
    const auto start_ex = resolve<StartEngineExFn>(library_, "start_engine_ex");
    ASSERT_NE(start_ex, nullptr);
    constexpr uint32_t kKeyT = 0x14; // keycode 28
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    // Ctrl+Shift+T as the program stores it and the builder plays it.
    const uint32_t keys = kKeyT | kLeftCtrlBit | kLeftShiftBit;
    block.bind_macro(profile, kMiddleButton, {shortcut_steps(keys)[0], shortcut_steps(keys)[1]});
    block.bind_macro(profile, kXButton1, {kKeyK, kKeyK | kKeyUpBit});
    binding_node* hold = block.bind_macro(profile, kXButton1, {kKeyC, kKeyC | kKeyUpBit});
    binding_extra extra{nullptr, hold, QUILLET_GESTURE_HOLD, -1};
    const engine_extension extension{sizeof(engine_extension), 300, 250, 0, &extra, nullptr, nullptr};
    ASSERT_NE(start_ex(block.first(), &extension), 0);
    client_->clear();

    xdotool("click 2");
    ASSERT_TRUE(client_->wait_for_line("key release 50 Shift_L"));
    EXPECT_EQ(key_lines(client_->lines()),
              (std::vector<std::string>{"press Control_L", "press Shift_L", "press t", "release t", "release Control_L",
                                        "release Shift_L"}));
    client_->clear();
    // Held past the threshold: the hold's key, never the click's, and the button's press reaches no application.
    xdotool("mousedown 8 sleep 0.6 mouseup 8");
    ASSERT_TRUE(client_->wait_for_line("key release 54 c"));
    // A short press of the same button is its click.
    xdotool("click 8");
    ASSERT_TRUE(client_->wait_for_line("key release 45 k"));
    settle(*client_);
    EXPECT_EQ(key_lines(client_->lines()), (std::vector<std::string>{"press c", "release c", "press k", "release k"}));
    EXPECT_FALSE(client_->has_line("button press 8"));
    EXPECT_TRUE(no_key_down());
}

TEST_F(EngineOnX11, AProgramStartsInItsOwnFolderWithItsArgumentLineSplitWithoutAShell) {
    const auto start_ex = resolve<StartEngineExFn>(library_, "start_engine_ex");
    ASSERT_NE(start_ex, nullptr);
    char pattern[] = "/tmp/quillet_args_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    { std::ofstream(folder + "/tool") << "#!/bin/sh\npwd > ran\nprintf '%s\\n' \"$@\" >> ran\n"; }
    chmod((folder + "/tool").c_str(), 0755);
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    binding_node* run = block.bind_path(profile, kMiddleButton, EngineAction::run_program,
                                        std::u16string(folder.begin(), folder.end()) + u"/tool");
    const std::u16string line = u"--name \"two words\" 'it''s' $HOME;touch\\ x";
    std::memcpy(run->text, line.c_str(), (line.size() + 1) * sizeof(char16_t));
    ASSERT_NE(start_ex(block.first(), nullptr), 0);
    xdotool("click 2");
    const std::string ran = folder + "/ran";
    EXPECT_TRUE(eventually([&] { return command_output("cat '" + ran + "'").find(";touch x") != std::string::npos; }));
    EXPECT_EQ(command_output("cat '" + ran + "'"), folder + "\n--name\ntwo words\nits\n$HOME;touch x\n");
    ASSERT_EQ(run_command("rm -rf '" + folder + "'"), 0);
}

// The recorder's callback, called on the backend's thread.
std::mutex recorded_mutex;
// Guarded by recorded_mutex and kept for the life of the process, so a test that records again has
// to clear it first.
std::vector<int32_t> recorded;

void record_code(int32_t code, std::intptr_t) {
    std::lock_guard<std::mutex> lock(recorded_mutex);
    recorded.push_back(code);
}

// Returns a copy, so callers compare and poll without holding the lock the callback needs.
std::vector<int32_t> recorded_codes() {
    std::lock_guard<std::mutex> lock(recorded_mutex);
    return recorded;
}

TEST(RecorderOnX11, RecordsRealInputUntilF12AndThenLetsInputFlow) {
    void* library = dlopen(QUILLET_HOOKLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto set_hook = resolve<SetHookFn>(library, "set_hook");
    const auto remove_hook = resolve<RemoveHookFn>(library, "remove_hook");
    ASSERT_TRUE(set_hook && remove_hook);
    LoggerClient client(QUILLET_INPUT_LOGGER, "input_logger");
    ASSERT_TRUE(client.ready());
    move_onto(client);
    client.clear();
    ASSERT_NE(set_hook(1, record_code, 0), 0);
    // Keycodes, so that each modifier goes down alone: 50 left Shift, 105 right Ctrl, 38 A, 56 B, 96 F12.
    xdotool("keydown 50 key 38 keyup 50 keydown 105 key 56 keyup 105 click 1 click 4");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool("key 38");
    xdotool("key 96");
    ASSERT_TRUE(eventually([] {
        const auto codes = recorded_codes();
        return !codes.empty() && codes.back() == 0;
    }));
    xdotool("key 56");
    EXPECT_TRUE(client.wait_for_line("key release 56 b")) << "input flows again after F12";
    const auto lines = client.lines();
    EXPECT_EQ(count_starting(lines, "key press 38"), 0u);
    EXPECT_EQ(count_starting(lines, "button press"), 0u);

    const auto codes = recorded_codes();
    std::vector<int32_t> events;
    int32_t longest_delay = 0;
    for (const int32_t code : codes) {
        if (static_cast<uint32_t>(code) & kDelayBit) {
            longest_delay = std::max(longest_delay, static_cast<int32_t>(code & 0xFFFF));
        } else {
            events.push_back(code);
        }
    }
    const std::vector<int32_t> expected = {
        0x1E | kLeftShiftBit, 0x1E | kLeftShiftBit | kKeyUpBit,
        0x30 | kRightCtrlBit, 0x30 | kRightCtrlBit | kKeyUpBit,
        kLeftButton,          kLeftButton | kKeyUpBit,
        kWheelForward,        0x1E,
        0x1E | kKeyUpBit,     0,
    };
    EXPECT_EQ(events, expected);
    EXPECT_GE(longest_delay, 250);
    EXPECT_LT(longest_delay, 2000);
    EXPECT_EQ(remove_hook(), 0) << "F12 removed the hooks already";
}

// Serves as a recognisable address: the test checks that Xlib still holds this handler after each
// unload.
int sentinel_error_handler(Display*, XErrorEvent*) { return 0; }

// As the recording dialog does it: the library is loaded for one recording and unloaded after it, again and again.
TEST(RecorderOnX11, CanBeLoadedForEachRecordingAndUnloadedAfter) {
    LoggerClient client(QUILLET_INPUT_LOGGER, "input_logger");
    ASSERT_TRUE(client.ready());
    const XErrorHandler before = XSetErrorHandler(sentinel_error_handler);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        {
            std::lock_guard<std::mutex> lock(recorded_mutex);
            recorded.clear();
        }
        void* library = dlopen(QUILLET_HOOKLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        const auto set_hook = resolve<SetHookFn>(library, "set_hook");
        const auto remove_hook = resolve<RemoveHookFn>(library, "remove_hook");
        ASSERT_NE(set_hook(0, record_code, 0), 0);
        xdotool("key 56");
        EXPECT_TRUE(eventually([] { return recorded_codes() == std::vector<int32_t>{0x30, 0x30 | kKeyUpBit}; }));
        EXPECT_NE(remove_hook(), 0);
        ASSERT_EQ(dlclose(library), 0);
        // Nothing of the unloaded library may stay behind in Xlib.
        EXPECT_EQ(XSetErrorHandler(sentinel_error_handler), sentinel_error_handler);
    }
    client.clear();
    xdotool("key 56");
    EXPECT_TRUE(client.wait_for_line("key release 56 b"));
    XSetErrorHandler(before);
}

// The threads of this process, and its open sockets (a connection to the X server is one).
std::size_t entries_of(const char* folder, const char* only_links_to = nullptr) {
    std::size_t count = 0;
    DIR* dir = opendir(folder);
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        if (only_links_to != nullptr) {
            char target[256] = {};
            const std::string path = std::string(folder) + "/" + entry->d_name;
            // readlink adds no terminator; the array is zeroed and one byte is held back, so the
            // target always ends in a null.
            if (readlink(path.c_str(), target, sizeof target - 1) <= 0 ||
                std::string(target).rfind(only_links_to, 0) != 0) {
                continue;
            }
        }
        ++count;
    }
    if (dir) {
        closedir(dir);
    }
    return count;
}

// The program asks for the autostart entry at every start, the engine stopped; that must not connect to the
// display or start a thread.
TEST(AutostartOnX11, NeedsNoConnectionToTheDisplay) {
    const auto child = [] {
        char folder[] = "/tmp/quillet_autostart_XXXXXX";
        if (!mkdtemp(folder)) {
            std::exit(2);
        }
        setenv("XDG_CONFIG_HOME", folder, 1);
        void* library = dlopen(QUILLET_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        const auto get_run = resolve<GetRunFn>(library, "get_run");
        const auto set_run = resolve<SetRunFn>(library, "set_run");
        const std::size_t threads = entries_of("/proc/self/task");
        const std::size_t sockets = entries_of("/proc/self/fd", "socket:");
        const bool worked = get_run() == 0 && set_run("quillet /min") == 0 && get_run() == 1 && set_run(nullptr) == 0;
        const bool quiet =
            entries_of("/proc/self/task") == threads && entries_of("/proc/self/fd", "socket:") == sockets;
        run_command(std::string("rm -rf '") + folder + "'");
        std::exit(worked ? (quiet ? 0 : 1) : 3);
    };
    // The child starts afresh rather than as a copy of this process, whose threads may hold locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

// Run by the script on an X server of its own, which the test ends under the running engine.
class LibrariesLosingTheDisplay : public LoadedEngineTest {};

// The engine is first shown to work, so that the failures afterwards can be put down to the lost
// display. Then stopping must not hang, a new start must report 0 and the loss must be written to
// stderr.
TEST_F(LibrariesLosingTheDisplay, EndQuietlyLetEverythingPassAndSaySo) {
    LoggerClient client(QUILLET_INPUT_LOGGER, "input_logger");
    ASSERT_TRUE(client.ready());
    move_onto(client);
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_paste(profile, kMiddleButton, u"pasted");
    ASSERT_NE(start_(block.first()), 0);
    xdotool("click 2");
    ASSERT_TRUE(client.wait_for_line("paste pasted")) << "the engine works before";

    const pid_t server = x_server_pid();
    // kill with 0 or a negative number would signal whole groups of processes, this one possibly
    // among them.
    ASSERT_GT(server, 0);
    ::testing::internal::CaptureStderr();
    // Stderr is captured before this, because the message may be written as soon as the connection
    // breaks.
    ASSERT_EQ(kill(server, SIGKILL), 0);
    // The engine's threads meet the lost connection as soon as the server's end of it closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto before = std::chrono::steady_clock::now();
    stop_();
    // Stopping has to finish although the server no longer answers; a wait for a reply would show
    // here as a delay.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(start_(block.first()), 0) << "no mouse hook any more";
    stop_();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("quillet: the X display is gone; input is no longer watched\n"), std::string::npos) << said;
}

// Run by the script with a display that does not exist.
class LibrariesWithoutDisplay : public LoadedEngineTest {};

TEST_F(LibrariesWithoutDisplay, InstallNothingAndLetEverythingPass) {
    void* hooklet = dlopen(QUILLET_HOOKLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(hooklet, nullptr) << dlerror();
    const auto set_hook = resolve<SetHookFn>(hooklet, "set_hook");
    const auto remove_hook = resolve<RemoveHookFn>(hooklet, "remove_hook");
    ASSERT_TRUE(set_hook && remove_hook);
    EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, kMiddleButton, {kKeyK, kKeyK | kKeyUpBit});
    EXPECT_EQ(start_(block.first()), 0) << "no mouse hook";
    stop_();
    EXPECT_EQ(set_hook(1, record_code, 0), 0);
    EXPECT_EQ(remove_hook(), 0);
}

} // namespace
} // namespace quillet::test
