#include "app/controllers/bindings_controller.h"

#include "app/macro_text/shortcut_text.h"
#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/profile_store.h"
#include "common/macro_codes.h"

#include <QStringList>

#include <QDir>
#include <QFileInfo>

namespace quillet::controllers {

using window_model::BindingTarget;
using window_model::Gesture;
using window_model::ShownAction;

namespace {

// Item values of the panel: actions are 1000 + code, macros 2000 + their row in the macros list, profiles -1 - their
// row in the offered list (below every other item, whatever the number of macros).
constexpr int kActionItemBase = 1000;
constexpr int kMacroItemBase = 2000;

int profile_item(int row) { return -1 - row; }

// The panel's rows, in the order of their codes.
constexpr ActionCode kPanelActions[] = {
    ActionCode::default_behavior, ActionCode::left_button,       ActionCode::right_button,
    ActionCode::middle_button,    ActionCode::forward,           ActionCode::back,
    ActionCode::run_application,  ActionCode::open_folder,       ActionCode::macro,
    ActionCode::paste_text,       ActionCode::keyboard_shortcut, ActionCode::shift_while_held,
    ActionCode::switch_profile,   ActionCode::pause_bindings,
};

constexpr Gesture kGestureOrder[] = {Gesture::click, Gesture::hold, Gesture::double_click};
// How much of a target the panel's checked row and a tooltip name.
constexpr int kPanelTextChars = 18;
constexpr int kTooltipTextChars = 120;

BindingsController::Write written(bool ok) {
    return ok ? BindingsController::Write::written : BindingsController::Write::failed;
}

bool names_a_profile(ActionCode action) {
    return action == ActionCode::shift_while_held || action == ActionCode::switch_profile;
}

} // namespace

BindingsController::BindingsController(QSqlDatabase& db, const window_model::MacroList& macros)
    : db(db), macros(macros) {}

QString BindingsController::action_name(ActionCode action) {
    switch (action) {
    case ActionCode::default_behavior:
        return tr("Default behavior");
    case ActionCode::left_button:
        return tr("Left button");
    case ActionCode::right_button:
        return tr("Right button");
    case ActionCode::middle_button:
        return tr("Middle button");
    case ActionCode::forward:
        return tr("Forward");
    case ActionCode::back:
        return tr("Back");
    case ActionCode::run_application:
        return tr("Run application");
    case ActionCode::open_folder:
        return tr("Open folder");
    case ActionCode::macro:
        return tr("Macro");
    case ActionCode::paste_text:
        return tr("Paste text");
    case ActionCode::keyboard_shortcut:
        return tr("Keyboard shortcut");
    case ActionCode::shift_while_held:
        return tr("Shift while held: profile P");
    case ActionCode::switch_profile:
        return tr("Switch to profile P");
    case ActionCode::pause_bindings:
        return tr("Pause bindings");
    }
    return QString();
}

QString BindingsController::gesture_name(Gesture gesture) {
    switch (gesture) {
    case Gesture::click:
        return tr("Click");
    case Gesture::hold:
        return tr("Hold");
    case Gesture::double_click:
        return tr("Double click");
    }
    return QString();
}

QString BindingsController::profile_name(int id) const {
    for (const store::ProfileRow& profile : store::list_profiles(db)) {
        if (profile.id == id) {
            return profile.name;
        }
    }
    return QString();
}

QString BindingsController::bound_text(const ShownAction& bound, bool whole) const {
    switch (bound.action) {
    case ActionCode::keyboard_shortcut: {
        const QString keys = macro_text::shortcut_text(bound.keys);
        return keys.isEmpty() ? action_name(bound.action) : tr("Shortcut %1").arg(keys);
    }
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile: {
        // A profile that is gone leaves the placeholder: the store sends such a button back to its own job.
        const QString name = profile_name(bound.target);
        if (name.isEmpty()) {
            return action_name(bound.action);
        }
        return bound.action == ActionCode::shift_while_held ? tr("Shift while held: %1").arg(name)
                                                            : tr("Switch to profile %1").arg(name);
    }
    default: {
        const QString target = target_text(bound, whole);
        const QString action = action_name(bound.action);
        return target.isEmpty() ? action : QStringLiteral("%1: %2").arg(action, target);
    }
    }
}

QString BindingsController::marker_tip(int key) const {
    if (!bindings.has_key(key)) {
        return QString();
    }
    QStringList lines{bindings.model_key(key).name};
    const bool clicks_only = !bindings.has_gestures(key);
    for (const Gesture gesture : kGestureOrder) {
        const ShownAction& bound = bindings.bound(key, gesture);
        if (bound.action == ActionCode::default_behavior || action_name(bound.action).isEmpty()) {
            continue;
        }
        // A button that is only clicked reads as it always did; the gestures of one that is also held or
        // double-clicked are named.
        lines << (clicks_only ? QString() : gesture_name(gesture) + QStringLiteral(": ")) + bound_text(bound, true);
    }
    return lines.join(QLatin1Char('\n'));
}

QVector<GestureTab> BindingsController::gesture_tabs() const {
    QVector<GestureTab> tabs;
    const int key = bindings.selected_key();
    for (const Gesture gesture : kGestureOrder) {
        // The buttons are a third of the panel wide: the hold's and the double click's are named short.
        const QString text = gesture == Gesture::double_click ? tr("Double")
                             : gesture == Gesture::hold       ? tr("Hold", "gesture button")
                                                              : gesture_name(gesture);
        const bool bound = bindings.bound(key, gesture).action != ActionCode::default_behavior;
        const bool offered = gesture == Gesture::click || bound || !wheel_key(key);
        tabs.append({gesture, text, bound, gesture == bindings.gesture(), offered,
                     offered ? QString() : tr("A wheel notch acts at once: it is never held or double-clicked.")});
    }
    return tabs;
}

bool BindingsController::wheel_key(int key) const {
    return bindings.has_key(key) && is_wheel_code(bindings.model_key(key).code);
}

void BindingsController::choose_gesture(Gesture gesture) {
    for (const GestureTab& tab : gesture_tabs()) {
        if (tab.gesture == gesture && tab.offered) {
            bindings.choose_gesture(gesture);
        }
    }
}

QVector<PanelRow> BindingsController::action_rows(int key) const {
    const ShownAction& current = bindings.bound(key, bindings.gesture());
    QVector<PanelRow> rows;
    for (const ActionCode action : kPanelActions) {
        const bool marked = action == current.action;
        rows.append({row_text(action, key), marked, kActionItemBase + static_cast<int>(action),
                     marked ? target_text(current, true) : QString()});
    }
    return rows;
}

QString BindingsController::row_text(ActionCode action, int key) const {
    const ShownAction& bound = bindings.bound(key, bindings.gesture());
    return action == bound.action ? bound_text(bound, false) : action_name(action);
}

QString BindingsController::first_words(const QString& text, int max_chars) {
    const QString line = text.simplified();
    if (line.size() <= max_chars) {
        return line;
    }
    const int space = line.lastIndexOf(QLatin1Char(' '), max_chars);
    return line.left(space > 0 ? space : max_chars) + QChar(0x2026);
}

QString BindingsController::target_text(const ShownAction& bound, bool whole) const {
    switch (bound.action) {
    case ActionCode::run_application: {
        const QString program = whole ? QDir::toNativeSeparators(bound.exe) : QFileInfo(bound.exe).fileName();
        return bound.args.isEmpty() || !whole ? program : program + QLatin1Char(' ') + bound.args;
    }
    case ActionCode::open_folder: {
        const QString name = QFileInfo(bound.exe).fileName();
        return whole || name.isEmpty() ? QDir::toNativeSeparators(bound.exe) : name;
    }
    case ActionCode::macro:
        return bound.macro;
    case ActionCode::paste_text:
        return first_words(bound.txt, whole ? kTooltipTextChars : kPanelTextChars);
    case ActionCode::keyboard_shortcut:
        return macro_text::shortcut_text(bound.keys);
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
        return profile_name(bound.target);
    default:
        return QString();
    }
}

BindingsController::PanelChoice BindingsController::choice(int item) {
    PanelChoice choice;
    if (item >= kMacroItemBase) {
        choice.macro_row = item - kMacroItemBase;
    } else if (item >= kActionItemBase) {
        choice.action = static_cast<ActionCode>(item - kActionItemBase);
    } else if (item < 0) {
        choice.profile_row = -1 - item;
    }
    return choice;
}

BindingQuestion BindingsController::question(ActionCode action) {
    BindingQuestion question;
    const std::optional<BindingTarget> target = bindings.target();
    if (!target) {
        return question;
    }
    const ShownAction& bound = bindings.bound(target->key, target->gesture);
    using Kind = BindingQuestion::Kind;
    switch (action) {
    case ActionCode::default_behavior:
    case ActionCode::left_button:
    case ActionCode::right_button:
    case ActionCode::middle_button:
    case ActionCode::forward:
    case ActionCode::back:
    case ActionCode::pause_bindings:
        question.kind = Kind::write;
        break;
    case ActionCode::run_application:
        question.kind = Kind::program;
        if (bound.action == ActionCode::run_application) {
            question.current = bound.exe;
            question.arguments = bound.args;
        }
        break;
    case ActionCode::open_folder:
        question.kind = Kind::folder;
        break;
    case ActionCode::macro: {
        if (macros.count() == 0) {
            question.kind = Kind::no_macros;
            break;
        }
        question.kind = Kind::macro;
        for (int row = 0; row < macros.count(); ++row) {
            const QString& name = macros.at(row).name;
            question.rows.append(
                {name, !bound.macro.isEmpty() && name == bound.macro, kMacroItemBase + row, QString()});
        }
        break;
    }
    case ActionCode::paste_text:
        question.kind = Kind::text;
        question.current = bound.txt;
        break;
    case ActionCode::keyboard_shortcut:
        question.kind = Kind::shortcut;
        question.keys = bound.action == ActionCode::keyboard_shortcut ? bound.keys : 0;
        break;
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
        // Another profile of the selector's, never the shown one: a layer of itself would change nothing.
        profile_action = action;
        offered_profiles.clear();
        for (const store::ProfileRow& profile : store::list_profiles(db)) {
            if (profile.id == target->profile) {
                continue;
            }
            // A long name does not fit the panel: the tooltip holds it whole.
            question.rows.append({profile.name, bound.action == action && bound.target == profile.id,
                                  profile_item(offered_profiles.size()), profile.name});
            offered_profiles.append(profile.id);
        }
        question.kind = offered_profiles.isEmpty() ? Kind::no_profiles : Kind::profile;
        break;
    }
    return question;
}

BindingsController::Write BindingsController::write(const BindingTarget& target, const ShownAction& what) {
    if (target.gesture != Gesture::click) {
        store::GestureRow row;
        row.profile = target.profile;
        row.key = target.key;
        row.gesture = static_cast<int>(target.gesture);
        row.code = target.code;
        static_cast<store::BoundAction&>(row) = what;
        return written(store::set_gesture(db, row));
    }
    const QString& table = target.table;
    const int key = target.key;
    const uint32_t code = target.code;
    switch (what.action) {
    case ActionCode::default_behavior:
        return written(store::clear_binding(db, table, key));
    case ActionCode::left_button:
    case ActionCode::right_button:
    case ActionCode::middle_button:
    case ActionCode::forward:
    case ActionCode::back:
    case ActionCode::pause_bindings:
        return written(store::bind_button(db, table, key, code, what.action));
    case ActionCode::run_application:
        return written(store::bind_program(db, table, key, code, what.exe, what.args));
    case ActionCode::open_folder:
        return written(store::bind_path(db, table, key, code, what.action, what.exe));
    case ActionCode::macro:
        return written(store::bind_macro(db, table, key, code, what.macro));
    case ActionCode::paste_text:
        return written(store::bind_text(db, table, key, code, what.txt));
    case ActionCode::keyboard_shortcut:
        return written(store::bind_shortcut(db, table, key, code, what.keys));
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
        return written(store::bind_profile_action(db, table, key, code, what.action, what.target));
    }
    return Write::skipped;
}

BindingsController::Write BindingsController::apply(ActionCode action, const QString& value) {
    const std::optional<BindingTarget> target = bindings.target();
    if (!target) {
        return Write::skipped;
    }
    ShownAction what;
    what.action = action;
    switch (action) {
    case ActionCode::default_behavior:
    case ActionCode::left_button:
    case ActionCode::right_button:
    case ActionCode::middle_button:
    case ActionCode::forward:
    case ActionCode::back:
    case ActionCode::pause_bindings:
        break;
    case ActionCode::run_application:
    case ActionCode::open_folder:
        what.exe = value;
        break;
    case ActionCode::paste_text:
        what.txt = value;
        break;
    case ActionCode::macro:
    case ActionCode::keyboard_shortcut:
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
        // Each has a writer of its own, with the value it needs.
        return Write::skipped;
    }
    return write(*target, what);
}

BindingsController::Write BindingsController::apply_program(const QString& path, const QString& arguments) {
    const std::optional<BindingTarget> target = bindings.target();
    if (!target || path.isEmpty()) {
        return Write::skipped;
    }
    ShownAction what;
    what.action = ActionCode::run_application;
    what.exe = path;
    what.args = arguments;
    return write(*target, what);
}

BindingsController::Write BindingsController::apply_shortcut(uint32_t keys) {
    const std::optional<BindingTarget> target = bindings.target();
    if (!target || macro_text::shortcut_text(keys).isEmpty()) {
        return Write::skipped;
    }
    ShownAction what;
    what.action = ActionCode::keyboard_shortcut;
    what.keys = keys;
    return write(*target, what);
}

BindingsController::Write BindingsController::apply_macro(int macro_row) {
    const std::optional<BindingTarget> target = bindings.target();
    if (!target || !macros.is_row(macro_row) || macros.at(macro_row).name.isEmpty()) {
        return Write::skipped;
    }
    ShownAction what;
    what.action = ActionCode::macro;
    what.macro = macros.at(macro_row).name;
    return write(*target, what);
}

store::GestureTimes BindingsController::gesture_times() const {
    store::GestureTimes times;
    // An unreadable table is logged by the store and gives the defaults, which the engine would use too.
    store::read_gesture_times(db, times);
    return times;
}

BindingsController::Write BindingsController::save_gesture_times(const store::GestureTimes& times) {
    const store::GestureTimes stored = gesture_times();
    if (times.hold_ms == stored.hold_ms && times.double_ms == stored.double_ms) {
        return Write::skipped;
    }
    return written(store::write_gesture_times(db, times));
}

BindingsController::Write BindingsController::apply_profile(int profile_row) {
    const std::optional<BindingTarget> target = bindings.target();
    if (!target || !names_a_profile(profile_action) || profile_row < 0 || profile_row >= offered_profiles.size()) {
        return Write::skipped;
    }
    ShownAction what;
    what.action = profile_action;
    what.target = offered_profiles[profile_row];
    return write(*target, what);
}

} // namespace quillet::controllers
