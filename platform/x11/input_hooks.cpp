#include "platform/x11/input_hooks.h"

#include "platform/x11/foreground_query.h"
#include "platform/x11/key_table.h"
#include "platform/x11/x_errors.h"
#include "shared/library_log.h"
#include "shared/macro_codes.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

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

struct EventBits {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{};
    EventBits(int device, const std::vector<int>& events) {
        for (const int event : events) {
            XISetMask(bits, event);
        }
        mask.deviceid = device;
        mask.mask_len = sizeof bits;
        mask.mask = bits;
    }
    EventBits(const EventBits&) = delete;
    EventBits& operator=(const EventBits&) = delete;
};

// The core modifier state a code's modifier bits stand for.
unsigned core_modifiers_of(uint32_t code) {
    unsigned mods = 0;
    if (code & (kLeftCtrlBit | kRightCtrlBit)) {
        mods |= ControlMask;
    }
    if (code & (kLeftShiftBit | kRightShiftBit)) {
        mods |= ShiftMask;
    }
    if (code & (kLeftAltBit | kRightAltBit)) {
        mods |= Mod1Mask;
    }
    if (code & (kLeftWinBit | kRightWinBit)) {
        mods |= Mod4Mask;
    }
    return mods;
}

// Where a grab for every modifier state is refused, the states the codes need, each also with Caps Lock and
// Num Lock on, since those change the state without changing the code.
std::vector<XIGrabModifiers> modifier_variants(const std::vector<uint32_t>& codes) {
    std::set<unsigned> states;
    for (const uint32_t code : codes) {
        const unsigned base = core_modifiers_of(code);
        for (const unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
            states.insert(base | locks);
        }
    }
    std::vector<XIGrabModifiers> variants;
    for (const unsigned state : states) {
        variants.push_back({static_cast<int>(state), 0});
    }
    return variants;
}

std::vector<uint32_t> codes_grabbing(const std::vector<uint32_t>& codes, bool button, unsigned detail) {
    std::vector<uint32_t> matching;
    for (const uint32_t code : codes) {
        const GrabTargets targets = grab_targets_of({code});
        if ((button ? targets.buttons : targets.keycodes).count(detail)) {
            matching.push_back(code);
        }
    }
    return matching;
}

} // namespace

InputHooks::InputHooks(const char* display_name, InjectedLog& injected) : injected_(injected) {
    Display* display = XOpenDisplay(display_name);
    if (!display) {
        return;
    }
    int event_base = 0;
    int error_base = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &xi_opcode_, &event_base, &error_base) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
        log_line(LogLevel::warning, "the X server has no XInput 2.2; input is not watched");
        XCloseDisplay(display);
        return;
    }
    display_ = display;
    tolerate_errors_on(display_);
    fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
    root_ = DefaultRootWindow(display_);
    if (!find_devices()) {
        log_line(LogLevel::warning, "the X server names no core pointer; input is not watched");
        forget_connection(display_);
        XCloseDisplay(display_);
        display_ = nullptr;
        return;
    }
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    thread_ = std::thread([this] { run(); });
}

InputHooks::~InputHooks() {
    if (thread_.joinable()) {
        quit_ = true;
        wake();
        thread_.join();
    }
    if (display_) {
        // Closing the connection ends every grab it holds.
        forget_connection(display_);
        XCloseDisplay(display_);
    }
    if (wake_fd_ >= 0) {
        close(wake_fd_);
    }
}

bool InputHooks::find_devices() {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        if (device.use == XIMasterPointer && pointer_id_ == 0) {
            pointer_id_ = device.deviceid;
            keyboard_id_ = device.attachment;
        }
        if ((device.use == XISlavePointer || device.use == XISlaveKeyboard) && std::strstr(device.name, "XTEST")) {
            xtest_devices_.insert(device.deviceid);
        }
    }
    XIFreeDeviceInfo(devices);
    return pointer_id_ != 0 && keyboard_id_ != 0;
}

bool InputHooks::install(Kind kind, InputSink& sink, HookScope scope) {
    if (!available()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        if (kind == Kind::keyboard) {
            wanted_.keyboard = &sink;
            wanted_.keyboard_scope = scope;
        } else {
            wanted_.mouse = &sink;
            wanted_.mouse_scope = scope;
        }
    }
    request_and_wait();
    return true;
}

