#pragma once
// Backup and restore of the whole configuration: the database copied out to a file the user chose, or replaced by
// a chosen backup (the database it replaces kept as the safety copy).

#include "app/store/backup_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace quillet::controllers {

class BackupController {
    Q_DECLARE_TR_FUNCTIONS(BackupController)

public:
    BackupController(QSqlDatabase& db, const QString& config_folder);

    // The file name the save dialog proposes for a backup made at `when`.
    static QString proposed_name(const QDateTime& when);

    // Writes the backup to `chosen`, with ".tavo" added when it lacks it; false when nothing was written, with the
    // cause in `fault` and in the log.
    bool back_up(const QString& chosen, store::BackupFault& fault);

    // Replaces the configuration with the backup `chosen`. Unless it was refused, the window reads every list anew.
    // Unless restored, the cause is in `fault` and in the log.
    store::RestoreResult restore(const QString& chosen, store::BackupFault& fault);

    // The cause of a failed backup or restore, in the words of the line the result message adds under its result.
    static QString cause_text(const store::BackupFault& fault);

private:
    QSqlDatabase& db;
    QString config_folder;
};

} // namespace quillet::controllers
