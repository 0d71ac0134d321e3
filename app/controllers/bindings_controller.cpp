#include "app/controllers/bindings_controller.h"

#include "app/store/keymap_store.h"

#include <QDir>
#include <QFileInfo>

namespace quillet::controllers {

namespace {

// Item values of the panel: actions are 1000 + code, macros 2000 + their row in the macros list.
constexpr int kActionItemBase = 1000;
constexpr int kMacroItemBase = 2000;

// The panel's rows, in the order of their codes.
constexpr ActionCode kPanelActions[] = {
    ActionCode::default_behavior, ActionCode::left_button, ActionCode::right_button,
    ActionCode::middle_button,    ActionCode::forward,     ActionCode::back,
    ActionCode::run_application,  ActionCode::open_folder, ActionCode::macro,
    ActionCode::paste_text,
};

// How much of a target the panel's checked row and a tooltip name.
constexpr int kPanelTextChars = 18;
constexpr int kTooltipTextChars = 120;

BindingsController::Write written(bool ok) {
    return ok ? BindingsController::Write::written : BindingsController::Write::failed;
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
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
    case ActionCode::pause_bindings:
        // Not among the ten the action panel shows.
        break;
    }
    return QString();
}

QVector<PanelRow> BindingsController::action_rows(int key) const {
    const ActionCode current = bindings.action(key);
    QVector<PanelRow> rows;
    for (const ActionCode action : kPanelActions) {
        const bool marked = action == current;
        rows.append({row_text(action, key), marked, kActionItemBase + static_cast<int>(action),
                     marked ? target_text(key, true) : QString()});
    }
    return rows;
}

QString BindingsController::row_text(ActionCode action, int key) const {
    const QString target = action == bindings.action(key) ? target_text(key, false) : QString();
    return target.isEmpty() ? action_name(action) : QStringLiteral("%1: %2").arg(action_name(action), target);
}

QString BindingsController::marker_tip(int key) const {
    if (!bindings.has_key(key)) {
        return QString();
    }
    const QString name = bindings.model_key(key).name;
    const QString action = action_name(bindings.action(key));
    if (bindings.action(key) == ActionCode::default_behavior || action.isEmpty()) {
        return name;
    }
    const QString target = target_text(key, true);
    return name + QLatin1Char('\n') + (target.isEmpty() ? action : QStringLiteral("%1: %2").arg(action, target));
}

QString BindingsController::first_words(const QString& text, int max_chars) {
    const QString line = text.simplified();
    if (line.size() <= max_chars) {
        return line;
    }
    const int space = line.lastIndexOf(QLatin1Char(' '), max_chars);
    return line.left(space > 0 ? space : max_chars) + QChar(0x2026);
}

QString BindingsController::target_text(int key, bool whole) const {
    const store::KeymapRow& row = bindings.stored(key);
    switch (bindings.action(key)) {
    case ActionCode::run_application: {
        const QString program = whole ? QDir::toNativeSeparators(row.exe) : QFileInfo(row.exe).fileName();
        return row.args.isEmpty() || !whole ? program : program + QLatin1Char(' ') + row.args;
    }
    case ActionCode::open_folder: {
        const QString name = QFileInfo(row.exe).fileName();
        return whole || name.isEmpty() ? QDir::toNativeSeparators(row.exe) : name;
    }
    case ActionCode::macro:
        return row.macro;
    case ActionCode::paste_text:
        return first_words(row.txt, whole ? kTooltipTextChars : kPanelTextChars);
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
    }
    return choice;
}

BindingQuestion BindingsController::question(ActionCode action) const {
    BindingQuestion question;
    const std::optional<window_model::BindingTarget> target = bindings.target();
    if (!target) {
        return question;
    }
    using Kind = BindingQuestion::Kind;
    switch (action) {
    case ActionCode::default_behavior:
    case ActionCode::left_button:
    case ActionCode::right_button:
    case ActionCode::middle_button:
    case ActionCode::forward:
    case ActionCode::back:
        question.kind = Kind::write;
        break;
    case ActionCode::run_application:
        question.kind = Kind::program;
        if (bindings.action(target->key) == ActionCode::run_application) {
            question.current = store::binding_values(db, target->table, target->key).exe;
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
        const QString bound = store::binding_values(db, target->table, target->key).macro;
        for (int row = 0; row < macros.count(); ++row) {
            const QString& name = macros.at(row).name;
            question.rows.append({name, !bound.isEmpty() && name == bound, kMacroItemBase + row, QString()});
        }
        break;
    }
    case ActionCode::paste_text:
        question.kind = Kind::text;
        question.current = store::binding_values(db, target->table, target->key).txt;
        break;
    case ActionCode::keyboard_shortcut:
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
    case ActionCode::pause_bindings:
        // The action panel offers none of these.
        break;
    }
    return question;
}

BindingsController::Write BindingsController::apply(ActionCode action, const QString& value) {
    const std::optional<window_model::BindingTarget> target = bindings.target();
    if (!target) {
        return Write::skipped;
    }
    const QString& table = target->table;
    const int key = target->key;
    const uint32_t code = target->code;
    switch (action) {
    case ActionCode::default_behavior:
        return written(store::clear_binding(db, table, key));
    case ActionCode::left_button:
    case ActionCode::right_button:
    case ActionCode::middle_button:
    case ActionCode::forward:
    case ActionCode::back:
        return written(store::bind_button(db, table, key, code, action));
    case ActionCode::run_application:
    case ActionCode::open_folder:
        return written(store::bind_path(db, table, key, code, action, value));
    case ActionCode::paste_text:
        return written(store::bind_text(db, table, key, code, value));
    case ActionCode::macro:
    case ActionCode::keyboard_shortcut:
    case ActionCode::shift_while_held:
    case ActionCode::switch_profile:
    case ActionCode::pause_bindings:
        break;
    }
    return Write::skipped;
}

BindingsController::Write BindingsController::apply_macro(int macro_row) {
    const std::optional<window_model::BindingTarget> target = bindings.target();
    if (!target || !macros.is_row(macro_row) || macros.at(macro_row).name.isEmpty()) {
        return Write::skipped;
    }
    return written(store::bind_macro(db, target->table, target->key, target->code, macros.at(macro_row).name));
}

} // namespace quillet::controllers
