#pragma once
// The configuration the program runs on: its folders and the one connection to config/db.sqlite, open from start-up
// until the session goes away (it closes the connection then).

#include "app/store/config_folder.h"
#include "app/store/schema_check.h"

#include <QSqlDatabase>
#include <QString>

namespace quillet::controllers {

class ConfigSession {
public:
    explicit ConfigSession(store::ProgramFolders folders);
    ~ConfigSession();
    ConfigSession(const ConfigSession&) = delete;
    ConfigSession& operator=(const ConfigSession&) = delete;

    // Makes the config folder (filling a new per-user one with the shipped files) and opens the database: 0, or the
    // exit code the program must end with (-1). A database the schema check refuses is left closed and unchanged;
    // refusal() tells why.
    int open();

    const QString& program_folder() const { return program_folders.program; }
    const QString& config_folder() const { return program_folders.config; }
    const store::SchemaVerdict& refusal() const { return refused; }

    // The connection every controller reads and writes through; a restore replaces what it points at.
    QSqlDatabase& db() { return connection; }

private:
    store::ProgramFolders program_folders;
    QSqlDatabase connection;
    store::SchemaVerdict refused;
};

} // namespace quillet::controllers
