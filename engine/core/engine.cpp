#include "engine/core/engine.h"

#include "common/event_forming.h"
#include "common/library_log.h"
#include "common/macro_codes.h"
#include "engine/core/actions.h"
#include "engine/core/macro_playback.h"
#include "engine/core/press_router.h"
#include "engine/core/profile_choice.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace quillet::engine {

using platform::Verdict;

namespace {

struct WorkItem {
    uint32_t code = 0;
    uint32_t time = 0;
    // Null for the button's own press and release, played again.
    const Binding* binding = nullptr;
};

uint32_t scan_lookup(uint32_t vk, void* context) { return static_cast<platform::Keyboard*>(context)->scan_code_of(vk); }

// One slot per physical key (scan byte and extended bit) and per mouse button code.
std::size_t press_slot(uint32_t code) {
    if (is_mouse_code(code)) {
        return 0x200u + (code & 0x1FFu);
    }
    return (code & 0xFFu) | ((code & kExtendedBit) ? 0x100u : 0u);
}

} // namespace

// Everything one run of the engine shares between the hooks, the worker and stop: the engine's own copy of the
// configuration among it. The worker holds its own reference, so a worker that stop had to leave behind never
// touches a later run nor anything the caller frees.
struct Engine::Session final : RouterOutput {
    Session(const profile_node* block, const engine_extension* extension, const platform::Desktop& desktop)
        : config(with_macro_plans(copy_configuration(block, extension), desktop.output)), desktop(desktop) {
        if (extension != nullptr && extension->size >= offsetof(engine_extension, notice_context) + sizeof(void*)) {
            notice = extension->notice;
            notice_context = extension->notice_context;
        }
    }

    const Configuration config;
    const platform::Desktop desktop;
    std::atomic<const Profile*> active{nullptr};
    PressRouter router{config, active, *this};
    engine_notice_fn notice = nullptr;
    void* notice_context = nullptr;
    std::atomic<bool> codes_handed{false};
    // What was in force after each change, for the notices; and what they last told, the worker's alone.
    struct InForce {
        const Profile* active;
        bool paused;
    };
    std::mutex changes_lock;
    std::vector<InForce> changes;
    const Profile* active_at_start = nullptr;
    std::optional<const Profile*> told_active;
    bool told_paused = false;
    std::optional<platform::WindowId> last_foreground_window; // the worker's after start

    std::mutex queue_lock;
    std::deque<WorkItem> work_queue;
    // Set for a queued press, for stop, and by the desktop when the foreground window changes.
    platform::WakeSignal work_ready;
    // Whether the desktop announces foreground changes; otherwise the idle worker looks for itself. Set before
    // the worker starts.
    bool foreground_announced = false;

    StopSignal stop;
    std::atomic<bool> script_running{false};

    std::mutex done_mutex;
    std::condition_variable done_cv;
    bool done = false;

    void push(const WorkItem& item) {
        try {
            std::lock_guard<std::mutex> lock(queue_lock);
            work_queue.push_back(item);
        } catch (const std::bad_alloc&) {
            return;
        }
        work_ready.signal();
    }

    // RouterOutput, on the hook thread or the worker.
    void run(const Binding& binding, uint32_t code, uint32_t time) override { push(WorkItem{code, time, &binding}); }
    void replay(uint32_t code, uint32_t time) override { push(WorkItem{code, time, nullptr}); }
    void in_force_changed(const std::vector<uint32_t>& codes) override {
        // Start hands the first codes over itself. Once stop has given up on this worker, a later run's codes are
        // in force and must stay.
        if (codes_handed.load() && !stop.requested()) {
            desktop.hooks.set_bound_codes(codes);
        }
        if (notice != nullptr) {
            // Each change is kept, so a pause ended at once is still told twice.
            std::lock_guard<std::mutex> lock(changes_lock);
            changes.push_back({active.load(), router.paused()});
        }
        work_ready.signal();
    }

    void deadline_set() override { work_ready.signal(); }

    // Tells the caller every change since it was last told, in order; the worker's.
    void tell() {
        if (notice == nullptr) {
            return;
        }
        std::vector<InForce> seen;
        {
            std::lock_guard<std::mutex> lock(changes_lock);
            seen.swap(changes);
        }
        if (!told_active) {
            // The first notice names the profile in force at start.
            seen.insert(seen.begin(), {active_at_start, false});
        }
        for (const InForce& now : seen) {
            if (!told_active || *told_active != now.active) {
                told_active = now.active;
                notice(notice_context, QUILLET_NOTICE_ACTIVE_PROFILE,
                       now.active == nullptr ? -1 : static_cast<int32_t>(now.active - config.profiles.data()));
            }
            if (now.paused != told_paused) {
                told_paused = now.paused;
                notice(notice_context, QUILLET_NOTICE_PAUSED, now.paused ? 1 : 0);
            }
        }
    }

    std::optional<WorkItem> take() {
        std::lock_guard<std::mutex> lock(queue_lock);
        if (work_queue.empty()) {
            return std::nullopt;
        }
        WorkItem item = work_queue.front();
        work_queue.pop_front();
        return item;
    }

