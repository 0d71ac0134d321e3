// The X11 backend against a real server (run under with_xvfb.sh): what the sink hears, what it may withhold, and
// what reaches an application, seen by the input_logger client.

#include "common/event_forming.h"
#include "common/macro_codes.h"
#include "common/utf_text.h"
#include "tests/platform/injected_inputs.h"
#include "tests/platform/stalling_sink.h"
#include "tests/platform/x11/x_session.h"

#include <gtest/gtest.h>

// Xlib's macros would break GoogleTest's own names, so the backend's Xlib users come after it.
#include "platform/x11/input_thread.h"
#include "platform/x11/x11_backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillet::platform::x11 {
namespace {

using quillet::platform::test::button_input;
using quillet::platform::test::kExtended;
using quillet::platform::test::key_by_scan;
using quillet::platform::test::key_by_vk;
using quillet::platform::test::kUp;
using quillet::platform::test::wheel_input;
using quillet::test::command_output;
using quillet::test::eventually;
using quillet::test::LoggerClient;
using quillet::test::PhysicalInput;
using quillet::test::run_command;
using quillet::test::StallingSink;

bool released(const MouseEvent& event, MouseButton button) {
    return event.action == MouseAction::release && event.button == button;
}

// Hears everything and withholds the real presses whose code is bound, as the engine does.
class BindingSink : public InputSink {
public:
    // Without codes the sink answers pass to everything and just records, as the recording tests
    // use it.
    explicit BindingSink(std::set<uint32_t> bound = {}) : bound_(std::move(bound)) {}

    // Each record is kept before the verdict is formed, so a test that sees a code in consumed()
    // also finds its event in keys(). Injected records go through form_key_code as well, with the
    // same modifiers_.
    Verdict on_keyboard(const KeyEvent& record) override {
        std::lock_guard<std::mutex> lock(mutex_);
        keys_.push_back(record);
        const auto code = form_key_code(record, modifiers_, nullptr, nullptr);
        return decide(code, record.injected);
    }
    Verdict on_mouse(const MouseEvent& record) override {
        std::lock_guard<std::mutex> lock(mutex_);
        mice_.push_back(record);
        return decide(form_mouse_code(record), record.injected);
    }
    // The getters return copies made under the lock, because the backend's input thread may add
    // records while a test looks through them.
    std::vector<KeyEvent> keys() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return keys_;
    }
    std::vector<MouseEvent> mice() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return mice_;
    }
    std::vector<uint32_t> consumed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return consumed_;
    }
    // Takes its copy through keys(), which locks for itself; holding mutex_ here as well would
    // deadlock, since std::mutex is not recursive.
    bool heard_key(KeyAction action, uint32_t vk) const {
        const auto all = keys();
        return std::any_of(all.begin(), all.end(), [&](const KeyEvent& r) { return r.action == action && r.vk == vk; });
    }

private:
    // Expects the caller to hold mutex_. A record without a code, an injected one and a release
    // all pass, so a full click of a bound button adds one entry to consumed_, for its press.
    Verdict decide(std::optional<uint32_t> code, bool injected) {
        if (!code || injected || !is_press(*code)) {
            return Verdict::pass;
        }
        for (const uint32_t bound : bound_) {
            // Compared with codes_match, not with ==. What is noted is the code that was formed
            // from the event, and the return at the first match keeps one press from being noted
            // twice.
            if (codes_match(*code, bound)) {
                consumed_.push_back(*code);
                return Verdict::consume;
            }
        }
        return Verdict::pass;
    }

    const std::set<uint32_t> bound_;
    mutable std::mutex mutex_;
    uint32_t modifiers_ = 0;
    std::vector<KeyEvent> keys_;
    std::vector<MouseEvent> mice_;
    std::vector<uint32_t> consumed_;
};

std::vector<uint32_t> as_vector(const std::set<uint32_t>& codes) { return {codes.begin(), codes.end()}; }

// Waits for xdotool to exit, which shows that the input was sent but not that the client or the
// sink has got it; tests wait for that separately. ASSERT needs a function returning void, and its
// failure leaves this helper, not the calling test.
void xdotool(const std::string& arguments) { ASSERT_EQ(run_command("xdotool " + arguments), 0) << arguments; }

// The first two lines are the X and Y coordinates; the screen and the window below them are cut
// off, so two results compare equal exactly when the pointer is at the same place.
std::string pointer_location() { return command_output("xdotool getmouselocation --shell | head -n2"); }

// The first master device of a kind (XIMasterPointer or XIMasterKeyboard).
int first_master(Display* display, int use) {
    // The loop stops at the first match, and id stays 0 if there is none. The list belongs to the
    // caller and is freed after the id has been copied out.
    int count = 0;
    int id = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllMasterDevices, &count);
    for (int i = 0; i < count && id == 0; ++i) {
        if (devices[i].use == use) {
            id = devices[i].deviceid;
        }
    }
    XIFreeDeviceInfo(devices);
    return id;
}

class X11Desktop : public ::testing::Test {
protected:
    // The backend is a member, so it is already connected when the client starts. The pointer is
    // put inside the client's window, because xdotool's clicks go to whatever lies under it.
    void SetUp() override {
        client_ = std::make_unique<LoggerClient>(QUILLET_INPUT_LOGGER, "input_logger");
        ASSERT_TRUE(client_->ready()) << ::testing::PrintToString(client_->lines());
        xdotool("mousemove --window " + std::to_string(client_->window()) + " 100 100");
    }
    // The hooks stay installed while the returned guard lives; it is declared after the sink, so the sink is
    // never called once it is gone.
    struct Hooked {
        InputHooks& hooks;
        ~Hooked() {
            hooks.remove_keyboard_hook();
            hooks.remove_mouse_hook();
        }
    };
    // Both hooks go in here, with EXPECT and not ASSERT, because ASSERT cannot be used in a
    // function that returns a value. An install returns 0 on failure.
    [[nodiscard]] Hooked hook(BindingSink& sink, HookScope scope = HookScope::bound_codes) {
        EXPECT_NE(desktop_.hooks.install_keyboard_hook(sink, scope), 0);
        EXPECT_NE(desktop_.hooks.install_mouse_hook(sink, scope), 0);
        // The guard is built directly in the caller's variable, with no temporary whose destructor
        // would remove the hooks at once.
        return Hooked{desktop_.hooks};
    }
    // Hands the codes over and waits until they are grabbed, so what the test sends next meets the new grabs.
    void bind(const std::vector<uint32_t>& codes) {
        // The codes the backend grabs and the codes the sink consumes are two separate lists. A
        // test gives both, and a press is withheld if it is grabbed and the sink answers consume.
        desktop_.hooks.set_bound_codes(codes);
        ASSERT_TRUE(backend_.settle_hooks());
    }
    // Our own input, one record after the other, as a macro plays it.
    void inject(std::initializer_list<InjectedInput> inputs) {
        for (const InjectedInput& input : inputs) {
            desktop_.output.inject(input);
        }
    }
    // An unbound right click that the client must see: everything sent before it has been handled by then.
    void settle() {
        // The log is cleared first, so a release of button 3 from an earlier click cannot end the
        // wait. The lines before it are lost, so a test that wants to read them sends its own
        // closing click.
        client_->clear();
        xdotool("click 3");
        ASSERT_TRUE(client_->wait_for_line("button release 3"));
    }

