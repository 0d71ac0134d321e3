#include "platform/x11/input_thread.h"

#include "common/library_log.h"
#include "common/macro_codes.h"
#include "platform/linux/input/key_table.h"
#include "platform/steady_clock.h"
#include "platform/x11/fake_input.h"
#include "platform/x11/xi_event_mask.h"

#include <X11/extensions/XTest.h>

#include <chrono>

namespace quillet::platform::x11 {
namespace {

constexpr std::intptr_t kKeyboardHookHandle = 1;
constexpr std::intptr_t kMouseHookHandle = 2;
// While recording waits for another program to let go of the keyboard or pointer, it asks again this often.
constexpr int kGrabRetryMs = 20;

} // namespace

InputThread::InputThread(const char* display_name, InjectedLog& injected)
    : injected_(injected), connection_(display_name) {
    if (!connection_) {
        return;
    }
    Display* display = connection_.get();
    int event_base = 0;
    int error_base = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &xi_opcode_, &event_base, &error_base) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
        log_line(LogLevel::warning, "the X server has no XInput 2.2; input is not watched");
        connection_.close();
        return;
    }
    display_ = display;
    root_ = DefaultRootWindow(display_);
    int xtest_major = 0;
    int xtest_minor = 0;
    has_xtest_ = XTestQueryExtension(display_, &event_base, &error_base, &xtest_major, &xtest_minor);
    // Our own input is never held up by another client's server grab.
    if (has_xtest_) {
        XTestGrabControl(display_, True);
    }
    const std::optional<InputDevices> devices = query_input_devices(display_);
    if (!devices) {
        log_line(LogLevel::warning, "the X server names no core pointer; input is not watched");
        connection_.close();
        display_ = nullptr;
        return;
    }
    pointer_id_ = devices->pointer;
    keyboard_id_ = devices->keyboard;
    passive_grabs_ = std::make_unique<PassiveGrabs>(display_, root_, pointer_id_, keyboard_id_);
    recording_grab_ = std::make_unique<RecordingGrab>(display_, root_, keyboard_id_);
    holds_ = std::make_unique<DeviceHolds>(display_, injected_);
    // Asked for before the devices are read: a device that comes in between is then announced, not missed.
    XiEventMask hierarchy(XIAllDevices, {XI_HierarchyChanged});
    XISelectEvents(display_, root_, &hierarchy.mask, 1);
    follow_devices();
    if (!thread_.start(display_, [this] { run(); })) {
        log_line(LogLevel::warning, "the input thread cannot start; input is not watched");
    }
}

// Devices come and go (a mouse plugged in); each is grabbed on its own.
void InputThread::follow_devices() {
    const std::optional<InputDevices> devices = query_input_devices(display_);
    if (!devices) {
        return;
    }
    attribution_.set_xtest_devices(devices->own_xtest);
    passive_grabs_->set_devices(devices->pointers, devices->keyboards);
    holds_->set_devices(*devices);
}

bool InputThread::available() const { return thread_.started() && !handshake_.ended(); }

std::intptr_t InputThread::install_keyboard_hook(InputSink& sink, HookScope scope) {
    return install(Kind::keyboard, sink, scope) ? kKeyboardHookHandle : 0;
}

std::intptr_t InputThread::install_mouse_hook(InputSink& sink, HookScope scope) {
    return install(Kind::mouse, sink, scope) ? kMouseHookHandle : 0;
}

bool InputThread::install(Kind kind, InputSink& sink, HookScope scope) {
    if (!available()) {
        return false;
    }
    handshake_.install(kind, sink, scope);
    if (request_and_wait() == Answer::applied) {
        return true;
    }
    remove(kind);
    return false;
}

bool InputThread::remove(Kind kind) {
    if (!thread_.started()) {
        return false;
    }
    const bool was_installed = handshake_.remove(kind);
    if (request_and_wait() != Answer::timed_out) {
        return was_installed;
    }
    // The thread is stuck somewhere; it takes the removal when it goes on, but the sink must not be called before.
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    (kind == Kind::keyboard ? keyboard_sink_ : mouse_sink_) = nullptr;
    return false;
}

void InputThread::set_bound_codes(const std::vector<uint32_t>& codes) {
    if (!available()) {
        return;
    }
    handshake_.set_codes(codes);
    // The thread applies the newest codes; whoever needs them in force waits through settle or an install.
    handshake_.request();
    thread_.wake();
}

