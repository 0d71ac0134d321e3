/*
 * Keeps what the tray icon shows in step with the engine. The window's changes come in through
 * set_bindings and engine_started, the engine's through take_notice, and tooltip and the pause
 * queries read the resulting state. The active index refers to the names of the current run, so
 * engine_started stores the names and then has set_bindings forget the old index.
 */
#include "app/controllers/tray_controller.h"

#include "common/engine_extension.h"

namespace quillet::controllers {

void TrayController::set_bindings(Bindings bindings) {
    state = bindings;
    active.reset();
}

void TrayController::engine_started(const QStringList& profile_names) {
    names = profile_names;
    set_bindings(Bindings::on);
}

QString TrayController::take_notice(int32_t notice, int32_t value, bool wanted) {
    if (state != Bindings::on && state != Bindings::paused_by_button) {
        // Word from a run that was stopped since.
        return QString();
    }
    if (notice == QUILLET_NOTICE_PAUSED) {
        state = value != 0 ? Bindings::paused_by_button : Bindings::on;
        return QString();
    }
    // An index outside the names becomes -1, so tooltip can index names without a check of its
    // own. With names Desktop and Game, a first notice of 0 is silent, 1 then gives "Profile Game
    // is active", and 2 gives "No profile is active".
    if (notice != QUILLET_NOTICE_ACTIVE_PROFILE) {
        return QString();
    }
    const int32_t now = value >= 0 && value < names.size() ? value : -1;
    const bool changed = active.has_value() && *active != now;
    // Stored even when no text is wanted, so the tooltip stays current and the next notice is
    // compared with the latest profile.
    active = now;
    if (!wanted || !changed) {
        return QString();
    }
    return now < 0 ? tr("No profile is active") : tr("Profile %1 is active").arg(names[now]);
}

QString TrayController::tooltip() const {
    switch (state) {
    case Bindings::editing:
        return tr("quillet: bindings off while the window is open");
    case Bindings::on:
        if (!active) {
            return tr("quillet: bindings on");
        }
        return *active < 0 ? tr("quillet: bindings on, no profile")
                           : tr("quillet: bindings on, profile %1").arg(names[*active]);
    case Bindings::paused:
    case Bindings::paused_by_button:
        return tr("quillet: bindings paused");
    case Bindings::no_engine:
        return tr("quillet: bindings off, the engine library is not loaded");
    case Bindings::not_built:
        return tr("quillet: bindings off, the configuration could not be read");
    }
    return QString();
}

bool TrayController::pause_checked() const { return state == Bindings::paused || state == Bindings::paused_by_button; }

bool TrayController::pause_enabled() const {
    return state == Bindings::on || state == Bindings::paused || state == Bindings::paused_by_button;
}

} // namespace quillet::controllers