    // Members are destroyed in reverse order: the client first, then desktop_, and last the
    // backend it came from. A test's own sink and guard are locals and go before all three.
    x11::X11Backend backend_;
    const Desktop desktop_ = backend_.desktop();
    std::unique_ptr<LoggerClient> client_;
};

TEST_F(X11Desktop, BoundButtonsAreWithheldAndTheOthersPass) {
    // X reports wheel steps as buttons: 4 and 5 are forward and backward, 6 and 7 left and right,
    // while 8 and 9 are the side buttons. Bound and unbound ones take turns, so a grab of the
    // wrong neighbour shows.
    const struct {
        unsigned button;
        bool bound;
        uint32_t code;
    } cases[] = {
        {2, true, kMiddleButton}, {1, false, kLeftButton}, {4, true, kWheelForward}, {5, false, kWheelBackward},
        {8, true, kXButton1},     {9, false, kXButton2},   {7, true, kHWheelRight},  {6, false, kHWheelLeft},
    };
    std::set<uint32_t> bound;
    for (const auto& c : cases) {
        if (c.bound) {
            bound.insert(c.code);
        }
    }
    BindingSink sink(bound);
    const auto hooked = hook(sink);
    bind(as_vector(bound));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        client_->clear();
        xdotool("click " + std::to_string(c.button));
        // Once the client has the right click, the tested click before it has been dealt with, and
        // the consumed codes can be read.
        settle();
        if (c.bound) {
            const auto consumed = sink.consumed();
            EXPECT_NE(std::find(consumed.begin(), consumed.end(), c.code), consumed.end());
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // settle() cleared the log after each click, so look at the count of consumed codes instead.
        const auto consumed = sink.consumed();
        // Checked again after the last click, to catch doubles and late entries: a bound code must
        // appear once, for its press and not for its release, and an unbound one not at all.
        EXPECT_EQ(std::count(consumed.begin(), consumed.end(), c.code), c.bound ? 1 : 0);
    }
}

TEST_F(X11Desktop, TheClientSeesExactlyTheUnboundButtons) {
    const std::set<uint32_t> bound = {kMiddleButton, kWheelForward, kXButton1};
    BindingSink sink(bound);
    const auto hooked = hook(sink);
    bind(as_vector(bound));
    client_->clear();
    for (const char* button : {"2", "1", "4", "5", "8", "9"}) {
        xdotool(std::string("click ") + button);
    }
    // The closing click is sent by hand and not by settle(), which would clear the lines checked
    // below.
    xdotool("click 3");
    ASSERT_TRUE(client_->wait_for_line("button release 3"));
    for (const char* seen : {"button press 1", "button press 5", "button press 9"}) {
        EXPECT_TRUE(client_->has_line(seen)) << seen;
    }
    // These are missing for good and not merely late: the client gets its events in order and has
    // already logged the click sent after them.
    for (const char* withheld : {"button press 2", "button press 4", "button press 8"}) {
        EXPECT_FALSE(client_->has_line(withheld)) << withheld;
    }
    // The sink hears the releases of the withheld presses too.
    EXPECT_TRUE(eventually([&] {
        const auto mice = sink.mice();
        return std::any_of(mice.begin(), mice.end(),
                           [](const MouseEvent& r) { return released(r, MouseButton::middle); });
    }));
}

TEST_F(X11Desktop, InputRightBehindAConsumedPressStillReachesTheClient) {
    BindingSink sink({kMiddleButton});
    const auto hooked = hook(sink);
    bind({kMiddleButton});
    client_->clear();
    // One xdotool call sends the clicks back to back.
    xdotool("click 2 click 1 click 2 click 1 click 2 click 1");
    // Counts whole lines, so that a lost click and a doubled one both show.
    const auto count = [&](const char* line) {
        const auto lines = client_->lines();
        return std::count(lines.begin(), lines.end(), line);
    };
    // The release of button 1 is the last event of the command. When the third is logged, whatever
    // else was to reach the client lies before it, so the counts below need no waiting.
    EXPECT_TRUE(eventually([&] { return count("button release 1") == 3; }));
    EXPECT_EQ(count("button press 1"), 3);
    EXPECT_EQ(count("button press 2"), 0);
    EXPECT_EQ(sink.consumed().size(), 3u);
}

TEST_F(X11Desktop, AnOwnPressThatSetsNoGrabOffIsNotMistakenForALaterRealOne) {
    BindingSink sink({kMiddleButton});
    const auto hooked = hook(sink);
    bind({kMiddleButton});
    // The real press is consumed and the button stays down, which sets up the case: the injected
    // press that follows meets a button already held.
    xdotool("mousedown 2");
    ASSERT_TRUE(eventually([&] { return sink.consumed().size() == 1; }));
    // While the button is down, a press of it sets no grab off; it is still ours.
    inject({button_input(MouseButton::middle), button_input(MouseButton::middle, kUp)});
    xdotool("mouseup 2");
    settle();
    // If the backend were still waiting to match its own earlier press, it would take this real
    // click for injected. The sink passes injected records, so consumed() would stay at 1 and the
    // wait would fail.
    xdotool("click 2");
    EXPECT_TRUE(eventually([&] { return sink.consumed().size() == 2; })) << "the real click is consumed";
}