bool InputThread::settle() {
    if (!available()) {
        return false;
    }
    return wait_for(handshake_.last_request()) == Answer::applied;
}

InputThread::Answer InputThread::request_and_wait() {
    const uint64_t ticket = handshake_.request();
    thread_.wake();
    return wait_for(ticket);
}

InputThread::Answer InputThread::wait_for(uint64_t ticket) {
    if (thread_.on_thread()) {
        apply_wanted();
        return connection_.lost() ? Answer::ended : Answer::applied;
    }
    return handshake_.wait_for(ticket);
}

void InputThread::inject(const std::vector<FakeEvent>& events) {
    if (!has_xtest_ || !available()) {
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> connection(connection_mutex_);
        send_fake_events(display_, injected_, events);
        XFlush(display_);
    }
    // The flush may have read the thread's next events into Xlib's queue, where its wait on the socket does not see
    // them.
    if (!thread_.on_thread()) {
        thread_.wake();
    }
}

void InputThread::run() {
    std::unique_lock<std::recursive_mutex> connection(connection_mutex_);
    while (!thread_.quitting() && !connection_.lost()) {
        if (handshake_.due()) {
            apply_wanted();
        }
        if (recording_grab_->waiting()) {
            recording_grab_->retry();
        }
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == GenericEvent && event.xcookie.extension == xi_opcode_ &&
                XGetEventData(display_, &event.xcookie)) {
                handle_generic(event.xcookie);
                XFreeEventData(display_, &event.xcookie);
            } else if ((event.type == ButtonPress || event.type == ButtonRelease) && recording_grab_->active()) {
                handle_recorded_button(event.xbutton);
            }
        }
        if (connection_.lost()) {
            break;
        }
        // The loop above ends only with Xlib's queue empty, so whatever comes next shows on the socket (or, when
        // inject read it, comes with a wake-up).
        int timeout_ms = report_dropped();
        if (recording_grab_->waiting() && (timeout_ms < 0 || timeout_ms > kGrabRetryMs)) {
            timeout_ms = kGrabRetryMs;
        }
        connection.unlock();
        thread_.wait(timeout_ms);
        connection.lock();
    }
    if (connection_.lost()) {
        // The server's grabs ended with it, and with this thread no sink is called any more.
        log_line(LogLevel::warning, "the X display is gone; input is no longer watched");
        handshake_.end();
    }
}

void InputThread::apply_wanted() {
    const auto [wanted, ticket] = handshake_.take();
    {
        std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
        keyboard_sink_ = wanted.keyboard;
        mouse_sink_ = wanted.mouse;
    }
    const bool recording = (wanted.keyboard && wanted.keyboard_scope == HookScope::all_input) ||
                           (wanted.mouse && wanted.mouse_scope == HookScope::all_input);
    select_raw_events(wanted.keyboard || wanted.mouse);
    if (recording) {
        passive_grabs_->update({}, wanted.codes);
        if (!recording_grab_->active()) {
            recording_grab_->start();
        }
    } else {
        if (recording_grab_->active()) {
            recording_grab_->end();
        }
        GrabTargets targets = grab_targets_of(wanted.codes);
        if (!wanted.mouse) {
            targets.buttons.clear();
        }
        if (!wanted.keyboard) {
            targets.keycodes.clear();
        }
        passive_grabs_->update(targets, wanted.codes);
    }
    XSync(display_, False);
    if (connection_.lost()) {
        return;
    }
    handshake_.applied(ticket);
}

void InputThread::select_raw_events(bool on) {
    if (on == raw_selected_) {
        return;
    }
    std::vector<int> wanted;
    if (on) {
        wanted = {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease};
    }
    XiEventMask events(XIAllMasterDevices, wanted);
    XISelectEvents(display_, root_, &events.mask, 1);
    raw_selected_ = on;
}

void InputThread::handle_generic(XGenericEventCookie& cookie) {
    switch (cookie.evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
    case XI_RawButtonPress:
    case XI_RawButtonRelease:
        handle_raw(*static_cast<const XIRawEvent*>(cookie.data));
        break;
    case XI_KeyPress:
    case XI_ButtonPress:
    case XI_KeyRelease:
    case XI_ButtonRelease:
    case XI_Motion:
        handle_held(*static_cast<const XIDeviceEvent*>(cookie.data));
        break;
    case XI_HierarchyChanged:
        follow_devices();
        break;
    default:
        break;
    }
}

