// Backup and restore of the whole configuration: the database copied out, or replaced by a chosen backup.
#include "app/store/backup_file.h"
#include "app/ui/action.h"
#include "app/ui/tavo.h"

#include <QDateTime>

// Asks for a file, copies the open database there and reports the result. An empty choice ends it
// with no copy and no message.
void Tavo::on_button_exp_profile() {
    const QString proposed = quillet::store::proposed_backup_name(QDateTime::currentDateTime());
    const QString chosen = backup_dialogs.save_file(this, tr("Set file for save"), proposed, tr("tavo (*.tavo)"));
    if (chosen.isEmpty()) {
        return;
    }
    const bool copied = quillet::store::write_backup(db, quillet::store::with_backup_extension(chosen));
    Action result(this, tr("Backup complete"), tr("Backup result:") + (copied ? tr("ok") : tr("error")), 0);
    result.exec();
}

// Nothing is touched until the question is answered with 1 and a file is chosen.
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

    const quillet::store::RestoreResult outcome = quillet::store::restore_backup(db, config_folder, chosen);
    // Both lists are rebuilt after every outcome except refused, even one that is then reported as
    // an error, because the database behind them may have changed. Selecting -1 drops the old ids,
    // which need not exist in the restored data.
    if (outcome != quillet::store::RestoreResult::refused) {
        fill_profiles(-1);
        fill_macros(-1);
    }
    const bool restored = outcome == quillet::store::RestoreResult::restored;
    Action result(this, tr("Restore complete"), tr("Restore result:") + (restored ? tr("ok") : tr("error")), 0);
    result.exec();
}
