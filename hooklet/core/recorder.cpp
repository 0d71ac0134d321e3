/*
 * Turns the keyboard and mouse input of the desktop into event codes and hands them to a callback.
 * Starting resets the state and then installs both hooks; each handler fills a Report under the
 * mutex and delivers it after unlocking, so the callback runs with the lock free. F12, a new
 * start, a stop and the destructor all end a recording through the same removal of the hooks.
 */
#include "hooklet/core/recorder.h"

#include "common/event_forming.h"
#include "common/library_log.h"
#include "common/macro_codes.h"

namespace quillet::hooklet {

namespace {

constexpr uint32_t kF12Scan = 0x58;

// The context must be the Keyboard that on_keyboard passes along with this function, since the
// cast is unchecked.
uint32_t scan_code_lookup(uint32_t vk, void* context) {
    return static_cast<platform::Keyboard*>(context)->scan_code_of(vk);
}

} // namespace

Recorder::Recorder(platform::InputHooks& hooks, platform::Keyboard& keyboard) : hooks_(hooks), keyboard_(keyboard) {}

Recorder::~Recorder() { remove_hooks(); }

std::intptr_t Recorder::start(bool with_delays, RecordCallback callback, std::intptr_t user_value) {
    // Hooks still installed from an earlier recording would be lost and go on swallowing all input.
    remove_hooks();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Zero stands for "no event yet", so the first event is reported without a pause.
        last_time_ = 0;
        modifier_bits_ = 0;
        no_delays_ = !with_delays;
        callback_ = callback;
        user_value_ = user_value;
        // A modifier held while recording starts (Ctrl while clicking the start button) belongs to the first codes.
        const std::vector<bool> held = keyboard_.keys_held(
            std::vector<uint32_t>(std::begin(kModifierVirtualKeys), std::end(kModifierVirtualKeys)));
        // Relies on the answers keeping the order of kModifierVirtualKeys: entry 2 held sets bit
        // 18, 0x40000.
        for (uint32_t i = 0; i < 8; ++i) {
            if (held[i]) {
                modifier_bits_ |= 1u << (16 + i);
            }
        }
        // Set before the hooks exist, so an event arriving during their installation is not passed
        // by as if nothing were recording.
        recording_ = true;
    }
    const std::intptr_t keyboard = hooks_.install_keyboard_hook(*this, platform::HookScope::all_input);
    const std::intptr_t mouse = hooks_.install_mouse_hook(*this, platform::HookScope::all_input);
    if (keyboard == 0) {
        log_line(LogLevel::warning, "the recording's keyboard hook cannot be installed; keys are not recorded");
    }
    if (mouse == 0) {
        log_line(LogLevel::warning, "the recording's mouse hook cannot be installed; the mouse is not recorded");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    keyboard_hook_ = keyboard;
    mouse_hook_ = mouse;
    // Only the mouse hook decides the result; a missing keyboard hook shows in the log alone.
    return mouse;
}

int32_t Recorder::stop() { return remove_hooks(); }

int32_t Recorder::remove_hooks() {
    std::intptr_t keyboard = 0;
    std::intptr_t mouse = 0;
    {
        // Taking the handles and zeroing them in one step lets a second call, such as a stop after
        // F12, find nothing to remove and return 0.
        std::lock_guard<std::mutex> lock(mutex_);
        recording_ = false;
        keyboard = keyboard_hook_;
        mouse = mouse_hook_;
        keyboard_hook_ = 0;
        mouse_hook_ = 0;
    }
    if (keyboard != 0) {
        hooks_.remove_keyboard_hook();
    }
    if (mouse == 0) {
        return 0;
    }
    return hooks_.remove_mouse_hook() ? 1 : 0;
}

void Recorder::run_delay_step(uint32_t time, Report& report) {
    // Times 1000 and 1250 give kDelayBit | 250. The unsigned subtraction also survives a wrap of
    // the clock: from 0xFFFFFFF0 to 0x10 is 0x20.
    if (last_time_ != 0 && time != last_time_ && !no_delays_) {
        report.has_delay = true;
        report.delay_code = static_cast<int32_t>(kDelayBit | ((time - last_time_) & 0xFFFFu));
    }
    last_time_ = time;
}

void Recorder::deliver(const Report& report) const {
    if (report.callback == nullptr) {
        return;
    }
    // The pause goes out first, as a call of its own, because it lies before the event.
    if (report.has_delay) {
        report.callback(report.delay_code, report.user_value);
    }
    report.callback(report.code, report.user_value);
}

platform::Verdict Recorder::on_keyboard(const KeyEvent& event) {
    Report report;
    // Carries the decision out of the locked block: remove_hooks takes the same non-recursive
    // mutex and would deadlock inside it.
    bool stop = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!recording_) {
            return platform::Verdict::pass;
        }
        // Tested before the injected flag, so an event with both is consumed and not reported.
        if (event.look_only) {
            return platform::Verdict::consume;
        }
        if (event.injected) {
            return platform::Verdict::pass;
        }
        const std::optional<uint32_t> code = form_key_code(event, modifier_bits_, scan_code_lookup, &keyboard_);
        // A key without any scan code and without modifiers would form 0, which the caller reads as the stop code.
        if (!code || *code == 0) {
            return platform::Verdict::consume;
        }
        report.callback = callback_;
        report.user_value = user_value_;
        // Modifier bits start at bit 16, so masking them off lets F12 stop the recording with
        // modifiers held too: 0x10058 becomes 0x58.
        stop = (*code & 0xFFFFu) == kF12Scan;
        if (!stop) {
            run_delay_step(event.time, report);
            report.code = static_cast<int32_t>(*code);
        }
    }
    if (stop) {
        // F12 ends the recording from inside: the hooks go first, so nothing after F12 is taken or reported.
        remove_hooks();
    }
    // For F12 the report still has code 0 and no pause, so the callback gets a single 0 as its
    // stop code.
    deliver(report);
    return platform::Verdict::consume;
}

platform::Verdict Recorder::on_mouse(const MouseEvent& event) {
    Report report;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!recording_) {
            return platform::Verdict::pass;
        }
        // Leaves last_time_ alone, so the pause before the next click spans the moves in between.
        if (event.action == MouseAction::move) {
            return platform::Verdict::consume;
        }
        if (event.injected) {
            return platform::Verdict::pass;
        }
        report.callback = callback_;
        report.user_value = user_value_;
        run_delay_step(event.time, report);
        report.code = static_cast<int32_t>(form_mouse_code(event));
    }
    deliver(report);
    return platform::Verdict::consume;
}

} // namespace quillet::hooklet