TEST_F(X11Desktop, ABoundButtonPressedWhileAnotherIsHeldPassesAndIsNotActedOn) {
    BindingSink sink({kXButton1});
    const auto hooked = hook(sink);
    bind({kXButton1});
    client_->clear();
    // The held button's window has the pointer, so the server hands it the press: it cannot be withheld, and
    // so it must not be acted on either.
    xdotool("mousedown 1 click 8 mouseup 1");
    ASSERT_TRUE(client_->wait_for_line("button release 1"));
    EXPECT_TRUE(client_->has_line("button press 8"));
    EXPECT_TRUE(sink.consumed().empty());
    // With no other button down the grab applies again. The count going from 0 to 1 shows that the
    // press passed before has left nothing behind that would block or double this one.
    xdotool("click 8");
    EXPECT_TRUE(eventually([&] { return sink.consumed().size() == 1; })) << "alone it is withheld again";
}

TEST_F(X11Desktop, InputInjectedForAConsumedPressReachesTheClient) {
    BindingSink sink({kXButton1});
    const auto hooked = hook(sink);
    bind({kXButton1});
    client_->clear();
    xdotool("click 8");
    // The macro's click is sent after the sink has consumed the press, the order in which a
    // binding sets off its action.
    ASSERT_TRUE(eventually([&] { return !sink.consumed().empty(); }));
    inject({button_input(MouseButton::left), button_input(MouseButton::left, kUp)});
    EXPECT_TRUE(client_->wait_for_line("button release 1"));
    EXPECT_TRUE(client_->has_line("button press 1"));
    // Read after the release of button 1, which was injected later than the click of button 8, so
    // a press that had slipped through would be in the log by now.
    EXPECT_FALSE(client_->has_line("button press 8"));
    // Our own click is heard as injected and let through.
    EXPECT_TRUE(eventually([&] {
        const auto mice = sink.mice();
        return std::any_of(mice.begin(), mice.end(),
                           [](const MouseEvent& r) { return released(r, MouseButton::left) && r.injected; });
    }));
}

TEST_F(X11Desktop, RegrabbingFollowsTheBoundCodes) {
    BindingSink sink({kMiddleButton, kRightButton});
    const auto hooked = hook(sink);
    bind({kMiddleButton});
    client_->clear();
    xdotool("click 2");
    xdotool("click 1");
    ASSERT_TRUE(client_->wait_for_line("button release 1"));
    EXPECT_FALSE(client_->has_line("button press 2"));
    // An empty list gives the grabs back. The sink's own set still holds kMiddleButton, so what
    // lets the second click through is the hooks' list and not a changed verdict.
    bind({});
    client_->clear();
    xdotool("click 2");
    EXPECT_TRUE(client_->wait_for_line("button press 2"));
}

TEST_F(X11Desktop, AButtonAnotherProgramHoldsIsReportedOnceAndPasses) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // Another remapper's grab of the middle button, as ours would be.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // Sets the bit for button presses in the mask; the other program asks for nothing else.
    XISetMask(bits, XI_ButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    // XIGrabButton returns how many of the modifier states were refused, so 0 means that the other
    // connection holds button 2 in every state. The server then refuses the same grab to the
    // backend.
    ASSERT_EQ(XIGrabButton(other, first_master(other, XIMasterPointer), 2, DefaultRootWindow(other), 0, XIGrabModeAsync,
                           XIGrabModeAsync, False, &mask, 1, &any),
              0);
    XSync(other, False);
    BindingSink sink({kMiddleButton, kXButton1});
    const auto hooked = hook(sink);
    ::testing::internal::CaptureStderr();
    // The three calls ask for button 2, drop it and ask again. It is refused twice, but the text
    // below must hold one message. bind() waits for the grabs, so whatever they print is captured.
    bind({kMiddleButton, kXButton1});
    bind({kXButton1});
    bind({kMiddleButton, kXButton1});
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, "quillet: another program holds button 2; it passes unchanged\n");
    xdotool("click 2 click 8");
    settle();
    // The sink would consume button 2 if it were asked as for a grabbed press. One entry, for
    // button 8, shows that a refused grab does not lead to a press being both passed on and acted
    // on.
    EXPECT_EQ(sink.consumed(), std::vector<uint32_t>{kXButton1}) << "the held button is never consumed";
    XCloseDisplay(other);
}

TEST_F(X11Desktop, ACombinationNewlyBoundOnAKeyAnotherProgramGrabsInPartIsWithheldToo) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // Another program's Alt+A: our grab of A for every modifier state is refused, so ours asks per state.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_KeyPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    // Alt alone, so Ctrl+A and Shift+A are still free. A grab for any modifier state covers Alt+A
    // too and is therefore refused as a whole.
    XIGrabModifiers alt{Mod1Mask, 0};
    // The X keycode is the scan code plus 8 for this key: 0x1E is 30, and 30 + 8 = 38. The
    // client's lines show the keycode, the sink's codes the scan code.
    constexpr int kKeycodeA = 38;
    ASSERT_EQ(XIGrabKeycode(other, first_master(other, XIMasterKeyboard), kKeycodeA, DefaultRootWindow(other),
                            XIGrabModeAsync, XIGrabModeAsync, False, &mask, 1, &alt),
              0);
    XSync(other, False);
    const uint32_t ctrl_a = 0x1E | kLeftCtrlBit;
    const uint32_t shift_a = 0x1E | kLeftShiftBit;
    BindingSink sink({ctrl_a, shift_a});
    const auto hooked = hook(sink);
    // The second call adds a combination on a key that already has one. The backend must ask for
    // the new state as well, and not take the key for done because Ctrl+A is grabbed.
    bind({ctrl_a});
    bind({ctrl_a, shift_a});
    client_->clear();
    xdotool("key ctrl+a shift+a click 3");
    ASSERT_TRUE(client_->wait_for_line("button release 3"));
    // Both in the order typed, so the comparison also rules out doubles.
    EXPECT_EQ(sink.consumed(), (std::vector<uint32_t>{ctrl_a, shift_a}));
    for (const std::string& line : client_->lines()) {
        // rfind with position 0 finds the text at the start of the line or not at all. The space
        // after 38 keeps a longer number from matching.
        EXPECT_NE(line.rfind("key press 38 ", 0), 0u) << line;
    }
    XCloseDisplay(other);
}

