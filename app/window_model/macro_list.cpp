/*
 * Filters the stored macros into the listed rows and answers questions about them. Row numbers
 * count listed macros only, so they can differ from positions in the store's result.
 */
#include "app/window_model/macro_list.h"

namespace quillet::window_model {

int MacroList::reset(const QVector<store::MacroRow>& rows, int select_id) {
    macros.clear();
    int chosen = -1;
    for (const store::MacroRow& row : rows) {
        if (row.name.startsWith(QLatin1String(store::kReservedMacroPrefix))) {
            continue;
        }
        if (select_id != -1 && row.id == select_id) {
            // The size before the append is the index this row is about to get.
            chosen = macros.size();
        }
        macros.append(row);
    }
    if (macros.isEmpty()) {
        return -1;
    }
    return chosen < 0 ? 0 : chosen;
}

bool MacroList::name_taken(const QString& name) const {
    for (const store::MacroRow& macro : macros) {
        if (macro.name == name) {
            return true;
        }
    }
    return false;
}

int MacroList::id_after_delete(int row) const {
    if (macros.size() <= 1) {
        return -1;
    }
    return macros[row > 0 ? row - 1 : 1].id;
}

} // namespace quillet::window_model