bool InputThread::claim_injected(int source, FakeEvent::Kind kind, unsigned detail, bool press) {
    return attribution_.claim(source, kind, detail, press, steady_now_ms());
}

bool InputThread::answer_when_heard(const XIRawEvent& event, bool key) {
    const auto detail = static_cast<unsigned>(event.detail);
    // A key's repeats are answered held, as they always were.
    if ((key && (event.flags & XIKeyRepeat) != 0) || !passive_grabs_->holds_in_every_state(!key, detail)) {
        return false;
    }
    const auto time = static_cast<uint32_t>(event.time);
    const uint64_t now_ms = steady_now_ms();
    Verdict verdict = Verdict::pass;
    if (key) {
        KeyEvent key_event = key_event_of_keycode(detail, true, modifiers_.held(), time);
        key_event.injected = attribution_.claim(event.sourceid, FakeEvent::Kind::key, detail, true, now_ms);
        verdict = ask_keyboard_sink(key_event);
    } else if (std::optional<MouseEvent> mouse_event = mouse_event_of_button(detail, true, time)) {
        mouse_event->injected = attribution_.claim(event.sourceid, FakeEvent::Kind::button, detail, true, now_ms);
        verdict = ask_mouse_sink(*mouse_event);
    }
    held_answers_.keep(key ? HeldAnswers::Kind::key : HeldAnswers::Kind::button, detail, time, verdict, now_ms);
    return true;
}

int InputThread::report_dropped() {
    if (held_answers_.empty() && !dropped_consumed_.pending() && !dropped_passed_.pending()) {
        return -1;
    }
    const uint64_t now_ms = steady_now_ms();
    const HeldAnswers::Dropped dropped = held_answers_.take_dropped(now_ms);
    dropped_consumed_.note(dropped.consumed, now_ms);
    dropped_passed_.note(dropped.passed, now_ms);
    const uint64_t consumed = dropped_consumed_.take_when_over(now_ms);
    const uint64_t passed = dropped_passed_.take_when_over(now_ms);
    if (consumed + passed != 0) {
        log_line(LogLevel::warning,
                 "in a burst of input faster than any mouse, the X server dropped %llu presses of bound buttons and "
                 "keys it held for us: %llu bound ones, whose actions ran all the same, and %llu that were to pass "
                 "and never reached an application",
                 static_cast<unsigned long long>(consumed + passed), static_cast<unsigned long long>(consumed),
                 static_cast<unsigned long long>(passed));
    }
    int wait_ms = -1;
    for (const int due : {dropped_consumed_.wait_ms(now_ms), dropped_passed_.wait_ms(now_ms),
                          held_answers_.empty() ? -1 : static_cast<int>(HeldAnswers::kMatchMs)}) {
        if (due >= 0 && (wait_ms < 0 || due < wait_ms)) {
            wait_ms = due;
        }
    }
    return wait_ms;
}

void InputThread::handle_raw(const XIRawEvent& event) {
    const bool key = event.evtype == XI_RawKeyPress || event.evtype == XI_RawKeyRelease;
    const bool press = event.evtype == XI_RawKeyPress || event.evtype == XI_RawButtonPress;
    const auto detail = static_cast<unsigned>(event.detail);
    const auto time = static_cast<uint32_t>(event.time);
    const bool recording = recording_grab_->active();
    holds_->note(event.sourceid, key, detail, press);
    // A physical device's grabbed press is answered on that device, XTest input's on the master.
    const bool physical = holds_->is_physical(event.sourceid);
    if (key) {
        // A grabbed press is heard again as the held event, which carries the answer.
        const bool held_again = press && !recording && passive_grabs_->holds_keycode(detail);
        // Outside recording only what the sink can act on is worth a call: modifier presses keep its modifier
        // state, releases end what a consumed press began.
        const bool worth_a_call =
            !press || recording || modifier_bit_of(linux_desktop::key_of(key_code_of_keycode(detail)).vk) != 0;
        if (!held_again) {
            deliver_key(event.sourceid, detail, press, false, time, worth_a_call);
        } else {
            note_key_state(detail, press);
            if (!physical && !answer_when_heard(event, true)) {
                attribution_.note_grabbed_press(event.sourceid, FakeEvent::Kind::key, detail, time, steady_now_ms());
            }
        }
        return;
    }
    if (!physical && detail < xtest_buttons_down_.size()) {
        std::bitset<32> others = xtest_buttons_down_;
        others.reset(detail);
        xtest_buttons_down_.set(detail, press);
        if (press && !recording && passive_grabs_->holds_button(detail)) {
            // While another button is down, the window that has the pointer gets the press, not our grab.
            if (others.any() || !answer_when_heard(event, false)) {
                attribution_.note_grabbed_press(event.sourceid, FakeEvent::Kind::button, detail, time, steady_now_ms());
            }
            return;
        }
    } else if (press && !recording && passive_grabs_->holds_button(detail)) {
        return;
    }
    deliver_button(claim_injected(event.sourceid, FakeEvent::Kind::button, detail, press), detail, press, time,
                   !press || recording);
}