TEST_F(X11Desktop, BoundKeysAreWithheldAndTheirEventsNameThem) {
    const uint32_t key_a = 0x1E;
    // The arrow and the keypad's 6 share scan code 0x4D, and the extended bit tells them apart.
    // Binding one must leave the other alone, though to X they are two keys, 114 and 85.
    const uint32_t right_arrow = 0x4D | kExtendedBit;
    BindingSink sink({key_a, right_arrow});
    const auto hooked = hook(sink);
    bind({key_a, right_arrow});
    client_->clear();
    xdotool("key a Right KP_Right b");
    // b is typed last and is not bound; its release in the log means that the keys before it have
    // been dealt with.
    ASSERT_TRUE(client_->wait_for_line("key release 56"));
    EXPECT_FALSE(client_->has_line("key press 38 ")) << "a";
    EXPECT_FALSE(client_->has_line("key press 114 ")) << "Right";
    EXPECT_TRUE(client_->has_line("key press 85 ")) << "keypad 6, the same scan code without the extended flag";
    EXPECT_TRUE(client_->has_line("key press 56 ")) << "b";
    // Waits, because the sink hears events on another thread than the test's. Scan code and
    // extended flag are compared along with vk, so an event with the right key but the wrong
    // origin does not count.
    const auto heard = [&](KeyAction action, uint32_t vk, uint32_t scan, bool extended) {
        return eventually([&] {
            const auto keys = sink.keys();
            return std::any_of(keys.begin(), keys.end(), [&](const KeyEvent& r) {
                return r.action == action && r.vk == vk && r.scan == scan && r.extended == extended && !r.injected;
            });
        });
    };
    EXPECT_TRUE(heard(KeyAction::press, 0x41, 0x1E, false));
    // The release is heard although its press was consumed; the sink needs it to know that the key
    // is up.
    EXPECT_TRUE(heard(KeyAction::release, 0x41, 0x1E, false));
    EXPECT_TRUE(heard(KeyAction::press, 0x27, 0x4D, true));
}

TEST_F(X11Desktop, ABoundKeyWithOtherModifiersPasses) {
    const uint32_t ctrl_a = 0x1E | kLeftCtrlBit;
    BindingSink sink({ctrl_a});
    const auto hooked = hook(sink);
    bind({ctrl_a});
    client_->clear();
    // A is pressed three times: alone, with the left Ctrl and with the right one. The binding
    // names the left side, so it fits just the second.
    xdotool("key a ctrl+a Control_R+a");
    // Two waits, as the sink and the client get their events separately: 0xA3 is the right Ctrl's
    // virtual key, 105 its X keycode. Its release ends the command.
    ASSERT_TRUE(eventually([&] { return sink.heard_key(KeyAction::release, 0xA3); }));
    ASSERT_TRUE(client_->wait_for_line("key release 105"));
    const auto lines = client_->lines();
    const auto presses_of_a = std::count_if(lines.begin(), lines.end(),
                                            [](const std::string& l) { return l.rfind("key press 38 ", 0) == 0; });
    EXPECT_EQ(presses_of_a, 2) << "plain a and right-Ctrl a pass, left-Ctrl a is withheld";
    EXPECT_EQ(sink.consumed(), std::vector<uint32_t>{ctrl_a});
}

TEST_F(X11Desktop, ModifiersAreHeardWithTheirSideAndAltMakesSystemKeys) {
    BindingSink sink({0x21 | kLeftAltBit});
    const auto hooked = hook(sink);
    bind({0x21 | kLeftAltBit});
    xdotool("keydown Control_R keyup Control_R");
    ASSERT_TRUE(eventually([&] { return sink.heard_key(KeyAction::release, 0xA3); }));
    EXPECT_TRUE(sink.heard_key(KeyAction::press, 0xA3));
    // xdotool presses the left Ctrl along with the right one, so the held state is checked with our own key.
    desktop_.output.inject(key_by_vk(0xA3));
    // 0x11 stands for Ctrl on either side, 0xA2 for the left and 0xA3 for the right. With the
    // right one down the first must be true and the left one false.
    EXPECT_TRUE(eventually([&] { return desktop_.keyboard.key_held(0xA3); }));
    EXPECT_TRUE(desktop_.keyboard.key_held(0x11));
    EXPECT_FALSE(desktop_.keyboard.key_held(0xA2));
    // Ctrl has to be up before Alt+F is typed. Otherwise F would be pressed with Ctrl and Alt,
    // which is not the bound combination.
    desktop_.output.inject(key_by_vk(0xA3, kUp));
    EXPECT_TRUE(eventually([&] { return !desktop_.keyboard.key_held(0x11); }));
    xdotool("keydown Alt_L key f keyup Alt_L");
    // With Alt down the events of F arrive as system_press and system_release, not as press and
    // release; a sink that looked for the plain actions would miss them.
    ASSERT_TRUE(eventually([&] { return sink.heard_key(KeyAction::system_release, 0x46); }));
    EXPECT_TRUE(sink.heard_key(KeyAction::system_press, 0x46));
    EXPECT_EQ(sink.consumed(), std::vector<uint32_t>{0x21 | kLeftAltBit});
    const auto keys = sink.keys();
    // Finds the first right Ctrl event, which is xdotool's, since our own was injected later. That
    // is why injected must be false here, while the scan code is that of Ctrl, 0x1D, with the
    // extended flag for the right side.
    const auto heard = std::find_if(keys.begin(), keys.end(), [](const KeyEvent& r) { return r.vk == 0xA3; });
    ASSERT_NE(heard, keys.end());
    EXPECT_EQ(heard->scan, 0x1Du);
    EXPECT_TRUE(heard->extended);
    EXPECT_FALSE(heard->injected);
}

TEST_F(X11Desktop, OwnInjectionIsMarkedAndAnotherProgramsIsReal) {
    BindingSink sink({0x1E});
    const auto hooked = hook(sink);
    bind({0x1E});
    client_->clear();
    // The key is bound and grabbed, so this press could be withheld; the injected mark is what
    // makes the sink pass it.
    inject({key_by_scan(0x1E), key_by_scan(0x1E, kUp)});
    EXPECT_TRUE(client_->wait_for_line("key press 38 ")) << "injected input is never withheld";
    xdotool("key a");
    // The sink keeps a record before it decides on it, so with one code consumed there are at
    // least three records: our press, our release and the press from xdotool, in that order.
    ASSERT_TRUE(eventually([&] { return sink.consumed().size() == 1; }));
    const auto keys = sink.keys();
    ASSERT_GE(keys.size(), 3u);
    EXPECT_TRUE(keys[0].injected);
    EXPECT_TRUE(keys[1].injected);
    EXPECT_FALSE(keys[2].injected);
}

