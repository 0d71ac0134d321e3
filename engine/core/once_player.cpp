/*
 * Plays one macro at a time on a thread of its own. play copies the step list and gives the thread
 * that copy and a raw pointer to a new stop signal; stop raises the signal and joins. One mutex
 * serialises both, while playing_ is atomic because the thread clears it without the lock.
 */
#include "engine/core/once_player.h"

#include <system_error>

namespace quillet::engine {

OncePlayer::OncePlayer(const platform::Desktop& desktop) : desktop_(desktop) {}

OncePlayer::~OncePlayer() { stop(); }

bool OncePlayer::play(const macro_step* steps, engine_notice_fn done, void* context) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (playing_.load()) {
        return false;
    }
    // A thread that has finished stays joinable, and assigning over it would end the program. The
    // join also comes before stop_ is replaced, which that thread may still read.
    if (thread_.joinable()) {
        thread_.join();
    }
    std::vector<MacroStep> copied;
    for (const macro_step* step = steps; step != nullptr; step = step->next) {
        copied.push_back({step->code, step->delay_ms});
    }
    stop_ = std::make_unique<StopSignal>();
    // Set before the thread starts: a very short macro could otherwise clear the flag first and
    // leave it stuck at true.
    playing_.store(true);
    try {
        thread_ = std::thread([this, copied = std::move(copied), done, context, stop = stop_.get()] {
            platform::TimerResolution* const timer = desktop_.timer_resolution;
            if (timer != nullptr) {
                timer->raise();
            }
            const bool finished = play_macro(desktop_.output, desktop_.clock, copied, std::nullopt, *stop);
            if (timer != nullptr) {
                timer->restore();
            }
            playing_.store(false);
            if (done != nullptr && !stop->requested()) {
                done(context, QUILLET_NOTICE_PLAYED, finished ? 1 : 0);
            }
        });
    } catch (const std::system_error&) {
        playing_.store(false);
        return false;
    }
    return true;
}

void OncePlayer::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stop_ != nullptr) {
        stop_->request();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace quillet::engine
