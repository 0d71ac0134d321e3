#pragma once
// What follows when another program has replaced the database file (database_file.h): the configuration the window
// shows lives on only in the open connection, and a new file, or none, has the database's place. The user keeps one
// of the two; the other is kept as the safety copy config/db.bak, so that restoring it undoes the choice, as after a
// restore. Nothing either side wrote is lost or damaged: the connection's old log was moved away before any of
// this, so the new file is read alone.

#include "app/store/backup_file.h"

#include <QSqlDatabase>
#include <QString>

namespace quillet::store {

enum class NewDatabaseFile {
    usable,   // a database the program starts on, which passes SQLite's integrity check
    unusable, // not a database, a damaged one, or one the schema check refuses
    missing,  // the path names nothing: the file was removed
};

struct SetAside {
    // The shown configuration is in the safety copy.
    bool shown_kept = false;
    NewDatabaseFile new_file = NewDatabaseFile::missing;
};

// For a connection whose file was replaced: writes the whole configuration it shows to the safety copy (and then
// drops its moved-away log, which the copy holds), and looks at the file that now has the database's place.
SetAside set_aside_shown(const QSqlDatabase& connection, const QString& config_folder);

// The new file becomes the database: the connection is closed and opened on it, the safety copy holding what was
// shown (set_aside_shown first). `refused` with nothing changed when the new file is not usable.
RestoreResult load_new_database(QSqlDatabase& connection, const QString& config_folder);

// The shown configuration stays: written through SQLite beside the database, it moves over the new file, which is
// first copied to the safety copy (through SQLite when it is a database, byte for byte otherwise). `refused` with
// nothing changed when either copy cannot be written.
RestoreResult keep_shown_database(QSqlDatabase& connection, const QString& config_folder);

} // namespace quillet::store
