#include "app/controllers/backup_controller.h"

namespace quillet::controllers {

BackupController::BackupController(QSqlDatabase& db, const QString& config_folder)
    : db(db), config_folder(config_folder) {}

QString BackupController::proposed_name(const QDateTime& when) { return store::proposed_backup_name(when); }

bool BackupController::back_up(const QString& chosen) {
    return store::write_backup(db, store::with_backup_extension(chosen));
}

store::RestoreResult BackupController::restore(const QString& chosen) {
    return store::restore_backup(db, config_folder, chosen);
}

} // namespace quillet::controllers