bool InputHooks::remove(Kind kind) {
    if (!available()) {
        return false;
    }
    bool was_installed = false;
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        InputSink*& sink = kind == Kind::keyboard ? wanted_.keyboard : wanted_.mouse;
        was_installed = sink != nullptr;
        sink = nullptr;
    }
    request_and_wait();
    return was_installed;
}

void InputHooks::set_bound_codes(const std::vector<uint32_t>& codes) {
    if (!available()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        wanted_.codes = codes;
    }
    request_and_wait();
}

void InputHooks::request_and_wait() {
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(wanted_mutex_);
        ticket = ++requested_;
    }
    if (std::this_thread::get_id() == thread_.get_id()) {
        apply_wanted();
        return;
    }
    wake();
    std::unique_lock<std::mutex> lock(wanted_mutex_);
    applied_cv_.wait_for(lock, kApplyTimeout, [&] { return applied_ >= ticket; });
}

void InputHooks::wake() {
    const uint64_t one = 1;
    if (write(wake_fd_, &one, sizeof one) < 0) {
        // A full counter already wakes the thread.
        return;
    }
}

uint64_t InputHooks::now_ms() const {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::optional<Window> InputHooks::active_window() const {
    if (!active_known_) {
        return std::nullopt;
    }
    return active_.load();
}

void InputHooks::follow_active_window() {
    active_ = x11::active_window(display_);
    active_known_ = true;
}

void InputHooks::run() {
    net_active_window_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display_, root_, PropertyChangeMask);
    follow_active_window();
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (!quit_) {
        bool due = false;
        {
            std::lock_guard<std::mutex> lock(wanted_mutex_);
            due = applied_ < requested_;
        }
        if (due) {
            apply_wanted();
        }
        const bool waiting_for_grab = recording_ && (!keyboard_grabbed_ || !pointer_grabbed_);
        if (waiting_for_grab) {
            try_recording_grab();
        }
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == GenericEvent && event.xcookie.extension == xi_opcode_ &&
                XGetEventData(display_, &event.xcookie)) {
                handle_generic(event.xcookie);
                XFreeEventData(display_, &event.xcookie);
            } else if ((event.type == ButtonPress || event.type == ButtonRelease) && recording_) {
                handle_recorded_button(event.xbutton);
            } else if (event.type == PropertyNotify && event.xproperty.atom == net_active_window_) {
                follow_active_window();
            }
        }
        // The loop above ends only with Xlib's queue empty, so whatever comes next shows on the socket.
        const bool still_waiting = recording_ && (!keyboard_grabbed_ || !pointer_grabbed_);
        if (poll(fds, 2, still_waiting ? kGrabRetryMs : -1) > 0 && (fds[1].revents & POLLIN)) {
            uint64_t count = 0;
            if (read(wake_fd_, &count, sizeof count) < 0) {
                continue;
            }
        }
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
    keyboard_sink_ = wanted.keyboard;
    mouse_sink_ = wanted.mouse;
    const bool recording = (wanted.keyboard && wanted.keyboard_scope == HookScope::all_input) ||
                           (wanted.mouse && wanted.mouse_scope == HookScope::all_input);
    select_raw_events(keyboard_sink_ || mouse_sink_);
    if (recording) {
        update_passive_grabs({});
        if (!recording_) {
            start_recording_grab();
        }
    } else {
        if (recording_) {
            end_recording_grab();
        }
        GrabTargets targets = grab_targets_of(wanted.codes);
        if (!wanted.mouse) {
            targets.buttons.clear();
        }
        if (!wanted.keyboard) {
            targets.keycodes.clear();
        }
        grabbed_codes_ = wanted.codes;
        update_passive_grabs(targets);
    }
    XSync(display_, False);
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
    EventBits events(XIAllMasterDevices, wanted);
    XISelectEvents(display_, root_, &events.mask, 1);
    raw_selected_ = on;
}

void InputHooks::update_passive_grabs(const GrabTargets& targets) {
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    for (const unsigned button : grabbed_.buttons) {
        if (!targets.buttons.count(button)) {
            XIUngrabButton(display_, pointer_id_, static_cast<int>(button), root_, 1, &any);
        }
    }
    for (const unsigned keycode : grabbed_.keycodes) {
        if (!targets.keycodes.count(keycode)) {
            XIUngrabKeycode(display_, keyboard_id_, static_cast<int>(keycode), root_, 1, &any);
        }
    }
    for (const unsigned button : targets.buttons) {
        if (!grabbed_.buttons.count(button)) {
            grab_button(button, codes_grabbing(grabbed_codes_, true, button));
        }
    }
    for (const unsigned keycode : targets.keycodes) {
        if (!grabbed_.keycodes.count(keycode)) {
            grab_keycode(keycode, codes_grabbing(grabbed_codes_, false, keycode));
        }
    }
    grabbed_ = targets;
}

