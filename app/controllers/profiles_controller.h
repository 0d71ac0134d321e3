#pragma once
// The profiles as the window works on them: the selector's rows, which profile is shown (its keymap handed to the
// buttons page, and marked in the database as the current one), and adding, editing and deleting profiles.

#include "app/controllers/change.h"
#include "app/window_model/profile_list.h"
#include "app/window_model/shown_bindings.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

namespace quillet::controllers {

class ProfilesController {
    Q_DECLARE_TR_FUNCTIONS(ProfilesController)

public:
    ProfilesController(QSqlDatabase& db, window_model::ShownBindings& bindings);

    const window_model::ProfileList& list() const { return profiles; }

    // Reads the profiles anew; `add_text` is the first row's text. Returns the row the selector goes to (see
    // ProfileList::reset); the shown profile stays until the next show.
    int reload(int select_id, const QString& add_text);

    // What show did: the row now shown (-1: none, the buttons page shows nothing bound) and the one whose mark goes.
    struct Shown {
        int row = -1;
        int unmarked_row = -1;
        // The profile's keymap table was made anew or renamed; the selector's item keeps the new name.
        bool keymap_changed = false;
        // Marking it as the current profile did not reach the database.
        bool mark_failed = false;
    };
    // Shows the profile of ProfileList::row_to_show(current_row, requested_row): marked current in the database, its
    // keymap table made where it has none, and its bindings handed to the buttons page.
    Shown show(int current_row, int requested_row);

    // After a language change: the first row's new text.
    void retranslate(const QString& add_text) { profiles.set_add_text(add_text); }

    // The selector's tooltip for a profile row: its kind, with the executable it is bound to.
    QString kind_text(int row) const;
    // The second line of a profile row in the selector's list: its kind ("standard", "for game.exe") and, for the
    // shown profile, that it applies where no application profile matches.
    QString row_kind(int row) const;
    // The main page's line naming the profile that applies where no application profile matches: the shown one.
    QString fallback_line() const;

    Change add(const QString& name, const QString& exe);
    // Renames the profile of `row` and binds it to `exe` (empty: a standard profile); the shown profile stays shown.
    Change edit(int row, const QString& name, const QString& exe);
    // What deleting the profile of `row` would also undo: the number of other profiles' bindings that shift or switch
    // to it.
    int bindings_naming(int row) const;
    // Deletes the profile of `row` and its keymap table; a deleted shown profile hands over (ProfileList::
    // id_after_delete), a failed delete keeps showing it.
    Change remove(int row);

private:
    QSqlDatabase& db;
    window_model::ShownBindings& bindings;
    window_model::ProfileList profiles;
};

} // namespace quillet::controllers
