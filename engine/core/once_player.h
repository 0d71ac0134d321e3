#pragma once
// A macro played once while the window is shown, so the user can see what it does: into whatever window is in
// front, on a thread of its own, exactly as a bound button plays it. Stop cuts it short and releases whatever it
// holds down.

#include "common/engine_config.h"
#include "common/engine_extension.h"
#include "engine/core/configuration.h"
#include "engine/core/macro_playback.h"
#include "platform/backend.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet::engine {

class OncePlayer {
public:
    explicit OncePlayer(const platform::Desktop& desktop);
    ~OncePlayer();
    OncePlayer(const OncePlayer&) = delete;
    OncePlayer& operator=(const OncePlayer&) = delete;

    // Copies the steps and starts playing them; `done` (may be null) is then told QUILLET_NOTICE_PLAYED from the
    // player's thread, 1 when the macro played to its end and 0 when stop cut it short. false, playing nothing,
    // while an earlier one plays or when the thread cannot start.
    bool play(const macro_step* steps, engine_notice_fn done, void* context);
    // Ends a macro that plays, releasing what it holds, and waits for its thread; harmless when none plays.
    // Afterwards `done` is not called any more.
    void stop();
    bool playing() const { return playing_.load(); }

private:
    const platform::Desktop desktop_;
    std::mutex mutex_; // start and stop
    std::thread thread_;
    std::unique_ptr<StopSignal> stop_;
    std::atomic<bool> playing_{false};
};

} // namespace quillet::engine
