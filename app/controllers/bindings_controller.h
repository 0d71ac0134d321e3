#pragma once
// The buttons page's bindings as the window works on them: the markers of the chosen model's keys, the action
// panel of the selected key with its gesture (click, hold, double click) and its rows, what the window must ask
// before a binding is written, and the writing: a click into the profile's keymap table, a hold or a double click
// into the gestures table.

#include "app/store/options_store.h"
#include "app/window_model/macro_list.h"
#include "app/window_model/shown_bindings.h"
#include "common/action_codes.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <cstdint>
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

// What the window asks the user before an action can be written for the selected key's chosen gesture.
struct BindingQuestion {
    enum class Kind {
        none,        // nothing to bind to (no key selected, no code, no keymap table, no such action)
        write,       // nothing to ask: write it (apply with no value)
        program,     // a program to run and its argument line; `current` and `arguments` are bound now, if any
        folder,      // a folder to open
        macro,       // a macro from the panel's macro rows (`rows`)
        no_macros,   // a macro, but there is none yet
        text,        // the text to paste; `current` is the one stored now
        shortcut,    // a key combination; `keys` is the one bound now, 0 for none
        profile,     // another profile from the panel's profile rows (`rows`), for a layer or a switch
        no_profiles, // a layer or a switch, but there is no other profile
    };
    Kind kind = Kind::none;
    QString current;
    QString arguments;
    uint32_t keys = 0;
    QVector<PanelRow> rows;
};

// One of the panel's gesture buttons: its text, whether the key does something on it, whether the panel binds it
// now, and whether it can be chosen (`why_not` says why not).
struct GestureTab {
    window_model::Gesture gesture = window_model::Gesture::click;
    QString text;
    bool bound = false;
    bool chosen = false;
    bool offered = true;
    QString why_not;
};

class BindingsController {
    Q_DECLARE_TR_FUNCTIONS(BindingsController)

public:
    enum class Write { skipped, written, failed };

    BindingsController(QSqlDatabase& db, const window_model::MacroList& macros);

    window_model::ShownBindings& shown() { return bindings; }

    // The action panel's text for an Action code; empty for a code no action has.
    static QString action_name(ActionCode action);
    static QString gesture_name(window_model::Gesture gesture);

    // What a gesture of a key does, as a row names it (`whole` false: a file name, the text's first words) or a
    // tooltip does (the whole path and line): the action's name, then what it runs, opens, plays or pastes ("Macro:
    // Copy line"); a shortcut with its combination, a layer or a switch with the profile it names.
    QString bound_text(const window_model::ShownAction& bound, bool whole) const;
    // A marker's tooltip: the button's name and, for a bound key of the shown profile, what it does with its target
    // ("Run application: /usr/bin/xterm"); a key with a hold or a double click has a line per gesture that does
    // something, each named ("Hold: Pause bindings"), the click first.
    QString marker_tip(int key) const;

    // The panel's gesture buttons for the selected key, in the order click, hold, double click.
    QVector<GestureTab> gesture_tabs() const;
    // The panel now binds `gesture` of the selected key, unless its tab is not offered: a wheel notch is only
    // clicked (a hold or double click stored for one can still be chosen, to be given back).
    void choose_gesture(window_model::Gesture gesture);

    // The action panel of `key` for the chosen gesture, one row per action in the order of their codes. The row of
    // the gesture's current action names what it does, as bound_text does.
    QVector<PanelRow> action_rows(int key) const;
    // The text of the panel row of `action` for `key`, as action_rows makes it.
    QString row_text(ActionCode action, int key) const;

    // The first words of a text to paste, on one line, cut after a word to at most `max_chars` (with "…").
    static QString first_words(const QString& text, int max_chars);

    // What a panel item stands for: an action, the macro of a row of the macros list, or a row of the profile list
    // the last profile question offered.
    struct PanelChoice {
        std::optional<ActionCode> action;
        int macro_row = -1;
        int profile_row = -1;
    };
    static PanelChoice choice(int item);

    // A question for a layer or a switch remembers which of the two it asked for and the profiles it offered.
    BindingQuestion question(ActionCode action);
    // Writes `action` for the selected key's chosen gesture, with the program or folder path or the text the
    // question asked for.
    Write apply(ActionCode action, const QString& value = QString());
    // "Run application" with its argument line (empty for none).
    Write apply_program(const QString& path, const QString& arguments);
    Write apply_shortcut(uint32_t keys);
    // Binds the selected key to the macro of a row of the macros list.
    Write apply_macro(int macro_row);
    // Binds the selected key to the layer or switch of the last profile question, naming the profile of its row.
    Write apply_profile(int profile_row);

    // The thresholds that tell a click from a hold and from a double click, as stored (the defaults where none is).
    store::GestureTimes gesture_times() const;
    // Stores the thresholds when they differ from the stored ones, so a database whose thresholds were never changed
    // stays as it was. Failed when a value is out of range (nothing is stored) or the store failed.
    Write save_gesture_times(const store::GestureTimes& times);

private:
    Write write(const window_model::BindingTarget& target, const window_model::ShownAction& what);
    QString profile_name(int id) const;
    bool wheel_key(int key) const;
    // What a gesture's action acts on, for the panel (short: a file name, the text's first words) or the tooltip.
    QString target_text(const window_model::ShownAction& bound, bool whole) const;

    QSqlDatabase& db;
    const window_model::MacroList& macros;
    window_model::ShownBindings bindings;
    // What the last profile question offered.
    ActionCode profile_action = ActionCode::default_behavior;
    QVector<int> offered_profiles;
};

} // namespace quillet::controllers