TEST_F(X11Desktop, RecordingTakesAllInputAndKeepsThePointerStill) {
    BindingSink sink;
    // The sink has no codes and answers pass to everything. That the client still gets nothing
    // while recording is due to the scope, not to the verdict.
    const auto hooked = hook(sink, HookScope::all_input);
    const std::string before = pointer_location();
    client_->clear();
    xdotool("keydown Shift_R key a keyup Shift_R click 1 click 4 mousemove_relative 40 40");
    ASSERT_TRUE(eventually([&] { return sink.mice().size() >= 3; }));
    EXPECT_TRUE(sink.heard_key(KeyAction::press, 0xA1));
    EXPECT_TRUE(sink.heard_key(KeyAction::press, 0x41));
    EXPECT_TRUE(sink.heard_key(KeyAction::release, 0xA1));
    const auto mice = sink.mice();
    // Button 1 gives a press and a release, the wheel step a single record, and the movement none:
    // three in all.
    ASSERT_EQ(mice.size(), 3u);
    EXPECT_EQ(form_mouse_code(mice[0]), kLeftButton);
    EXPECT_EQ(form_mouse_code(mice[1]), kLeftButton | kKeyUpBit);
    EXPECT_EQ(form_mouse_code(mice[2]), kWheelForward);
    // The command asked for a move by 40, 40, so an equal position means that the recording kept
    // the pointer where it was.
    EXPECT_EQ(pointer_location(), before);
    // Removed by hand, as the rest of the test looks at what happens without the hooks. The guard
    // calls the removal again at the end and ignores the answer.
    ASSERT_TRUE(desktop_.hooks.remove_keyboard_hook());
    ASSERT_TRUE(desktop_.hooks.remove_mouse_hook());
    // The right click reaching the client shows that the pointer has been given back; the b below
    // shows the same for the keyboard.
    settle();
    EXPECT_FALSE(client_->has_line("key press 38 "));
    xdotool("key b");
    EXPECT_TRUE(client_->wait_for_line("key press 56 "));
    const auto lines = client_->lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("key press 38", 0) == 0; }),
        0);
}

TEST_F(X11Desktop, RecordingTakesThePointerOnceAnotherProgramLetsGo) {
    // As the program's own window holds the pointer while the button that starts a recording is down.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    // An active grab by another connection: until it ends, the server refuses the pointer to the
    // backend.
    ASSERT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0,
                           CurrentTime),
              GrabSuccess);
    XSync(other, False);
    BindingSink sink;
    ::testing::internal::CaptureStderr();
    // The install still counts as a success, since hook() expects a nonzero answer, and the
    // message has been written by the time it returns.
    const auto hooked = hook(sink, HookScope::all_input);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillet: another program holds the pointer; recording waits for it\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XUngrabPointer(other, CurrentTime);
    XSync(other, False);
    // Nothing tells the test when the backend has got the pointer, so it waits a fixed time. Input
    // sent earlier could go past the recording.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string before = pointer_location();
    // The move comes before the click, so once the click's two records are in, the position can be
    // compared: a pointer that had not been held would already be 40 further on.
    xdotool("mousemove_relative 40 40 click 1");
    ASSERT_TRUE(eventually([&] { return sink.mice().size() >= 2; }));
    EXPECT_EQ(form_mouse_code(sink.mice()[0]), kLeftButton);
    EXPECT_EQ(pointer_location(), before) << "the recording grab holds the pointer";
    XCloseDisplay(other);
}

TEST_F(X11Desktop, ASinkMayRemoveItsHooksFromInsideACall) {
    // Sinks are called on the input thread, and a removal normally waits for that thread to take
    // it. Called from inside the sink it would wait for itself, so the backend has to handle this
    // case without waiting.
    struct StopOnF12 : InputSink {
        InputHooks* hooks = nullptr;
        Verdict on_keyboard(const KeyEvent& record) override {
            // 0x58 is the scan code of F12. The action is checked too, so the release does not ask
            // for a second removal.
            if (record.scan == 0x58 && record.action == KeyAction::press) {
                hooks->remove_keyboard_hook();
                hooks->remove_mouse_hook();
            }
            return Verdict::consume;
        }
        Verdict on_mouse(const MouseEvent&) override { return Verdict::consume; }
    } sink;
    sink.hooks = &desktop_.hooks;
    ASSERT_NE(desktop_.hooks.install_keyboard_hook(sink, HookScope::all_input), 0);
    ASSERT_NE(desktop_.hooks.install_mouse_hook(sink, HookScope::all_input), 0);
    const Hooked hooked{desktop_.hooks};
    client_->clear();
    // The sink consumes whatever it hears and both hooks take all input, so b can reach the client
    // only if F12 has really removed them.
    xdotool("key F12 b");
    EXPECT_TRUE(client_->wait_for_line("key press 56 "));
    // False, because the sink has already taken the hook away and there is nothing left to remove.
    EXPECT_FALSE(desktop_.hooks.remove_keyboard_hook());
}

// Input from a device of its own, as from a real mouse and keyboard; the core pointer (where input we hand on
// lands) and the device's own pointer both rest on the client.
class X11BackendWithAPhysicalDevice : public X11Desktop {
protected:
    // The base goes first, since the device is pointed at the client's window and that must exist.
    void SetUp() override {
        X11Desktop::SetUp();
        ASSERT_TRUE(device_.ready());
        device_.point_at(client_->window(), 100, 100);
    }
    // Like settle(), but the client's lines stay for the test to read. It also waits for the sink to hear the click,
    // and so everything sent before it: the input thread reads events in the server's order, but may lag behind
    // the client.
    void settle_keeping_lines(const BindingSink& sink) {
        const auto right_releases = [&] {
            const auto mice = sink.mice();
            return std::count_if(mice.begin(), mice.end(),
                                 [](const MouseEvent& r) { return released(r, MouseButton::right); });
        };
        // Counted before the click because the sink's records are not cleared between clicks. A
        // release from an earlier one would otherwise end the second wait at once.
        const auto heard_before = right_releases();
        xdotool("click 3");
        ASSERT_TRUE(eventually([&] { return lines_starting("button release 3") > 0; }));
        ASSERT_TRUE(eventually([&] { return right_releases() > heard_before; }));
    }
    std::size_t lines_starting(const std::string& start) const {
        const auto lines = client_->lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
    }

