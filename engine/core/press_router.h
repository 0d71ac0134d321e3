#pragma once
// The presses of a configuration that has more than clicks: which button of which set a press belongs to (the
// layers held, then the active profile; while paused only the buttons that pause), the gesture rules of each button
// still being told apart, and the engine's own actions (a layer, a switch of profile, a pause). A press that began
// under one set ends under it: its gestures, its release and the layer it holds belong to that set whatever happens
// meanwhile. Called from the hook thread (press, release) and the worker (tick); one lock keeps them apart, held
// only for these few steps, and the output is called under it.

#include "engine/core/configuration.h"
#include "engine/core/gesture_rules.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace quillet::engine {

// What the router asks of the engine.
class RouterOutput {
public:
    virtual ~RouterOutput() = default;
    // Queues a worker's action, for a press with this code and time stamp.
    virtual void run(const Binding& binding, uint32_t code, uint32_t time) = 0;
    // Queues the button's own press and release: the click of a button that binds only a hold or a double click.
    virtual void replay(uint32_t code, uint32_t time) = 0;
    // The active profile or the pause changed; `codes` are what may be consumed now.
    virtual void in_force_changed(const std::vector<uint32_t>& codes) = 0;
    // A press now waits for the clock: whoever calls tick must look at next_deadline again.
    virtual void deadline_set() = 0;
};

class PressRouter {
public:
    PressRouter(const Configuration& config, std::atomic<const Profile*>& active, RouterOutput& output);

    struct Answer {
        bool consume = false;
        // The release must come to release(): the press is being told apart, or holds a layer.
        bool routed = false;
    };
    // A press of the key or button `slot` (one per physical key or button), with its code, its time stamp and
    // the clock's reading.
    Answer press(std::size_t slot, uint32_t code, uint32_t time, uint64_t now);
    void release(std::size_t slot, uint64_t now);
    // The clock reached `now`: what was due acts.
    void tick(uint64_t now);
    // When tick has something to do next; nothing while nothing waits for the clock.
    std::optional<uint64_t> next_deadline() const;

    // Makes `profile` the active one (a foreground change); false when it already was.
    bool choose(const Profile* profile);
    // What may be consumed: the codes of the active profile and of every profile a layer of it may bring; while
    // paused only the buttons that can end the pause.
    std::vector<uint32_t> bound_codes() const;
    bool paused() const { return paused_.load(); }

private:
    struct Tracked {
        std::size_t slot;
        const Profile* profile;
        const Button* button;
        uint32_t code;
        uint32_t time;
        GestureTracker tracker;
        bool down;
    };
    struct Layer {
        std::size_t slot;
        const Profile* profile;
    };
    struct Found {
        const Profile* profile = nullptr;
        const Button* button = nullptr;
    };

    Found lookup(uint32_t code) const;
    void tick_locked(uint64_t now);
    // Carries out what `gesture` of the button does; `down` tells whether the button is still held.
    void act(Gesture gesture, const Found& found, std::size_t slot, uint32_t code, uint32_t time, bool down);
    std::vector<uint32_t> bound_codes_locked() const;
    void announce();

    const Configuration& config_;
    std::atomic<const Profile*>& active_;
    RouterOutput& output_;
    const GestureTimes times_;

    mutable std::mutex mutex_;
    std::vector<Tracked> tracked_;
    std::vector<Layer> layers_; // the most recent last
    std::atomic<bool> paused_{false};
    // The button that paused: it ends the pause whatever profile is active by then.
    Found pauser_;
};

} // namespace quillet::engine
