#pragma once
// Backup and restore of the whole configuration: the database copied out to a file the user chose, or replaced by
// a chosen backup (the database it replaces kept as the safety copy).

#include "app/store/backup_file.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace quillet::controllers {

class BackupController {
public:
    BackupController(QSqlDatabase& db, const QString& config_folder);

    // The file name the save dialog proposes for a backup made at `when`.
    static QString proposed_name(const QDateTime& when);

    // Writes the backup to `chosen`, with ".tavo" added when it lacks it; false when nothing was written.
    bool back_up(const QString& chosen);

    // Replaces the configuration with the backup `chosen`. Unless it was refused, the window reads every list anew.
    store::RestoreResult restore(const QString& chosen);

private:
    QSqlDatabase& db;
    QString config_folder;
};

} // namespace quillet::controllers