linux_desktop::HeldModifiers InputThread::note_key_state(unsigned keycode, bool press) {
    return modifiers_.note(key_code_of_keycode(keycode), press);
}

void InputThread::deliver_key(int source, unsigned keycode, bool press, bool repeat, uint32_t time, bool call_sink) {
    const linux_desktop::HeldModifiers held = repeat ? modifiers_.held() : note_key_state(keycode, press);
    const bool injected = !repeat && claim_injected(source, FakeEvent::Kind::key, keycode, press);
    if (!call_sink) {
        return;
    }
    KeyEvent event = key_event_of_keycode(keycode, press, held, time);
    event.injected = injected;
    ask_keyboard_sink(event);
}

Verdict InputThread::ask_keyboard_sink(const KeyEvent& event) {
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    return keyboard_sink_ ? keyboard_sink_->on_keyboard(event) : Verdict::pass;
}

Verdict InputThread::ask_mouse_sink(const MouseEvent& event) {
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    return mouse_sink_ ? mouse_sink_->on_mouse(event) : Verdict::pass;
}

void InputThread::deliver_button(bool injected, unsigned button, bool press, uint32_t time, bool call_sink) {
    if (!call_sink) {
        return;
    }
    std::optional<MouseEvent> event = mouse_event_of_button(button, press, time);
    if (!event) {
        return;
    }
    event->injected = injected;
    ask_mouse_sink(*event);
}

void InputThread::handle_recorded_button(const XButtonEvent& event) {
    // The core grab that keeps the pointer still names no source device; only our log tells our own clicks.
    const bool press = event.type == ButtonPress;
    const bool injected = injected_.claim({FakeEvent::Kind::button, event.button, press}, steady_now_ms());
    deliver_button(injected, event.button, press, static_cast<uint32_t>(event.time), true);
}

void InputThread::handle_held(const XIDeviceEvent& event) {
    if (holds_->holding(event.deviceid)) {
        handle_held_device(event);
        return;
    }
    if (event.evtype == XI_Motion) {
        return;
    }
    const bool press = event.evtype == XI_KeyPress || event.evtype == XI_ButtonPress;
    if (press && !recording_grab_->active() && holds_->is_physical(event.deviceid)) {
        answer_physical_press(event);
        return;
    }
    if (recording_grab_->active()) {
        // The server sends the grabbing client no raw events of the devices it grabs, so the recording grab's
        // own events are what the sink hears; it is asynchronous and needs no answer.
        if (event.evtype == XI_KeyPress || event.evtype == XI_KeyRelease) {
            deliver_key(event.sourceid, static_cast<unsigned>(event.detail), press, (event.flags & XIKeyRepeat) != 0,
                        static_cast<uint32_t>(event.time), true);
        }
        return;
    }
    if (!press) {
        // The release of a consumed press that came while the grab was still ours: the applications never see
        // it, the sink hears it here instead of raw. It needs no answer, the press had one; answering it anyway
        // could thaw a later press held by the same grab before that press was decided.
        if (event.evtype == XI_KeyRelease) {
            deliver_key(event.sourceid, static_cast<unsigned>(event.detail), false, false,
                        static_cast<uint32_t>(event.time), true);
        } else {
            const auto button = static_cast<unsigned>(event.detail);
            deliver_button(claim_injected(event.sourceid, FakeEvent::Kind::button, button, false), button, false,
                           static_cast<uint32_t>(event.time), true);
        }
        return;
    }
    const bool key = event.evtype == XI_KeyPress;
    const auto detail = static_cast<unsigned>(event.detail);
    const auto time = static_cast<uint32_t>(event.time);
    Verdict verdict = Verdict::pass;
    const bool repeat = key && (event.flags & XIKeyRepeat) != 0;
    const std::optional<Verdict> answered =
        repeat ? std::nullopt
               : held_answers_.take(key ? HeldAnswers::Kind::key : HeldAnswers::Kind::button, detail, time);
    if (answered) {
        verdict = *answered;
    } else if (key) {
        const bool injected = !repeat && attribution_.held_press_is_injected(event.sourceid, FakeEvent::Kind::key,
                                                                             detail, time, steady_now_ms());
        KeyEvent key_event = key_event_of_keycode(detail, true, modifiers_.held(), time);
        key_event.injected = injected;
        verdict = ask_keyboard_sink(key_event);
    } else {
        const bool injected =
            attribution_.held_press_is_injected(event.sourceid, FakeEvent::Kind::button, detail, time, steady_now_ms());
        std::optional<MouseEvent> mouse_event = mouse_event_of_button(detail, true, time);
        if (mouse_event) {
            mouse_event->injected = injected;
            verdict = ask_mouse_sink(*mouse_event);
        }
    }
    if (verdict == Verdict::consume) {
        // XTest input goes through the master device, whose grab would also take what we inject: giving it up
        // at once lets input injected for this press reach the applications (it leaves on this connection, so
        // behind the ungrab). The release then goes to them unpaired, which they ignore, and the sink still hears it
        // raw. Ending the grab also thaws the device, and what queued up behind the press goes where it would have
        // gone without the grab (thawing it first would hand that to this grab and so lose it).
        XIUngrabDevice(display_, event.deviceid, CurrentTime);
        XFlush(display_);
    } else {
        XIAllowEvents(display_, event.deviceid, XIReplayDevice, CurrentTime);
        XFlush(display_);
    }
}