    // Looks at the foreground window; when it changed, chooses the active profile again. Returns whether the
    // active profile changed.
    bool select_active_profile(platform::ForegroundSource& foreground) {
        const platform::WindowId window = foreground.foreground_window();
        if (last_foreground_window == window) {
            return false;
        }
        last_foreground_window = window;
        // A Wayland desktop that names no process names the application by its app_id.
        const platform::ForegroundApplication application = foreground.application_of(window);
        return router.choose(choose_active_profile(config, application.executable_path, application.app_id));
    }

    // Waits awake for up to kAwakeAfterAction, not past a gesture's threshold, so that a press that follows soon is
    // taken without a wake-up through the scheduler.
    void stay_awake_for_the_next_press() {
        std::chrono::microseconds awake = kAwakeAfterAction;
        if (const std::optional<uint64_t> due = router.next_deadline()) {
            const uint64_t now = desktop.clock.now_ms();
            awake = std::min(awake, std::chrono::microseconds(*due > now ? (*due - now) * 1000 : 0));
        }
        work_ready.spin_until_signalled(awake);
    }

    void run_worker(ScriptRunner& scripts) {
        ActionContext context{desktop, scripts, stop, script_running};
        bool precise = false;
        if (binds_a_script(config)) {
            // Interruptible as a run is: a stop meanwhile must not wait for the interpreter's search.
            script_running.store(true);
            scripts.warm_up();
            script_running.store(false);
        }
        while (!stop.requested()) {
            work_ready.consume();
            // The clock is read only when a gesture's threshold may be due, not on every press's way to its action.
            if (router.next_deadline()) {
                router.tick(desktop.clock.now_ms());
            }
            tell();
            const std::optional<WorkItem> item = take();
            if (!item) {
                // The query may have been slow; the router hands over the codes only while this run is not stopped.
                select_active_profile(desktop.foreground);
                tell();
                // A gesture's threshold is waited for with the finest timer the desktop has.
                const std::optional<uint64_t> gesture_due = router.next_deadline();
                if (gesture_due.has_value() != precise && desktop.timer_resolution != nullptr) {
                    precise = gesture_due.has_value();
                    if (precise) {
                        desktop.timer_resolution->raise();
                    } else {
                        desktop.timer_resolution->restore();
                    }
                }
                uint64_t deadline = foreground_announced ? platform::kNoDeadline : desktop.clock.now_ms() + kIdlePollMs;
                if (gesture_due && *gesture_due < deadline) {
                    deadline = *gesture_due;
                }
                desktop.clock.wait_until(deadline, work_ready);
                continue;
            }
            if (item->binding != nullptr) {
                run_binding(*item->binding, item->time, context);
            } else {
                replay_press(desktop.output, item->code, item->time);
            }
            stay_awake_for_the_next_press();
        }
        if (precise) {
            desktop.timer_resolution->restore();
        }
        std::lock_guard<std::mutex> lock(done_mutex);
        done = true;
        done_cv.notify_all();
    }
};

Engine::Engine(const platform::Desktop& desktop, ScriptRunner& scripts, std::shared_ptr<const void> owner)
    : desktop_(desktop), scripts_(scripts), owner_(std::move(owner)) {}

Engine::~Engine() { stop(); }

