#pragma once
// What the macros list holds, without the list: the user's macros in the store's order (the program's reserved
// ones never show), with the rules of the list: the row a reload lands on, names taken, and the macro selected
// after a delete.

#include "app/store/macro_store.h"

#include <QString>
#include <QVector>

namespace quillet::window_model {

class MacroList {
public:
    // New rows from the store, reserved macros left out. Returns the row to make current: that of `select_id`,
    // else the first; -1 when nothing is listed.
    int reset(const QVector<store::MacroRow>& rows, int select_id);

    int count() const { return macros.size(); }
    bool is_row(int row) const { return row >= 0 && row < macros.size(); }
    // Only for a listed row.
    const store::MacroRow& at(int row) const { return macros[row]; }

    // Exact and case-sensitive, among the listed macros.
    bool name_taken(const QString& name) const;

    // After the macro of `row` is deleted: the id to select, that of the macro above it, or of the second one
    // when the first went; -1 when it was the only one.
    int id_after_delete(int row) const;

    void set_data_table(int row, const QString& table) { macros[row].data = table; }
    void set_script(int row, const QString& script) { macros[row].script = script; }

private:
    QVector<store::MacroRow> macros;
};

} // namespace quillet::window_model