void InputHooks::grab_button(unsigned button, const std::vector<uint32_t>& codes) {
    EventBits events(pointer_id_, {XI_ButtonPress, XI_ButtonRelease});
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    if (XIGrabButton(display_, pointer_id_, static_cast<int>(button), root_, None, XIGrabModeSync, XIGrabModeAsync,
                     False, &events.mask, 1, &any) == 0) {
        return;
    }
    std::vector<XIGrabModifiers> variants = modifier_variants(codes);
    if (XIGrabButton(display_, pointer_id_, static_cast<int>(button), root_, None, XIGrabModeSync, XIGrabModeAsync,
                     False, &events.mask, static_cast<int>(variants.size()), variants.data()) != 0) {
        report_grab_failure("button " + std::to_string(button));
    }
}

void InputHooks::grab_keycode(unsigned keycode, const std::vector<uint32_t>& codes) {
    EventBits events(keyboard_id_, {XI_KeyPress, XI_KeyRelease});
    XIGrabModifiers any{static_cast<int>(XIAnyModifier), 0};
    if (XIGrabKeycode(display_, keyboard_id_, static_cast<int>(keycode), root_, XIGrabModeSync, XIGrabModeAsync, False,
                      &events.mask, 1, &any) == 0) {
        return;
    }
    std::vector<XIGrabModifiers> variants = modifier_variants(codes);
    if (XIGrabKeycode(display_, keyboard_id_, static_cast<int>(keycode), root_, XIGrabModeSync, XIGrabModeAsync, False,
                      &events.mask, static_cast<int>(variants.size()), variants.data()) != 0) {
        report_grab_failure("key " + std::to_string(keycode));
    }
}

void InputHooks::report_grab_failure(const std::string& what) {
    if (reported_failures_.insert(what).second) {
        log_line(LogLevel::warning, "another program holds %s; it passes unchanged", what.c_str());
    }
}

void InputHooks::start_recording_grab() {
    recording_ = true;
    // The pointer is confined to a 1x1 window under it, so it stands still while recording.
    Window root_return = None;
    Window child = None;
    int x = 0;
    int y = 0;
    int window_x = 0;
    int window_y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, root_, &root_return, &child, &x, &y, &window_x, &window_y, &mask);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    anchor_ = XCreateWindow(display_, root_, x, y, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                            CWOverrideRedirect, &attributes);
    XMapWindow(display_, anchor_);
    XSync(display_, False);
    try_recording_grab();
}

void InputHooks::try_recording_grab() {
    if (!keyboard_grabbed_) {
        EventBits events(keyboard_id_, {XI_KeyPress, XI_KeyRelease});
        keyboard_grabbed_ = XIGrabDevice(display_, keyboard_id_, root_, CurrentTime, None, XIGrabModeAsync,
                                         XIGrabModeAsync, False, &events.mask) == GrabSuccess;
    }
    if (!pointer_grabbed_) {
        pointer_grabbed_ = XGrabPointer(display_, root_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                        GrabModeAsync, GrabModeAsync, anchor_, None, CurrentTime) == GrabSuccess;
    }
    XFlush(display_);
}

void InputHooks::end_recording_grab() {
    if (keyboard_grabbed_) {
        XIUngrabDevice(display_, keyboard_id_, CurrentTime);
    }
    if (pointer_grabbed_) {
        XUngrabPointer(display_, CurrentTime);
    }
    XDestroyWindow(display_, anchor_);
    anchor_ = None;
    keyboard_grabbed_ = false;
    pointer_grabbed_ = false;
    recording_ = false;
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
        handle_held(*static_cast<const XIDeviceEvent*>(cookie.data));
        break;
    default:
        break;
    }
}

bool InputHooks::claim_injected(int source, FakeEvent::Kind kind, unsigned detail, bool press) {
    return xtest_devices_.count(source) && injected_.claim({kind, detail, press}, now_ms());
}