    PhysicalInput device_;
};

TEST_F(X11BackendWithAPhysicalDevice, NoApplicationSeesAConsumedPressNorItsReleaseAndOurInputStillArrives) {
    BindingSink sink({kXButton1});
    const auto hooked = hook(sink);
    bind({kXButton1});
    client_->clear();
    // Press and release are sent separately, so the button stays down while the macro's click goes
    // out, as with a finger on a real mouse.
    device_.button(8, true);
    ASSERT_TRUE(eventually([&] { return sink.consumed().size() == 1; }));
    // The macro's click while the button is still down.
    inject({button_input(MouseButton::left), button_input(MouseButton::left, kUp)});
    EXPECT_TRUE(client_->wait_for_line("button release 1"));
    device_.button(8, false);
    settle_keeping_lines(sink);
    EXPECT_TRUE(eventually([&] {
        // The release must come from the device itself: it is looked for by button x1 and by not
        // being injected.
        const auto mice = sink.mice();
        return std::any_of(mice.begin(), mice.end(),
                           [](const MouseEvent& r) { return released(r, MouseButton::x1) && !r.injected; });
    })) << "the sink hears the release";
    // A release without its press would confuse an application as much as the press, so neither
    // may show up.
    EXPECT_EQ(lines_starting("button press 8"), 0u);
    EXPECT_EQ(lines_starting("button release 8"), 0u);
}

TEST_F(X11BackendWithAPhysicalDevice, WhileItsConsumedButtonIsDownTheDeviceMovesThePointerAndClicks) {
    BindingSink sink({kXButton1});
    const auto hooked = hook(sink);
    bind({kXButton1});
    client_->clear();
    const auto [x, y] = device_.pointer_position();
    device_.button(8, true);
    ASSERT_TRUE(eventually([&] { return sink.consumed().size() == 1; }));
    // The device is held by the backend's grab at this point, and its movement must still get
    // through to the pointer.
    device_.move_by(30, 20);
    EXPECT_TRUE(eventually([&] { return device_.pointer_position() == std::make_pair(x + 30, y + 20); }))
        << "the pointer follows the held device";
    // This click falls under the same grab, so it does not reach the window by itself: the backend
    // has to hand it on.
    device_.click(1);
    EXPECT_TRUE(client_->wait_for_line("button release 1")) << "a click while the bound button is down";
    device_.button(8, false);
    device_.click(1);
    settle_keeping_lines(sink);
    // One click during the hold and one after it. A count of 1 would mean that one was lost, 3
    // that one came twice.
    EXPECT_EQ(lines_starting("button release 1"), 2u) << "and one after it";
    EXPECT_EQ(lines_starting("button press 1"), 2u);
    EXPECT_EQ(lines_starting("button press 8") + lines_starting("button release 8"), 0u);
    const auto mice = sink.mice();
    // The click handed on is sent by the backend itself and could come back as new input. If it
    // were heard as real there would be three such releases here and not two.
    EXPECT_EQ(std::count_if(mice.begin(), mice.end(),
                            [](const MouseEvent& r) { return released(r, MouseButton::left) && !r.injected; }),
              2)
        << "the sink hears both clicks as real, and the one handed on not again";
}

TEST_F(X11BackendWithAPhysicalDevice, KeysTypedWhileABoundKeyIsDownReachTheWindowAndNoneStaysDown) {
    constexpr unsigned kA = 38, kB = 56, kC = 54;
    BindingSink sink({0x1E});
    const auto hooked = hook(sink);
    bind({0x1E});
    client_->clear();
    // B goes down before the bound key, so the window gets this press straight from the device.
    // Its release comes while A is held and must be handed on, or B would stay down for the
    // window.
    device_.key(kB, true);
    ASSERT_TRUE(client_->wait_for_line("key press 56 "));
    device_.key(kA, true);
    ASSERT_TRUE(eventually([&] { return sink.consumed().size() == 1; }));
    device_.key(kB, false);
    // C goes down and up while A is held, so both of its events depend on being handed on.
    device_.key(kC, true);
    device_.key(kC, false);
    device_.key(kA, false);
    EXPECT_TRUE(client_->wait_for_line("key release 54 "));
    EXPECT_TRUE(client_->wait_for_line("key release 56 ")) << "B went down before the hold and up in it";
    settle_keeping_lines(sink);
    EXPECT_EQ(lines_starting("key press 38 ") + lines_starting("key release 38 "), 0u);
    // Once, not twice: the key must not reach the window both by itself and as handed on.
    EXPECT_EQ(lines_starting("key press 54 "), 1u);
    EXPECT_TRUE(sink.heard_key(KeyAction::release, 0x41)) << "the sink hears the bound key's release";
}

// The soak found it: a key handed on while the bound key was down, and let go of only after it, stayed down on the
// server for every application, as our XTest device never let go of it.
TEST_F(X11BackendWithAPhysicalDevice, AKeyPressedWhileABoundKeyIsDownAndLetGoAfterItDoesNotStayDown) {
    constexpr unsigned kA = 38, kC = 54;
    BindingSink sink({0x1E});
    const auto hooked = hook(sink);
    bind({0x1E});
    client_->clear();
    device_.key(kA, true);
    ASSERT_TRUE(eventually([&] { return sink.consumed().size() == 1; }));
    // Pressed during the hold, so the window gets C from our XTest device and not from the
    // keyboard. The wait below makes sure that this has happened before A is let go.
    device_.key(kC, true);
    ASSERT_TRUE(client_->wait_for_line("key press 54 "));
    // A goes up first and ends the hold. C's release then comes from the real keyboard, while the
    // press to be undone was made on the XTest device.
    device_.key(kA, false);
    device_.key(kC, false);
    settle_keeping_lines(sink);
    // The core keyboard, which our XTest device belongs to, as any application's connection sees it.
    Display* looker = XOpenDisplay(nullptr);
    ASSERT_NE(looker, nullptr);
    const auto down = [&](unsigned keycode) {
        // The server fills 32 bytes with one bit for each of 256 keycodes. Keycode 54 is bit 6 of
        // byte 6 and keycode 38 is bit 6 of byte 4.
        char keys[32];
        XQueryKeymap(looker, keys);
        return ((keys[keycode / 8] >> (keycode % 8)) & 1) != 0;
    };
    EXPECT_TRUE(eventually([&] { return !down(kC); })) << "C stays down on the server";
    EXPECT_FALSE(down(kA));
    XCloseDisplay(looker);
    EXPECT_EQ(lines_starting("key press 38 ") + lines_starting("key release 38 "), 0u);
}

