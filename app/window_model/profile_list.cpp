/*
 * Turns stored profiles into selector rows and tracks the shown profile by row and by id. reset()
 * replaces the rows but keeps both; show() sets them together, and id_after_delete() moves them on
 * before the reload that must follow.
 */
#include "app/window_model/profile_list.h"

#include <algorithm>
#include <utility>

namespace quillet::window_model {

int ProfileList::reset(QVector<store::ProfileRow> rows, const QString& first_row_text, int select_id) {
    profiles = std::move(rows);
    add_text = first_row_text;
    int chosen = -1;
    for (int i = 0; i < profiles.size(); ++i) {
        const store::ProfileRow& profile = profiles[i];
        // The loop runs on after a match, so the last one wins.
        if ((select_id == -1 && profile.type == 1) || (select_id != -1 && profile.id == select_id)) {
            chosen = kFirstProfileRow + i;
        }
    }
    if (chosen < 0) {
        chosen = has_profiles() ? kFirstProfileRow : kAddRow;
    }
    return chosen;
}

QString ProfileList::row_text(int row) const {
    if (row == kAddRow) {
        return add_text;
    }
    return is_profile_row(row) ? at(row).name : QString();
}

int ProfileList::row_named(const QString& name) const {
    for (int row = row_count() - 1; row >= 0; --row) {
        if (row_text(row) == name) {
            return row;
        }
    }
    return -1;
}

bool ProfileList::name_taken(const QString& name) const { return row_named(name) >= 0; }

bool ProfileList::name_taken_by_another(const QString& name, int profile_id) const {
    const int row = row_named(name);
    // Row 0 has no profile id, so its text counts as taken for every profile.
    return row >= 0 && (!is_profile_row(row) || at(row).id != profile_id);
}

// With two profiles (rows 2 and 3), arguments 0 and 0 and a shown row of 4, the result is -1.
int ProfileList::row_to_show(int current_row, int requested_row) const {
    int row = std::max(current_row, requested_row);
    if (row < kFirstProfileRow) {
        row = shown;
    }
    // A rebuilt selector may hold fewer rows than the last shown one; then nothing is shown.
    return is_profile_row(row) ? row : -1;
}

int ProfileList::show(int row) {
    const int before = shown;
    shown = row;
    shown_profile_id = at(row).id;
    return before;
}

int ProfileList::id_after_delete(int row) {
    if (!is_profile_row(row) || at(row).id != shown_profile_id) {
        return shown_profile_id;
    }
    shown = kAddRow;
    shown_profile_id = -1;
    if (profiles.size() > 1) {
        // With rows 2 to 4, deleting a shown row 4 selects the id in row 3, and so does deleting a
        // shown row 2.
        shown_profile_id = at(row == kFirstProfileRow ? kFirstProfileRow + 1 : row - 1).id;
    }
    return shown_profile_id;
}

} // namespace quillet::window_model