bool InputHooks::injected_held_press(const XIDeviceEvent& event, FakeEvent::Kind kind) {
    const auto detail = static_cast<unsigned>(event.detail);
    const auto time = static_cast<uint32_t>(event.time);
    const bool key = kind == FakeEvent::Kind::key;
    RawPress* raw = nullptr;
    if (key && detail < raw_key_presses_.size()) {
        raw = &raw_key_presses_[detail];
    } else if (!key && detail < raw_button_presses_.size()) {
        raw = &raw_button_presses_[detail];
    }
    if (raw && raw->pending && raw->time == time) {
        raw->pending = false;
        return raw->injected;
    }
    // Heard only now: a press made while the grab was already active is not reported raw.
    return claim_injected(event.sourceid, kind, detail, true);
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
    if (key) {
        // A grabbed press is heard again as the held event, which carries the answer.
        const bool held_again = press && !recording_ && grabbed_.keycodes.count(detail);
        // Outside recording only what the sink can act on is worth a call: modifier presses keep its modifier
        // state, releases end what a consumed press began.
        const bool worth_a_call = !press || recording_ || modifier_bit_of(key_of_keycode(detail).vk) != 0;
        if (!held_again) {
            deliver_key(event.sourceid, detail, press, false, time, worth_a_call);
        } else {
            note_key_state(detail, press);
            raw_key_presses_[detail] = {time, claim_injected(event.sourceid, FakeEvent::Kind::key, detail, true), true};
        }
        return;
    }
    if (press && !recording_ && grabbed_.buttons.count(detail)) {
        if (detail < raw_button_presses_.size()) {
            raw_button_presses_[detail] = {time, claim_injected(event.sourceid, FakeEvent::Kind::button, detail, true),
                                           true};
        }
        return;
    }
    deliver_button(claim_injected(event.sourceid, FakeEvent::Kind::button, detail, press), detail, press, time,
                   !press || recording_);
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
    if (!call_sink || !keyboard_sink_) {
        return;
    }
    KeyboardRecord record = key_record_of_keycode(keycode, press, held, time);
    if (injected) {
        record.flags |= kKeyInjected;
    }
    keyboard_sink_->on_keyboard(record);
}

void InputHooks::deliver_button(bool injected, unsigned button, bool press, uint32_t time, bool call_sink) {
    if (!call_sink || !mouse_sink_) {
        return;
    }
    auto record = mouse_record_of_button(button, press, time);
    if (!record) {
        return;
    }
    if (injected) {
        record->flags |= kMouseInjected;
    }
    mouse_sink_->on_mouse(*record);
}

void InputHooks::handle_recorded_button(const XButtonEvent& event) {
    // The core grab that keeps the pointer still names no source device; only our log tells our own clicks.
    const bool press = event.type == ButtonPress;
    const bool injected = injected_.claim({FakeEvent::Kind::button, event.button, press}, now_ms());
    deliver_button(injected, event.button, press, static_cast<uint32_t>(event.time), true);
}

void InputHooks::handle_held(const XIDeviceEvent& event) {
    const bool press = event.evtype == XI_KeyPress || event.evtype == XI_ButtonPress;
    if (recording_) {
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
    std::lock_guard<std::mutex> answering(answer_mutex(key ? Kind::keyboard : Kind::mouse));
    Verdict verdict = Verdict::pass;
    if (key) {
        const bool repeat = (event.flags & XIKeyRepeat) != 0;
        const bool injected = !repeat && injected_held_press(event, FakeEvent::Kind::key);
        KeyboardRecord record = key_record_of_keycode(detail, true, held_modifiers(), time);
        if (injected) {
            record.flags |= kKeyInjected;
        }
        if (keyboard_sink_) {
            verdict = keyboard_sink_->on_keyboard(record);
        }
    } else {
        const bool injected = injected_held_press(event, FakeEvent::Kind::button);
        auto record = mouse_record_of_button(detail, true, time);
        if (record && injected) {
            record->flags |= kMouseInjected;
        }
        if (record && mouse_sink_) {
            verdict = mouse_sink_->on_mouse(*record);
        }
    }
    if (verdict == Verdict::consume) {
        // Giving the grab up at once lets input injected for this press reach the applications; the release then
        // goes to them unpaired, which they ignore, and the sink still hears it raw. Ending the grab also thaws
        // the device, and what queued up behind the press goes where it would have gone without the grab (thawing
        // it first would hand that to this grab and so lose it).
        XIUngrabDevice(display_, event.deviceid, CurrentTime);
        XSync(display_, False);
    } else {
        XIAllowEvents(display_, event.deviceid, XIReplayDevice, CurrentTime);
        XFlush(display_);
    }
}

} // namespace quillet::platform::x11
