#include "app/ui/backup_dialogs.h"

#include <QFileDialog>

BackupDialogs system_backup_dialogs() {
    BackupDialogs dialogs;
    dialogs.save_file = [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    };
    dialogs.open_file = [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    };
    return dialogs;
}
