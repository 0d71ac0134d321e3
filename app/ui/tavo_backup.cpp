// Backup and restore of the whole configuration: the database file copied out, or replaced by a chosen copy.
#include "app/store/backup_file.h"
#include "app/store/database.h"
#include "app/ui/action.h"
#include "app/ui/tavo.h"

#include <QDateTime>

void Tavo::on_button_exp_profile() {
    const QString proposed = quillet::store::proposed_backup_name(QDateTime::currentDateTime());
    const QString chosen = backup_dialogs.save_file(this, tr("Set file for save"), proposed, tr("tavo (*.tavo)"));
    if (chosen.isEmpty()) {
        return;
    }
    // Recent changes may still sit in the write-ahead log; without them the copy would be an older state.
    const bool copied = quillet::store::checkpoint_database(db) &&
                        quillet::store::copy_backup(quillet::store::database_path(config_folder),
                                                    quillet::store::with_backup_extension(chosen));
    Action result(this, tr("Backup complete"), tr("Backup result:") + (copied ? tr("ok") : tr("error")), 0);
    result.exec();
}

void Tavo::on_button_imp_profile() {
    Action question(this, tr("Continue restore?"), tr("Restore procedure will replace all profile and macros data!"),
                    1);
    if (question.exec() != 1) {
        return;
    }
    const QString chosen =
        backup_dialogs.open_file(this, tr("Select file for restore"), QString(), tr("tavo (*.tavo)"));
    if (chosen.isEmpty()) {
        return;
    }

    const QString database = quillet::store::database_path(config_folder);
    bool restored = false;
    // The chosen file is copied and checked first: a file that is no sound database replaces nothing.
    quillet::store::checkpoint_database(db);
    if (quillet::store::stage_backup(chosen, database)) {
        quillet::store::close_database(db);
        const bool installed =
            quillet::store::install_staged_backup(database, quillet::store::safety_copy_path(config_folder)) ==
            quillet::store::InstallResult::installed;
        restored = open_database() == 0 && installed;
        fill_profiles(-1);
        fill_macros(-1);
    }
    Action result(this, tr("Restore complete"), tr("Restore result:") + (restored ? tr("ok") : tr("error")), 0);
    result.exec();
}
