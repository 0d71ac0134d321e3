#pragma once
// Brings a database an older program made to the form this program makes. The older form stays readable by the
// check of a database's schema, so a database or backup of that form opens, and is migrated right after.

#include <QSqlDatabase>

namespace quillet::store {

// In one transaction, every keymap table gets the columns an older program did not make (their values NULL, which
// reads as before: no argument line, no shortcut, no target). Nothing else is touched, so every row keeps its
// meaning; the gestures and options tables are made by their first write, as every table is. A database already in this
// form is left as it is. false, with everything rolled back and the failing statement and its reason logged, when it
// could not.
bool migrate_database(QSqlDatabase& db);

} // namespace quillet::store
