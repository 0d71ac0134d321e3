/*
 * Turns presses, releases and clock ticks into gestures, and gestures into actions. press finds
 * the button through lookup, then either acts at once or keeps a Tracked entry whose tracker
 * decides later, in release or a tick; act carries out the decided gesture. press and release
 * first run tick_locked, so what was due by then acts before the new event counts. mutex_ guards
 * tracked_, layers_ and pauser_ and is not recursive: the output is called under it and must not
 * call back into a method that locks.
 */
#include "engine/core/press_router.h"

#include "common/action_codes.h"
#include "common/macro_codes.h"

#include <algorithm>

namespace quillet::engine {
namespace {

const Button* button_of(const Profile* profile, uint32_t code) {
    if (profile == nullptr) {
        return nullptr;
    }
    for (const Button& button : profile->buttons) {
        if (codes_match(code, button.code)) {
            return &button;
        }
    }
    return nullptr;
}

// A button's actions are indexes into its profile's bindings, negative where there is none, so the
// button must come from this same profile.
bool acts_as(const Profile& profile, const Button& button, EngineAction action) {
    for (const int place : button.actions) {
        if (place >= 0 && profile.bindings[static_cast<std::size_t>(place)].action == static_cast<int32_t>(action)) {
            return true;
        }
    }
    return false;
}

void add_codes(const Profile& profile, std::vector<uint32_t>& codes) {
    for (const uint32_t code : profile.codes) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
        }
    }
}

} // namespace

PressRouter::PressRouter(const Configuration& config, std::atomic<const Profile*>& active, RouterOutput& output)
    : config_(config), active_(active), output_(output), times_{config.hold_ms, config.double_ms} {}

PressRouter::Found PressRouter::lookup(uint32_t code) const {
    const Profile* active = active_.load();
    // While paused, layers are not searched. The button that paused is tried first, since the
    // active profile may have changed meanwhile and need not hold it; another button is found only
    // if it can pause too.
    if (paused_.load()) {
        if (pauser_.button != nullptr && codes_match(code, pauser_.button->code)) {
            return pauser_;
        }
        const Button* button = button_of(active, code);
        if (button != nullptr && acts_as(*active, *button, EngineAction::pause_bindings)) {
            return {active, button};
        }
        return {};
    }
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        // Searched from the newest layer down: with layers A then B held, a code bound in both
        // belongs to B, and one bound in neither falls through to the active profile.
        if (const Button* button = button_of(layer->profile, code)) {
            return {layer->profile, button};
        }
    }
    return {active, button_of(active, code)};
}

PressRouter::Answer PressRouter::press(std::size_t slot, uint32_t code, uint32_t time, uint64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    tick_locked(now);
    // The second press of a double click, or a press whose release never came, belongs to the press it follows.
    for (Tracked& tracked : tracked_) {
        if (tracked.slot == slot) {
            tracked.down = true;
            if (const std::optional<Gesture> gesture = tracked.tracker.press(now)) {
                act(*gesture, {tracked.profile, tracked.button}, slot, tracked.code, tracked.time, true);
            }
            return {true, true};
        }
    }
    const Found found = lookup(code);
    if (found.button == nullptr) {
        return {};
    }
    if (found.button->click_only() || is_wheel_code(code)) {
        // A click-only button may have just begun a layer, which its release has to end, so a
        // change in the number of layers asks for that release. A wheel code passes down as false
        // and therefore begins no layer.
        const std::size_t layers_before = layers_.size();
        act(Gesture::click, found, slot, code, time, !is_wheel_code(code));
        return {true, layers_.size() != layers_before};
    }
    Tracked tracked{slot,
                    found.profile,
                    found.button,
                    code,
                    time,
                    GestureTracker(found.button->action_of(Gesture::hold) >= 0,
                                   found.button->action_of(Gesture::double_click) >= 0, times_),
                    true};
    tracked.tracker.press(now);
    tracked_.push_back(tracked);
    if (tracked.tracker.deadline()) {
        output_.deadline_set();
    }
    return {true, true};
}

void PressRouter::release(std::size_t slot, uint64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    tick_locked(now);
    // Done after tick_locked, which may just have begun a layer for this slot from an overdue
    // hold, and before the release's own gesture, which acts with down false and adds none.
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [slot](const Layer& l) { return l.slot == slot; }),
                  layers_.end());
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
        Tracked& tracked = tracked_[i];
        if (tracked.slot != slot) {
            continue;
        }
        tracked.down = false;
        // Copied because the erase below destroys the entry whose values act still needs.
        const Tracked copy = tracked;
        const std::optional<Gesture> gesture = tracked.tracker.release(now);
        if (tracked.tracker.idle()) {
            tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (tracked.tracker.deadline()) {
            output_.deadline_set();
        }
        if (gesture) {
            act(*gesture, {copy.profile, copy.button}, slot, copy.code, copy.time, false);
        }
        return;
    }
}