void InputThread::answer_physical_press(const XIDeviceEvent& event) {
    const bool key = event.evtype == XI_KeyPress;
    const auto detail = static_cast<unsigned>(event.detail);
    const auto time = static_cast<uint32_t>(event.time);
    // While another button of the device is down its window has the pointer, and the press is the window's, as
    // it would be without our grab: holding the device now would keep that other button's release from it.
    if (!key && holds_->other_button_down(event.deviceid, detail)) {
        XIAllowEvents(display_, event.deviceid, XIReplayDevice, CurrentTime);
        XFlush(display_);
        return;
    }
    Verdict verdict = Verdict::pass;
    if (key) {
        verdict = ask_keyboard_sink(key_event_of_keycode(detail, true, modifiers_.held(), time));
    } else if (const auto mouse_event = mouse_event_of_button(detail, true, time)) {
        verdict = ask_mouse_sink(*mouse_event);
    }
    if (verdict == Verdict::pass) {
        XIAllowEvents(display_, event.deviceid, XIReplayDevice, CurrentTime);
    } else if (holds_->can_hold()) {
        // The device stays ours until the release, which no application sees then; our own injection goes
        // through our XTest devices, which this grab does not hold, so it needs no wait for the answer.
        XIAllowEvents(display_, event.deviceid, XIAsyncDevice, CurrentTime);
        holds_->hold(event);
    } else {
        XIUngrabDevice(display_, event.deviceid, CurrentTime);
    }
    XFlush(display_);
}

void InputThread::handle_held_device(const XIDeviceEvent& event) {
    // The server sends no raw events of a device it gives to us alone; the sink hears its grab events instead.
    const auto detail = static_cast<unsigned>(event.detail);
    const auto time = static_cast<uint32_t>(event.time);
    bool consumed = false;
    switch (event.evtype) {
    case XI_KeyPress:
    case XI_KeyRelease: {
        const bool press = event.evtype == XI_KeyPress;
        const bool repeat = (event.flags & XIKeyRepeat) != 0;
        const linux_desktop::HeldModifiers held = repeat ? modifiers_.held() : note_key_state(detail, press);
        consumed = ask_keyboard_sink(key_event_of_keycode(detail, press, held, time)) == Verdict::consume;
        break;
    }
    case XI_ButtonPress:
    case XI_ButtonRelease:
        if (const auto mouse_event = mouse_event_of_button(detail, event.evtype == XI_ButtonPress, time)) {
            consumed = ask_mouse_sink(*mouse_event) == Verdict::consume;
        }
        break;
    default:
        break;
    }
    holds_->hand_on(event, consumed);
}

} // namespace quillet::platform::x11
