#include "app/controllers/backup_controller.h"

#include <QDir>

namespace quillet::controllers {

BackupController::BackupController(QSqlDatabase& db, const QString& config_folder)
    : db(db), config_folder(config_folder) {}

QString BackupController::proposed_name(const QDateTime& when) { return store::proposed_backup_name(when); }

bool BackupController::back_up(const QString& chosen, store::BackupFault& fault) {
    fault = store::BackupFault();
    const QString target = store::with_backup_extension(chosen);
    if (store::write_backup(db, target, &fault)) {
        return true;
    }
    qWarning("backup not written to %s: %s", qPrintable(QDir::toNativeSeparators(target)),
             qPrintable(store::fault_log_text(fault)));
    return false;
}

store::RestoreResult BackupController::restore(const QString& chosen, store::BackupFault& fault) {
    fault = store::BackupFault();
    const store::RestoreResult outcome = store::restore_backup(db, config_folder, chosen, &fault);
    if (outcome != store::RestoreResult::restored) {
        qWarning("backup %s not restored: %s", qPrintable(QDir::toNativeSeparators(chosen)),
                 qPrintable(store::fault_log_text(fault)));
    }
    return outcome;
}

QString BackupController::cause_text(const store::BackupFault& fault) {
    const QString path = QDir::toNativeSeparators(fault.path);
    const QString& object = fault.schema.object;
    using Kind = store::BackupFault::Kind;
    switch (fault.kind) {
    case Kind::none:
        break;
    case Kind::exists:
        return tr("The file %1 exists already; a backup never replaces a file.").arg(path);
    case Kind::no_folder:
        return tr("The folder %1 does not exist.").arg(path);
    case Kind::missing:
        return tr("The file %1 does not exist.").arg(path);
    case Kind::no_permission:
        return tr("No permission: %1 cannot be written or read.").arg(path);
    case Kind::no_room:
        return tr("No room on the disk of %1.").arg(path);
    case Kind::not_regular:
        return tr("%1 is not a regular file.").arg(path);
    case Kind::empty:
        return tr("%1 is empty.").arg(path);
    case Kind::not_database:
        return tr("%1 is not a database, or a damaged one.").arg(path);
    case Kind::damaged:
        return tr("%1 fails SQLite's integrity check: it is damaged.").arg(path);
    case Kind::foreign:
        switch (fault.schema.fault) {
        case store::SchemaFault::no_program_tables:
            return tr("%1 holds neither profiles nor macros.").arg(path);
        case store::SchemaFault::unknown_table:
            return tr("%1 holds the table \"%2\", which quillet does not make.").arg(path, object);
        case store::SchemaFault::wrong_columns:
            return tr("In %1 the table \"%2\" has other columns than quillet makes.").arg(path, object);
        case store::SchemaFault::view:
            return tr("%1 holds the view \"%2\", which quillet does not make.").arg(path, object);
        case store::SchemaFault::trigger:
            return tr("%1 holds the trigger \"%2\", which would run by itself.").arg(path, object);
        case store::SchemaFault::unreadable:
        case store::SchemaFault::none:
            return tr("%1 is not a database, or a damaged one.").arg(path);
        }
        break;
    case Kind::not_replaced:
        return tr("The database %1 could not be replaced or opened again.").arg(path);
    case Kind::replaced:
        return tr("Another program replaced the database %1; choose first which configuration to keep.").arg(path);
    case Kind::other:
        return tr("%1: %2").arg(path, fault.detail);
    }
    return QString();
}

} // namespace quillet::controllers
