#pragma once
// The desktop's input as hook events. A thread with its own X connection hears every key and button through
// XInput2 raw events and asks the server to hold back only what may be consumed: synchronous passive grabs on the
// root window for the bound buttons and keys, or, while recording, an active grab of keyboard and pointer. A held
// event is answered as soon as the sink has decided, so the desktop never waits on anything slower. A consumed
// press of a physical device keeps that device ours until its release, so no application sees the release either;
// XTest input (ours, and other programs') is held on the master device and let go of at once. Our own input goes
// out on the same connection, behind any answer already given, so it never needs to wait for the server to confirm
// one.

#include "platform/input_hooks.h"
#include "platform/linux/input/burst_losses.h"
#include "platform/linux/input/hook_handshake.h"
#include "platform/linux/input/key_events.h"
#include "platform/x11/device_holds.h"
#include "platform/x11/held_answers.h"
#include "platform/x11/injected_attribution.h"
#include "platform/x11/injected_log.h"
#include "platform/x11/input_translation.h"
#include "platform/x11/passive_grabs.h"
#include "platform/x11/recording_grab.h"
#include "platform/x11/x_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace quillet::platform::x11 {

class InputThread final : public InputHooks {
public:
    using Kind = linux_desktop::HookKind;

    // Connects to `display_name` (the default display when null); without a display or XInput 2.2 nothing can be
    // installed and all input passes. When the display is lost later, the thread ends, nothing more is installed
    // and all input passes.
    InputThread(const char* display_name, InjectedLog& injected);
    InputThread(const InputThread&) = delete;
    InputThread& operator=(const InputThread&) = delete;

    bool available() const;

    // Each returns once the thread works with the new state, or after a bound on the wait; safe to call from inside
    // a sink. An install the thread did not take in time is undone and reported as failed. A removal is certain
    // either way: the sink is never called once it returns; it reports false when there was no such hook or when
    // the thread had not taken it in time (the server may then still hold the bound input back for a moment).
    bool install(Kind kind, InputSink& sink, HookScope scope);
    bool remove(Kind kind);
    // Hands the codes to the thread and returns at once; the thread grabs what they need soon after, and every
    // install or removal that follows waits for them too.
    void set_bound_codes(const std::vector<uint32_t>& codes) override;
    // Returns once the thread works with everything asked of it so far; false when it did not within the bound.
    bool settle();

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override;
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override;
    bool remove_keyboard_hook() override { return remove(Kind::keyboard); }
    bool remove_mouse_hook() override { return remove(Kind::mouse); }

    // Sends our own input through XTest, from any thread, on the thread's connection: behind every answer the
    // thread has given (a grab the answer let go of would otherwise take what we send), without waiting for the
    // server. Nothing is sent without the thread or XTest.
    void inject(const std::vector<FakeEvent>& events);

private:
    using Answer = linux_desktop::HookHandshake::Answer;

    void follow_devices();
    void run();
    // Asks the thread to apply what is wanted now and waits until it has.
    Answer request_and_wait();
    Answer wait_for(uint64_t ticket);
    void apply_wanted();
    void select_raw_events(bool on);
    void handle_generic(XGenericEventCookie& cookie);
    void handle_raw(const XIRawEvent& event);
    void handle_held(const XIDeviceEvent& event);
    void answer_physical_press(const XIDeviceEvent& event);
    void handle_held_device(const XIDeviceEvent& event);
    Verdict ask_keyboard_sink(const KeyEvent& event);
    Verdict ask_mouse_sink(const MouseEvent& event);
    linux_desktop::HeldModifiers note_key_state(unsigned keycode, bool press);
    void deliver_key(int source, unsigned keycode, bool press, bool repeat, uint32_t time, bool call_sink);
    void deliver_button(bool injected, unsigned button, bool press, uint32_t time, bool call_sink);
    void handle_recorded_button(const XButtonEvent& event);
    bool claim_injected(int source, FakeEvent::Kind kind, unsigned detail, bool press);
    // Answers a grabbed press of an XTest device as it is heard raw, when its held event is sure to follow unless the
    // server drops it; false when the held event is to be answered.
    bool answer_when_heard(const XIRawEvent& event, bool key);
    // Counts the presses the server dropped, and tells them once a burst is over; how long until that may be due.
    int report_dropped();

    InjectedLog& injected_;
    XConnection connection_;
    Display* display_ = nullptr;
    Window root_ = None;
    int xi_opcode_ = 0;
    int pointer_id_ = 0;
    int keyboard_id_ = 0;

    // Ended for good when the display is lost: the thread then calls no sink any more.
    linux_desktop::HookHandshake handshake_;
    bool has_xtest_ = false;

    // The connection is the thread's, but inject writes on it too: each holds this lock while using it. The thread
    // holds it whenever it is not waiting, so from inside a sink as well.
    std::recursive_mutex connection_mutex_;

    // The sinks in force. The thread calls them holding the lock, so one that is cleared under it is never called
    // again; the thread may take the lock again from inside a sink (a sink that removes its own hook).
    std::recursive_mutex sink_mutex_;
    InputSink* keyboard_sink_ = nullptr;
    InputSink* mouse_sink_ = nullptr;

    // Owned by the thread.
    bool raw_selected_ = false;
    std::unique_ptr<PassiveGrabs> passive_grabs_;
    std::unique_ptr<RecordingGrab> recording_grab_;
    std::unique_ptr<DeviceHolds> holds_;
    InjectedAttribution attribution_{injected_};
    HeldAnswers held_answers_;
    // The buttons the XTest devices hold, as heard raw.
    std::bitset<32> xtest_buttons_down_;
    linux_desktop::BurstLosses dropped_consumed_;
    linux_desktop::BurstLosses dropped_passed_;
    linux_desktop::ModifierKeys modifiers_;

    ConnectionThread thread_;
};

} // namespace quillet::platform::x11
