/*
 * Supplies the file choosers as two callables in one struct, both running the same modal dialog
 * and differing only in accept mode.
 */
#include "app/ui/backup_dialogs.h"

#include "app/ui/file_choosers.h"

#include <QFileDialog>

namespace {

QString ask(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
            QFileDialog::AcceptMode mode) {
    QFileDialog chooser(parent, caption, start, filter);
    chooser.setAcceptMode(mode);
    // Saving may name a file that does not exist yet; opening requires an existing one.
    chooser.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    give_chooser_its_look(chooser);
    // Cancelling gives an empty string, and value(0) does the same for an empty selection.
    return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
}

} // namespace

BackupDialogs system_backup_dialogs() {
    BackupDialogs dialogs;
    dialogs.save_file = [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
        return ask(parent, caption, start, filter, QFileDialog::AcceptSave);
    };
    dialogs.open_file = [](QWidget* parent, const QString& caption, const QString& start, const QString& filter) {
        return ask(parent, caption, start, filter, QFileDialog::AcceptOpen);
    };
    return dialogs;
}
