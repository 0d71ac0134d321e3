#pragma once
// The engine the shipped library holds (the same core over the same X11 backend), built into a benchmark with its
// desktop wrapped, so that each press can be timed inside it: when the input thread hands the held press to the
// engine, when the engine has decided and queued it, when the worker wakes, and when the worker's first injected
// input has been flushed to the server.

#include "bench/platform/x_observer.h"
#include "engine/core/engine.h"
#include "engine/core/script_runner.h"

#include <memory>
#include <mutex>
#include <optional>

namespace quillet::bench {

struct PressSteps {
    std::optional<Clock::time_point> handed;       // the held press reached the engine on the input thread
    std::optional<Clock::time_point> queued;       // the engine decided, queued it and woke the worker
    std::optional<Clock::time_point> worker_awake; // the worker's wait ended
    std::optional<Clock::time_point> flushed;      // the worker's first injected input left for the server
};

class TracedEngine {
public:
    TracedEngine();
    ~TracedEngine();
    TracedEngine(const TracedEngine&) = delete;
    TracedEngine& operator=(const TracedEngine&) = delete;

    int32_t start(const profile_node* block) { return engine_->start(block); }
    void stop() { engine_->stop(); }
    // Forgets the steps seen so far: each press is timed from a clean sheet.
    void clear();
    PressSteps steps() const;

private:
    class Parts;
    class Sink;

    void note(std::optional<Clock::time_point> PressSteps::*step);

    mutable std::mutex mutex_;
    PressSteps steps_;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<engine::ScriptRunner> scripts_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace quillet::bench