void PressRouter::tick(uint64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    tick_locked(now);
}

void PressRouter::tick_locked(uint64_t now) {
    for (std::size_t i = 0; i < tracked_.size();) {
        // The entry is copied and, once idle, erased before act runs. The index stays put after an
        // erase, as the next entry has moved into its place: with two entries and the first idle,
        // index 0 is read twice.
        const Tracked copy = tracked_[i];
        const std::optional<Gesture> gesture = tracked_[i].tracker.tick(now);
        if (tracked_[i].tracker.idle()) {
            tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
        if (gesture) {
            act(*gesture, {copy.profile, copy.button}, copy.slot, copy.code, copy.time, copy.down);
        }
    }
}

// The earliest deadline wins: entries due at 500 and 420 give 420.
std::optional<uint64_t> PressRouter::next_deadline() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<uint64_t> next;
    for (const Tracked& tracked : tracked_) {
        const std::optional<uint64_t> deadline = tracked.tracker.deadline();
        if (deadline && (!next || *deadline < *next)) {
            next = deadline;
        }
    }
    return next;
}

void PressRouter::act(Gesture gesture, const Found& found, std::size_t slot, uint32_t code, uint32_t time, bool down) {
    const int place = found.button->action_of(gesture);
    if (place < 0) {
        // Only a click can lack an action: the button keeps its own job.
        if (!paused_.load()) {
            output_.replay(code, time);
        }
        return;
    }
    const Binding& binding = found.profile->bindings[static_cast<std::size_t>(place)];
    const auto action = static_cast<EngineAction>(binding.action);
    // A button that pauses may bind something else to another gesture; that gesture does nothing
    // until the pause ends.
    if (paused_.load() && action != EngineAction::pause_bindings) {
        return;
    }
    const Profile* target =
        binding.target_profile >= 0 ? &config_.profiles[static_cast<std::size_t>(binding.target_profile)] : nullptr;
    switch (action) {
    case EngineAction::shift_while_held:
        // A layer lasts while its button is held: one that acts after the release (a click told apart from a
        // double click) has nothing to hold.
        if (down && target != nullptr) {
            layers_.push_back({slot, target});
        }
        break;
    case EngineAction::switch_profile:
        // exchange returns the previous profile, so switching to the one already active announces
        // nothing.
        if (target != nullptr && active_.exchange(target) != target) {
            announce();
        }
        break;
    case EngineAction::pause_bindings:
        if (paused_.load()) {
            paused_.store(false);
            pauser_ = {};
        } else {
            paused_.store(true);
            pauser_ = found;
            // Layers held at this moment do not come back when the pause ends; their buttons must
            // be pressed again.
            layers_.clear();
        }
        announce();
        break;
    default:
        output_.run(binding, code, time);
        break;
    }
}

bool PressRouter::choose(const Profile* profile) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Held layers and a pause stay as they are; only the profile beneath them changes.
    if (active_.exchange(profile) == profile) {
        return false;
    }
    announce();
    return true;
}

std::vector<uint32_t> PressRouter::bound_codes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bound_codes_locked();
}

std::vector<uint32_t> PressRouter::bound_codes_locked() const {
    std::vector<uint32_t> codes;
    const Profile* active = active_.load();
    if (paused_.load()) {
        if (pauser_.button != nullptr) {
            codes.push_back(pauser_.button->code);
        }
        if (active != nullptr) {
            for (const Button& button : active->buttons) {
                if (acts_as(*active, button, EngineAction::pause_bindings) &&
                    std::find(codes.begin(), codes.end(), button.code) == codes.end()) {
                    codes.push_back(button.code);
                }
            }
        }
        return codes;
    }
    if (active == nullptr) {
        return codes;
    }
    // Every profile a layer may bring, and the layers those bring in turn, is bound ahead: a press that comes the
    // moment a layer begins finds its codes already taken.
    std::vector<const Profile*> reached{active};
    // Walks by index because reached grows inside the loop. The search before each push makes
    // cycles end: if A shifts to B, and B to A and C, reached becomes A, B, C and the walk stops.
    for (std::size_t i = 0; i < reached.size(); ++i) {
        add_codes(*reached[i], codes);
        for (const Binding& binding : reached[i]->bindings) {
            if (binding.action != static_cast<int32_t>(EngineAction::shift_while_held) || binding.target_profile < 0) {
                continue;
            }
            const Profile* layer = &config_.profiles[static_cast<std::size_t>(binding.target_profile)];
            if (std::find(reached.begin(), reached.end(), layer) == reached.end()) {
                reached.push_back(layer);
            }
        }
    }
    return codes;
}

// Called with mutex_ held, hence the locked form: bound_codes would try to take it again.
void PressRouter::announce() { output_.in_force_changed(bound_codes_locked()); }

} // namespace quillet::engine
