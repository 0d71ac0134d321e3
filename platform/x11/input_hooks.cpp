#include "platform/x11/input_hooks.h"

#include "common/library_log.h"
#include "common/macro_codes.h"
#include "platform/steady_clock.h"
#include "platform/x11/fake_input.h"
#include "platform/x11/key_table.h"
#include "platform/x11/xi_event_mask.h"

#include <X11/extensions/XTest.h>

#include <chrono>

namespace quillet::platform::x11 {
namespace {

constexpr auto kApplyTimeout = std::chrono::seconds(2);
// While recording waits for another program to let go of the keyboard or pointer, it asks again this often.
constexpr int kGrabRetryMs = 20;

// The keycodes of the two Alt and the two Ctrl keys.
constexpr unsigned kLeftAltKeycode = 64;
constexpr unsigned kRightAltKeycode = 108;
constexpr unsigned kLeftCtrlKeycode = 37;
constexpr unsigned kRightCtrlKeycode = 105;

} // namespace

InputHooks::InputHooks(const char* display_name, InjectedLog& injected)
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
void InputHooks::follow_devices() {
    const std::optional<InputDevices> devices = query_input_devices(display_);
    if (!devices) {
        return;
    }
    attribution_.set_xtest_devices(devices->own_xtest);
    passive_grabs_->set_devices(devices->pointers, devices->keyboards);
    holds_->set_devices(*devices);
}

bool InputHooks::available() const {
    if (!thread_.started()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(wanted_mutex_);
    return !ended_;
}

bool InputHooks::install(Kind kind, InputSink& sink, HookScope scope) {
    if (!available()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        wanted_.install(kind, sink, scope);
    }
    if (request_and_wait() == Answer::applied) {
        return true;
    }
    remove(kind);
    return false;
}

bool InputHooks::remove(Kind kind) {
    if (!thread_.started()) {
        return false;
    }
    bool was_installed = false;
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        was_installed = wanted_.remove(kind);
    }
    if (request_and_wait() != Answer::timed_out) {
        return was_installed;
    }
    // The thread is stuck somewhere; it takes the removal when it goes on, but the sink must not be called before.
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    (kind == Kind::keyboard ? keyboard_sink_ : mouse_sink_) = nullptr;
    return false;
}

void InputHooks::set_bound_codes(const std::vector<uint32_t>& codes) {
    if (!available()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        wanted_.codes = codes;
    }
    // The thread applies the newest codes; whoever needs them in force waits through settle or an install.
    request();
}

bool InputHooks::settle() {
    if (!available()) {
        return false;
    }
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        ticket = requested_;
    }
    return wait_for(ticket) == Answer::applied;
}

void InputHooks::watch_active_window(WakeSignal* wake) { active_window_.watch(wake); }

uint64_t InputHooks::request() {
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        ticket = ++requested_;
    }
    thread_.wake();
    return ticket;
}

InputHooks::Answer InputHooks::request_and_wait() { return wait_for(request()); }

InputHooks::Answer InputHooks::wait_for(uint64_t ticket) {
    if (thread_.on_thread()) {
        apply_wanted();
        return connection_.lost() ? Answer::ended : Answer::applied;
    }
    std::unique_lock<std::mutex> lock(wanted_mutex_);
    applied_cv_.wait_for(lock, kApplyTimeout, [&] { return applied_ >= ticket || ended_; });
    if (applied_ >= ticket) {
        return Answer::applied;
    }
    return ended_ ? Answer::ended : Answer::timed_out;
}

void InputHooks::inject(const std::vector<FakeEvent>& events) {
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

void InputHooks::run() {
    std::unique_lock<std::recursive_mutex> connection(connection_mutex_);
    active_window_.start(display_, root_);
    while (!thread_.quitting() && !connection_.lost()) {
        bool due = false;
        {
            std::lock_guard<std::mutex> lock(wanted_mutex_);
            due = applied_ < requested_;
        }
        if (due) {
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
            } else {
                active_window_.handle(display_, event);
            }
        }
        if (connection_.lost()) {
            break;
        }
        // The loop above ends only with Xlib's queue empty, so whatever comes next shows on the socket (or, when
        // inject read it, comes with a wake-up).
        connection.unlock();
        thread_.wait(recording_grab_->waiting() ? kGrabRetryMs : -1);
        connection.lock();
    }
    if (connection_.lost()) {
        // The server's grabs ended with it, and with this thread no sink is called any more.
        log_line(LogLevel::warning, "the X display is gone; input is no longer watched");
        {
            std::lock_guard<std::mutex> lock(wanted_mutex_);
            ended_ = true;
        }
        applied_cv_.notify_all();
    }
}

void InputHooks::apply_wanted() {
    Wanted wanted;
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        wanted = wanted_;
        ticket = requested_;
    }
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
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        applied_ = std::max(applied_, ticket);
    }
    applied_cv_.notify_all();
}

