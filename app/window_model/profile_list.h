#pragma once
// What the profile selector holds, without the selector: two rows of its own ("Add profile" and a separator), then
// one row per profile in the store's order, and which of them is shown. The rules of the selector live here: the
// row a rebuild lands on, the names a profile may not take, and the profile shown after a delete.

#include "app/store/profile_store.h"

#include <QString>
#include <QVector>

namespace quillet::window_model {

class ProfileList {
public:
    static constexpr int kAddRow = 0;
    static constexpr int kSeparatorRow = 1;
    static constexpr int kFirstProfileRow = 2;

    // New rows from the store. `add_text` is row 0's text, which no profile may take. Returns the row the
    // selector goes to: the row of `select_id`, or for -1 the (last) current profile; failing that the first
    // profile, or row 0 when there is none. The shown row is left as it was: the next show() moves it.
    int reset(QVector<store::ProfileRow> profiles, const QString& add_text, int select_id);

    // Row 0's text in another language; the rows stay as they are.
    void set_add_text(const QString& text) { add_text = text; }

    int row_count() const { return kFirstProfileRow + profiles.size(); }
    bool has_profiles() const { return !profiles.isEmpty(); }
    bool is_profile_row(int row) const { return row >= kFirstProfileRow && row < row_count(); }
    // Only for a profile row.
    const store::ProfileRow& at(int row) const { return profiles[row - kFirstProfileRow]; }
    QString row_text(int row) const;

    // A new profile may take no row's text, that of row 0 included (exact, case-sensitive).
    bool name_taken(const QString& name) const;
    // A renamed profile may keep its own name but take no other row's.
    bool name_taken_by_another(const QString& name, int profile_id) const;

    // The row to show when the selector stands on `current_row` and `requested_row` was asked for (the larger of
    // the two); a row without a profile falls back to the shown one. -1: no profile is to be shown.
    int row_to_show(int current_row, int requested_row) const;
    // Makes a profile row the shown one; returns the row shown before, whose mark is to go.
    int show(int row);
    // The shown row (0 while none is) and its profile's id (-1 while none is).
    int shown_row() const { return shown; }
    int shown_id() const { return shown_profile_id; }

    // After the profile of `row` is deleted: the id to select when the selector is rebuilt. Deleting the shown
    // profile hands over to the one above it, or to the one below when it was the first; with none left, -1.
    int id_after_delete(int row);

    // The keymap table a profile got when it was first shown.
    void set_keymap(int row, const QString& table) { profiles[row - kFirstProfileRow].keymap = table; }

private:
    // The bottom-most row whose text is `name`, -1 when none.
    int row_named(const QString& name) const;

    QVector<store::ProfileRow> profiles;
    QString add_text;
    int shown = kAddRow;
    int shown_profile_id = -1;
};

} // namespace quillet::window_model