TEST_F(X11BackendWithAPhysicalDevice, ABoundButtonPressedWhileAnotherOfTheDeviceIsDownPassesAndIsNotActedOn) {
    BindingSink sink({kXButton1});
    const auto hooked = hook(sink);
    bind({kXButton1});
    client_->clear();
    device_.button(1, true);
    // The press has reached the window, which holds the device's pointer from now until button 1
    // is up, so the click of button 8 goes to that window as well.
    ASSERT_TRUE(client_->wait_for_line("button press 1"));
    device_.click(8);
    device_.button(1, false);
    ASSERT_TRUE(client_->wait_for_line("button release 1"));
    EXPECT_TRUE(client_->wait_for_line("button release 8"));
    // A press that the application has seen must not set off its binding too, or the user would
    // get both.
    EXPECT_TRUE(sink.consumed().empty());
    device_.click(8);
    EXPECT_TRUE(eventually([&] { return sink.consumed().size() == 1; })) << "alone it is withheld again";
}

TEST_F(X11Desktop, ARemovalTheInputThreadCannotTakeInTimeIsReportedAndStillCertain) {
    StallingSink sink;
    ASSERT_NE(desktop_.hooks.install_mouse_hook(sink, HookScope::bound_codes), 0);
    bind({kMiddleButton});
    // The sink gets stuck in the call for the press, and the release waits behind it on the input
    // thread.
    xdotool("mousedown 2 mouseup 2");
    ASSERT_TRUE(sink.wait_until_stalled());
    // Let go only after the removal has waited its full time for the input thread.
    std::thread later([&] {
        // Longer than the removal waits, so that it gives up while the sink is still stuck.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        sink.let_go();
    });
    // The sink is a local of this test, so no call may come after this line even when the answer
    // is false.
    const bool removed = desktop_.hooks.remove_mouse_hook();
    // From here on the sink counts calls. This has to come before the thread is let go, or a late
    // call for the release could go uncounted.
    sink.removed();
    // The input thread is free again after the join; the right click that settle() sends then
    // gives a queued release the time to show up.
    later.join();
    settle();
    EXPECT_FALSE(removed) << "the input thread had not taken the removal";
    EXPECT_EQ(sink.calls_after_removal(), 0) << "the release queued behind the stuck press";
}

TEST_F(X11Desktop, NewBoundCodesAreHandedOverWithoutWaitingForABusyInputThread) {
    StallingSink sink;
    ASSERT_NE(desktop_.hooks.install_mouse_hook(sink, HookScope::bound_codes), 0);
    bind({kMiddleButton});
    xdotool("mousedown 2 mouseup 2");
    ASSERT_TRUE(sink.wait_until_stalled());
    const auto before = std::chrono::steady_clock::now();
    // Called while the input thread is stuck in the sink. The codes must be left for it to pick
    // up, so that the caller, in real use the one changing a profile, is not held up too.
    desktop_.hooks.set_bound_codes({kMiddleButton, kXButton1});
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "waited for the input thread";
    // The thread has to go on before settle_hooks() is called, since that waits for it to take the
    // codes.
    sink.let_go();
    ASSERT_TRUE(backend_.settle_hooks());
    client_->clear();
    // Button 8 is in the second list but not in the first, so withholding it proves that the new
    // codes were taken.
    xdotool("click 8 click 3");
    ASSERT_TRUE(client_->wait_for_line("button release 3"));
    EXPECT_FALSE(client_->has_line("button press 8")) << "the thread grabs what it was handed once it goes on";
    // There is no Hooked guard here, so the hook is removed by hand before the sink goes out of
    // scope.
    desktop_.hooks.remove_mouse_hook();
}

TEST_F(X11Desktop, ClipboardServesTheTextToOtherPrograms) {
    const std::u16string text = u"grüße € Привет";
    // The literal is split before the e because a hex escape takes in every hex digit that
    // follows, and e is one. The Latin-1 text below is split for the same reason.
    const std::string utf8 = "gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    ASSERT_TRUE(desktop_.clipboard.set_text(text));
    EXPECT_EQ(command_output("xclip -o -selection clipboard"), utf8);
    const std::string targets = command_output("xclip -o -selection clipboard -t TARGETS");
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos);
    EXPECT_NE(targets.find("STRING"), std::string::npos);
    // Older clients get Latin-1, with what it cannot hold replaced.
    EXPECT_EQ(command_output("xclip -o -selection clipboard -t STRING"), "gr\xFC\xDF"
                                                                         "e ? ??????");
    client_->clear();
    // Ctrl+V in our own input: 0x11 is Ctrl and 0x56 is V, let go in reverse order. The client
    // then asks for the clipboard itself, and its V arrives with state 0x4, the Ctrl bit.
    inject({key_by_vk(0x11), key_by_vk(0x56), key_by_vk(0x56, kUp), key_by_vk(0x11, kUp)});
    EXPECT_TRUE(client_->wait_for_line("paste " + utf8));
    EXPECT_TRUE(client_->has_line("key press 55 v state 0x4"));
    // Another owner takes over; our text is no longer served.
    ASSERT_EQ(run_command("printf other | xclip -i -selection clipboard"), 0);
    EXPECT_EQ(command_output("xclip -o -selection clipboard"), "other");
    // Having lost the clipboard once, the backend must be able to take it back from its new owner.
    ASSERT_TRUE(desktop_.clipboard.set_text(u"again"));
    EXPECT_EQ(command_output("xclip -o -selection clipboard"), "again");
}