void InputHooks::select_raw_events(bool on) {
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

void InputHooks::handle_generic(XGenericEventCookie& cookie) {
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

bool InputHooks::claim_injected(int source, FakeEvent::Kind kind, unsigned detail, bool press) {
    return attribution_.claim(source, kind, detail, press, steady_now_ms());
}

HeldModifiers InputHooks::held_modifiers() const {
    return {keys_down_[kLeftAltKeycode] || keys_down_[kRightAltKeycode],
            keys_down_[kLeftCtrlKeycode] || keys_down_[kRightCtrlKeycode]};
}

void InputHooks::handle_raw(const XIRawEvent& event) {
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
        const bool worth_a_call = !press || recording || modifier_bit_of(key_of_keycode(detail).vk) != 0;
        if (!held_again) {
            deliver_key(event.sourceid, detail, press, false, time, worth_a_call);
        } else {
            note_key_state(detail, press);
            if (!physical) {
                attribution_.note_grabbed_press(event.sourceid, FakeEvent::Kind::key, detail, time, steady_now_ms());
            }
        }
        return;
    }
    if (press && !recording && passive_grabs_->holds_button(detail)) {
        if (!physical) {
            attribution_.note_grabbed_press(event.sourceid, FakeEvent::Kind::button, detail, time, steady_now_ms());
        }
        return;
    }
    deliver_button(claim_injected(event.sourceid, FakeEvent::Kind::button, detail, press), detail, press, time,
                   !press || recording);
}

HeldModifiers InputHooks::note_key_state(unsigned keycode, bool press) {
    if (keycode >= keys_down_.size()) {
        return held_modifiers();
    }
    // The key itself counts while it goes down and while it goes up.
    if (press) {
        keys_down_[keycode] = true;
        return held_modifiers();
    }
    const HeldModifiers held = held_modifiers();
    keys_down_[keycode] = false;
    return held;
}

void InputHooks::deliver_key(int source, unsigned keycode, bool press, bool repeat, uint32_t time, bool call_sink) {
    const HeldModifiers held = repeat ? held_modifiers() : note_key_state(keycode, press);
    const bool injected = !repeat && claim_injected(source, FakeEvent::Kind::key, keycode, press);
    if (!call_sink) {
        return;
    }
    KeyboardRecord record = key_record_of_keycode(keycode, press, held, time);
    if (injected) {
        record.flags |= kKeyInjected;
    }
    ask_keyboard_sink(record);
}

Verdict InputHooks::ask_keyboard_sink(const KeyboardRecord& record) {
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    return keyboard_sink_ ? keyboard_sink_->on_keyboard(record) : Verdict::pass;
}

Verdict InputHooks::ask_mouse_sink(const MouseRecord& record) {
    std::lock_guard<std::recursive_mutex> lock(sink_mutex_);
    return mouse_sink_ ? mouse_sink_->on_mouse(record) : Verdict::pass;
}

void InputHooks::deliver_button(bool injected, unsigned button, bool press, uint32_t time, bool call_sink) {
    if (!call_sink) {
        return;
    }
    auto record = mouse_record_of_button(button, press, time);
    if (!record) {
        return;
    }
    if (injected) {
        record->flags |= kMouseInjected;
    }
    ask_mouse_sink(*record);
}

void InputHooks::handle_recorded_button(const XButtonEvent& event) {
    // The core grab that keeps the pointer still names no source device; only our log tells our own clicks.
    const bool press = event.type == ButtonPress;
    const bool injected = injected_.claim({FakeEvent::Kind::button, event.button, press}, steady_now_ms());
    deliver_button(injected, event.button, press, static_cast<uint32_t>(event.time), true);
}

void InputHooks::handle_held(const XIDeviceEvent& event) {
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
    if (key) {
        const bool repeat = (event.flags & XIKeyRepeat) != 0;
        const bool injected = !repeat && attribution_.held_press_is_injected(event.sourceid, FakeEvent::Kind::key,
                                                                             detail, time, steady_now_ms());
        KeyboardRecord record = key_record_of_keycode(detail, true, held_modifiers(), time);
        if (injected) {
            record.flags |= kKeyInjected;
        }
        verdict = ask_keyboard_sink(record);
    } else {
        const bool injected =
            attribution_.held_press_is_injected(event.sourceid, FakeEvent::Kind::button, detail, time, steady_now_ms());
        auto record = mouse_record_of_button(detail, true, time);
        if (record && injected) {
            record->flags |= kMouseInjected;
        }
        if (record) {
            verdict = ask_mouse_sink(*record);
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

void InputHooks::answer_physical_press(const XIDeviceEvent& event) {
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
        verdict = ask_keyboard_sink(key_record_of_keycode(detail, true, held_modifiers(), time));
    } else if (const auto record = mouse_record_of_button(detail, true, time)) {
        verdict = ask_mouse_sink(*record);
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

void InputHooks::handle_held_device(const XIDeviceEvent& event) {
    // The server sends no raw events of a device it gives to us alone; the sink hears its grab events instead.
    const auto detail = static_cast<unsigned>(event.detail);
    const auto time = static_cast<uint32_t>(event.time);
    bool consumed = false;
    switch (event.evtype) {
    case XI_KeyPress:
    case XI_KeyRelease: {
        const bool press = event.evtype == XI_KeyPress;
        const bool repeat = (event.flags & XIKeyRepeat) != 0;
        const HeldModifiers held = repeat ? held_modifiers() : note_key_state(detail, press);
        consumed = ask_keyboard_sink(key_record_of_keycode(detail, press, held, time)) == Verdict::consume;
        break;
    }
    case XI_ButtonPress:
    case XI_ButtonRelease:
        if (const auto record = mouse_record_of_button(detail, event.evtype == XI_ButtonPress, time)) {
            consumed = ask_mouse_sink(*record) == Verdict::consume;
        }
        break;
    default:
        break;
    }
    holds_->hand_on(event, consumed);
}

} // namespace quillet::platform::x11
