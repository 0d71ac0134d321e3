#pragma once
// New files are written beside their place under a name of their own and only then moved in by a rename, so a
// failure or a kill at any step leaves the file in that place as it was: old or new, never partly written and
// never missing.

#include <QString>

namespace quillet::store {

// A name for a new file in the same folder as `target`, so that moving it in is a rename on one file system.
QString new_file_beside(const QString& target);

// Removes what a write killed halfway left beside `target`: the files under the names new_file_beside gives it.
void remove_unfinished_beside(const QString& target);

// Moves a finished file to `target`, unless a file is there already.
bool move_into_free_place(const QString& finished, const QString& target);

// Moves a finished file over `target` in one step; false with the system's reason in `error` when given.
bool move_over(const QString& finished, const QString& target, QString* error = nullptr);

} // namespace quillet::store