TEST(X11BackendForeground, NamesTheExecutableOfTheActiveWindow) {
    char pattern[] = "/tmp/quillet_fg_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string alpha = folder + "/alpha_app";
    const std::string beta = folder + "/beta_app";
    // Two copies of one program under different names: the windows behave alike, and just the path
    // of the executable tells them apart.
    ASSERT_EQ(run_command("cp '" + std::string(QUILLET_INPUT_LOGGER) + "' '" + alpha + "' && cp '" +
                          std::string(QUILLET_INPUT_LOGGER) + "' '" + beta + "'"),
              0);
    x11::X11Backend backend;
    const Desktop desktop = backend.desktop();
    {
        // Both clients live in this block, so they are gone before the folder with their
        // executables is deleted.
        LoggerClient first(alpha, "alpha");
        LoggerClient second(beta, "beta");
        ASSERT_TRUE(first.ready() && second.ready());
        // Asks for the window and its path afresh on each call, so it can be polled while the
        // focus is still changing.
        const auto executable = [&] {
            return desktop.foreground.application_of(desktop.foreground.foreground_window()).executable_path;
        };
        first.activate();
        char resolved[PATH_MAX];
        // The path is resolved first, as the folder may be reached through a symbolic link and the
        // two would then differ as text.
        ASSERT_NE(realpath(alpha.c_str(), resolved), nullptr);
        EXPECT_TRUE(eventually([&] { return executable() == utf16_from_utf8(resolved); }));
        second.activate();
        // Waits for the window's id first; after that the path can be read once without polling.
        EXPECT_TRUE(eventually(
            [&] { return desktop.foreground.foreground_window() == static_cast<WindowId>(second.window()); }));
        EXPECT_NE(executable().find(u"/beta_app"), std::u16string::npos);
    }
    ASSERT_EQ(run_command("rm -rf '" + folder + "'"), 0);
}

int foreign_errors = 0;
// Xlib has one error handler for the whole process, not one for each connection, so a backend with
// its own must pass on errors from connections that are not its own. The return value is ignored
// by Xlib.
int count_foreign_error(Display*, XErrorEvent*) {
    ++foreign_errors;
    return 0;
}

TEST(X11BackendErrors, OtherConnectionsKeepTheirErrorHandler) {
    // Set before the backend exists, so that this is the handler it finds and has to put back.
    const XErrorHandler before = XSetErrorHandler(count_foreign_error);
    Display* foreign = XOpenDisplay(nullptr);
    ASSERT_NE(foreign, nullptr);
    {
        const x11::X11Backend backend;
        // A window that does not exist: an error on a connection that is not the backend's.
        XMapWindow(foreign, 0x1);
        // Errors arrive later than the request that caused them. XSync waits for the server's
        // answers, so the handler has run before the count is read.
        XSync(foreign, False);
        EXPECT_EQ(foreign_errors, 1);
    }
    // The backend is gone (as when the recorder library is unloaded): its handler must be too.
    EXPECT_EQ(XSetErrorHandler(before), count_foreign_error);
    XCloseDisplay(foreign);
}

// Run by the script without a window manager.
TEST(X11BackendWithoutWindowManager, NoWindowIsNamed) {
    x11::X11Backend backend;
    const Desktop desktop = backend.desktop();
    // A window is open, so the empty answers below do not come from an empty screen.
    LoggerClient client(QUILLET_INPUT_LOGGER, "input_logger");
    ASSERT_TRUE(client.ready());
    EXPECT_EQ(desktop.foreground.foreground_window(), kNoWindow);
    EXPECT_TRUE(desktop.foreground.application_of(desktop.foreground.foreground_window()).executable_path.empty());
}

// All descriptors but one taken: the connection gets that one, its wake-up counter none.
class DescriptorsRunningOut {
public:
    DescriptorsRunningOut() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        // A low limit keeps the loop below short, and min leaves an even lower one as it is. The
        // hard limit is not touched, so the old value can be set again later.
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &low);
        for (int fd = open("/dev/null", O_RDONLY); fd >= 0; fd = open("/dev/null", O_RDONLY)) {
            taken_.push_back(fd);
        }
        // One descriptor is given back. It is also taken off the list, because its number will
        // soon belong to the connection and the destructor must not close that.
        close(taken_.back());
        taken_.pop_back();
    }
    ~DescriptorsRunningOut() {
        for (const int fd : taken_) {
            close(fd);
        }
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

TEST(X11BackendWithoutAWakeUpCounter, WatchesNothingAndEndsAtOnce) {
    InjectedLog injected;
    // Optional, so that it can be built inside the block with few descriptors, outlive that block,
    // and be destroyed from another thread below.
    std::optional<InputThread> hooks;
    {
        const DescriptorsRunningOut running_out;
        hooks.emplace(nullptr, injected);
    }
    BindingSink sink;
    const auto before = std::chrono::steady_clock::now();
    // The install must be refused. Without its counter the thread could not be woken to take the
    // hook, and waiting for it would not end.
    EXPECT_FALSE(hooks->install(InputThread::Kind::mouse, sink, HookScope::bound_codes));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "waited for a thread never woken";
    // The destructor runs on a thread of its own, so that the test can put a time limit on it.
    auto ended = std::async(std::launch::async, [&] { hooks.reset(); });
    if (ended.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the input thread is never told to end";
        // Returning would not help: the future from std::async waits for its task when destroyed,
        // and would hang with it. Ending the process at once gets past that.
        std::_Exit(1);
    }
}

TEST(X11BackendWithoutDisplay, InstallsNothingAndNeverFails) {
    // A display number without a server, so the connection fails, yet the object is built and its
    // parts can be called.
    x11::X11Backend backend(":4711");
    const Desktop desktop = backend.desktop();
    BindingSink sink({kLeftButton});
    EXPECT_EQ(desktop.hooks.install_keyboard_hook(sink, HookScope::bound_codes), 0);
    EXPECT_EQ(desktop.hooks.install_mouse_hook(sink, HookScope::all_input), 0);
    desktop.hooks.set_bound_codes({kLeftButton});
    // Has nowhere to go and must return quietly; the key is then not held.
    desktop.output.inject(key_by_vk(0x41));
    EXPECT_FALSE(desktop.keyboard.key_held(0x41));
    EXPECT_EQ(desktop.foreground.foreground_window(), kNoWindow);
    EXPECT_TRUE(desktop.foreground.application_of(42).executable_path.empty());
    EXPECT_FALSE(desktop.clipboard.set_text(u"text"));
    // Neither install succeeded, so there is nothing to remove and both answers are false.
    EXPECT_FALSE(desktop.hooks.remove_keyboard_hook());
    EXPECT_FALSE(desktop.hooks.remove_mouse_hook());
    // This one still has an answer: the scan code of A, 0x1E, can be given without asking a
    // server.
    EXPECT_EQ(desktop.keyboard.scan_code_of(0x41), 0x1Eu);
}

} // namespace
} // namespace quillet::platform::x11