std::optional<std::size_t> Engine::active_profile_index() const {
    const Session* session = session_.get();
    const Profile* active = session != nullptr ? session->active.load() : nullptr;
    if (active == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(active - session->config.profiles.data());
}

int32_t Engine::start(const profile_node* config, const engine_extension* extension) {
    if (running_.load()) {
        return 1;
    }
    auto session = std::make_shared<Session>(config, extension, desktop_);
    session->active.store(first_current_profile(session->config));
    session->select_active_profile(desktop_.foreground);

    modifier_bits_ = 0;
    const std::vector<bool> held = desktop_.keyboard.keys_held(
        std::vector<uint32_t>(std::begin(kModifierVirtualKeys), std::end(kModifierVirtualKeys)));
    for (unsigned i = 0; i < 8; ++i) {
        if (held[i]) {
            modifier_bits_ |= 1u << (16 + i);
        }
    }
    presses_.fill(PressMemory{});

    session_ = session;
    live_ = session.get();
    // Handed over before the hooks go in, so that each install returns with them in force.
    session->active_at_start = session->active.load();
    desktop_.hooks.set_bound_codes(session->router.bound_codes());
    session->codes_handed.store(true);
    keyboard_hooked_ = desktop_.hooks.install_keyboard_hook(*this, platform::HookScope::bound_codes) != 0;
    if (!keyboard_hooked_) {
        log_line(LogLevel::warning, "the keyboard hook cannot be installed; keys pass unchanged");
    }
    const std::intptr_t mouse_hook = desktop_.hooks.install_mouse_hook(*this, platform::HookScope::bound_codes);
    mouse_hooked_ = mouse_hook != 0;
    if (!mouse_hooked_) {
        log_line(LogLevel::warning, "the mouse hook cannot be installed; mouse input passes unchanged");
    }
    // Before the worker starts: its first look at the foreground window comes after the watch began, so no change
    // is missed in between.
    session->foreground_announced = desktop_.foreground.watch_foreground(&session->work_ready);
    if (session->foreground_announced) {
        log_line(LogLevel::info, "the active profile follows the foreground window as the desktop announces it");
    } else {
        log_line(LogLevel::info,
                 "the desktop does not announce foreground changes; the idle worker looks at the "
                 "foreground window every %u ms",
                 static_cast<unsigned>(kIdlePollMs));
    }

    // Without a worker the hooks still consume bound presses; their items wait in the queue until stop.
    try {
        worker_ = std::thread([session, owner = owner_, &scripts = scripts_] { session->run_worker(scripts); });
    } catch (const std::system_error&) {
        worker_ = std::thread();
    }
    running_.store(true);
    return static_cast<int32_t>(mouse_hook);
}

void Engine::stop() {
    if (!running_.load()) {
        return;
    }
    // A removal is certain even when the desktop does not confirm it in time: the hooks are not called again.
    if (keyboard_hooked_ && !desktop_.hooks.remove_keyboard_hook()) {
        log_line(LogLevel::warning, "the desktop did not confirm the removal of the keyboard hook in time");
    }
    if (mouse_hooked_ && !desktop_.hooks.remove_mouse_hook()) {
        log_line(LogLevel::warning, "the desktop did not confirm the removal of the mouse hook in time");
    }
    keyboard_hooked_ = false;
    mouse_hooked_ = false;
    live_ = nullptr;

    Session& session = *session_;
    if (session.foreground_announced) {
        desktop_.foreground.watch_foreground(nullptr);
    }
    session.stop.request();
    session.work_ready.signal();
    if (worker_.joinable()) {
        const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
        bool ended = false;
        {
            std::unique_lock<std::mutex> lock(session.done_mutex);
            while (!session.done && std::chrono::steady_clock::now() < deadline) {
                // Asked again and again: a script that had not quite started at the first ask still gets it.
                if (session.script_running.load()) {
                    scripts_.interrupt();
                }
                session.done_cv.wait_for(lock, std::chrono::milliseconds(20));
            }
            ended = session.done;
        }
        if (ended) {
            worker_.join();
        } else {
            // An action that ignores the stop signal (a call into the desktop that does not return, a script
            // that cannot be interrupted). The worker keeps its own reference to this run and to the owner of
            // the desktop it calls, and ends at the first check of the stop signal.
            worker_.detach();
        }
    }
    // Also when the worker was left behind: its script run ends with the interpreter.
    scripts_.cool_down();
    {
        std::lock_guard<std::mutex> lock(session.queue_lock);
        session.work_queue.clear();
    }
    session_.reset();
    running_.store(false);
}

Verdict Engine::on_keyboard(const KeyEvent& event) {
    if (event.look_only || event.injected) {
        return Verdict::pass;
    }
    const std::optional<uint32_t> code = form_key_code(event, modifier_bits_, scan_lookup, &desktop_.keyboard);
    if (!code) {
        return Verdict::pass;
    }
    return decide(*code, event.time);
}

Verdict Engine::on_mouse(const MouseEvent& event) {
    if (event.look_only || event.action == MouseAction::move || event.injected) {
        return Verdict::pass;
    }
    return decide(form_mouse_code(event), event.time);
}

Verdict Engine::decide(uint32_t code, uint32_t time) {
    const std::size_t slot = press_slot(code);
    PressMemory& memory = presses_[slot];
    Session* session = live_;
    if (is_release(code)) {
        const bool consumed = memory.consumed;
        if (memory.routed && session != nullptr) {
            session->router.release(slot, desktop_.clock.now_ms());
        }
        memory = PressMemory{};
        return consumed ? Verdict::consume : Verdict::pass;
    }
    if (memory.key_down) {
        // Auto-repeat of a held key: an application that saw the first press sees the repeats and the release. A
        // press being told apart as a gesture is one press, however long the key is held.
        if (!memory.consumed) {
            return Verdict::pass;
        }
        if (!memory.routed) {
            enqueue_event(code, time);
        }
        return Verdict::consume;
    }
    if (session != nullptr && session->config.beyond_clicks) {
        const PressRouter::Answer answer = session->router.press(slot, code, time, desktop_.clock.now_ms());
        memory.consumed = answer.consume;
        memory.routed = answer.routed;
    } else {
        memory.consumed = enqueue_event(code, time);
    }
    memory.key_down = !is_mouse_code(code);
    return memory.consumed ? Verdict::consume : Verdict::pass;
}

bool Engine::enqueue_event(uint32_t code, uint32_t time) {
    Session* session = live_;
    if (session == nullptr) {
        return false;
    }
    const Profile* profile = session->active.load(std::memory_order_acquire);
    if (profile == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < profile->codes.size(); ++i) {
        if (codes_match(code, profile->codes[i])) {
            session->push(WorkItem{code, time, &profile->bindings[i]});
            return true;
        }
    }
    return false;
}

} // namespace quillet::engine
