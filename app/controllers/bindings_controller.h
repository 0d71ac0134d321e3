#pragma once
// The buttons page's bindings as the window works on them: the markers of the chosen model's keys, the action
// panel of the selected key with its rows, what the window must ask before a binding is written, and the writing.

#include "app/window_model/macro_list.h"
#include "app/window_model/shown_bindings.h"
#include "common/action_codes.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

namespace quillet::controllers {

// One row of the action panel: its text, whether it is the key's current choice, the value its item carries, and
// its tooltip (the whole target of the key's current choice).
struct PanelRow {
    QString text;
    bool marked = false;
    int item = 0;
    QString tooltip;
};

// What the window asks the user before an action can be written for the selected key.
struct BindingQuestion {
    enum class Kind {
        none,      // nothing to bind to (no key selected, no code, no keymap table, no such action)
        write,     // nothing to ask: write it (apply with no value)
        program,   // a program to run; `current` is the one bound now, when it is one
        folder,    // a folder to open
        macro,     // a macro from the panel's macro rows (`rows`)
        no_macros, // a macro, but there is none yet
        text,      // the text to paste; `current` is the one stored now
    };
    Kind kind = Kind::none;
    QString current;
    QVector<PanelRow> rows;
};

class BindingsController {
    Q_DECLARE_TR_FUNCTIONS(BindingsController)

public:
    enum class Write { skipped, written, failed };

    BindingsController(QSqlDatabase& db, const window_model::MacroList& macros);

    window_model::ShownBindings& shown() { return bindings; }

    // The action panel's text for an Action code; empty for a code no action has.
    static QString action_name(ActionCode action);

    // The action panel of `key`, one row per action in the order of their codes. The row of the key's current
    // action keeps its text and names what it runs, opens, plays or pastes ("Macro: Copy line").
    QVector<PanelRow> action_rows(int key) const;
    // The text of the panel row of `action` for `key`, as action_rows makes it.
    QString row_text(ActionCode action, int key) const;

    // A marker's tooltip: the button's name and, for a bound key of the shown profile, its action with its target
    // on a second line ("Run application: /usr/bin/xterm").
    QString marker_tip(int key) const;

    // The first words of a text to paste, on one line, cut after a word to at most `max_chars` (with "…").
    static QString first_words(const QString& text, int max_chars);

    // What a panel item stands for: an action, or the macro of a row of the macros list.
    struct PanelChoice {
        std::optional<ActionCode> action;
        int macro_row = -1;
    };
    static PanelChoice choice(int item);

    BindingQuestion question(ActionCode action) const;
    // Writes `action` for the selected key, with the program or folder path or the text the question asked for.
    Write apply(ActionCode action, const QString& value = QString());
    // Binds the selected key to the macro of a row of the macros list.
    Write apply_macro(int macro_row);

private:
    // What the key's action acts on, for the panel (short: a file name, the text's first words) or the tooltip.
    QString target_text(int key, bool whole) const;

    QSqlDatabase& db;
    const window_model::MacroList& macros;
    window_model::ShownBindings bindings;
};

} // namespace quillet::controllers
