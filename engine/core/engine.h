#pragma once
// The running engine: it owns the hooks' answers (consume or pass), the queue of matched presses, the worker
// thread that carries out their actions, and the choice of the active profile from the foreground application.
// The configuration block it is given stays the caller's: start copies it, and the engine reads only its copy.

#include "common/engine_config.h"
#include "common/engine_extension.h"
#include "common/input_records.h"
#include "engine/core/configuration.h"
#include "engine/core/script_runner.h"
#include "platform/backend.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace quillet::engine {

class Engine final : public platform::InputSink {
public:
    // How long the idle worker waits before it looks at the foreground window again, on a desktop that does not
    // say when the foreground changes (otherwise it sleeps until a press, a change or stop).
    static constexpr uint64_t kIdlePollMs = 50;
    // How long stop waits for an action to end before it leaves the worker behind.
    static constexpr std::chrono::milliseconds kStopLimit{1000};
    // How long the worker stays awake after an action for the next press, which it is then handed without a
    // wake-up through the scheduler (the larger part of a press's way to its action on the kernel's devices). It
    // costs at most this much processor time an action, and nothing while no button is pressed.
    static constexpr std::chrono::microseconds kAwakeAfterAction{2000};

    // `owner` holds what the two references point into; a worker that stop has to leave behind keeps it alive
    // until it ends.
    Engine(const platform::Desktop& desktop, ScriptRunner& scripts, std::shared_ptr<const void> owner = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // 1 when already running (the new block is not used); otherwise the mouse hook's handle value, 0 when the
    // mouse hook could not be installed. A null block is an empty configuration; a null extension makes every
    // binding a click. Both are read only here.
    int32_t start(const profile_node* config, const engine_extension* extension = nullptr);
    // Returns within about kStopLimit; afterwards no hook answers and no action runs. Harmless when not running.
    void stop();
    bool running() const { return running_.load(); }

    // The place in the block's list of the profile whose bindings are in force; nothing when none is.
    std::optional<std::size_t> active_profile_index() const;
    // The modifier keys the hooks have seen held (bits 16-23).
    uint32_t modifier_bits() const { return modifier_bits_; }

    // The hooks (called on the backend's hook thread).
    platform::Verdict on_keyboard(const KeyEvent& event) override;
    platform::Verdict on_mouse(const MouseEvent& event) override;

    // Matches a press against the active profile and queues it for the worker; true when it is to be consumed.
    // Releases never come here: they get the answer their press got.
    bool enqueue_event(uint32_t code, uint32_t time);

private:
    struct Session;

    platform::Verdict decide(uint32_t code, uint32_t time);

    const platform::Desktop desktop_;
    ScriptRunner& scripts_;
    const std::shared_ptr<const void> owner_;
    std::atomic<bool> running_{false};
    std::shared_ptr<Session> session_;
    // Read by the hook thread; changed only while no hook is installed.
    Session* live_ = nullptr;
    std::thread worker_;
    bool keyboard_hooked_ = false;
    bool mouse_hooked_ = false;

    // Hook-thread state.
    uint32_t modifier_bits_ = 0;
    // Per physical key or button: whether its last press was consumed, so its release (and a key's auto-repeat)
    // gets the same answer whatever profile is active by then; and whether a key is down.
    struct PressMemory {
        bool consumed = false;
        bool key_down = false;
        // Its release goes to the gesture rules too.
        bool routed = false;
    };
    std::array<PressMemory, 1024> presses_{};
};

} // namespace quillet::engine
