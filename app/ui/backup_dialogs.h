#pragma once
// The two file dialogs of backup and restore. The main window asks through this, so a test can answer in their
// place; the program uses Qt's own dialogs.

#include <QString>

#include <functional>

class QWidget;

struct BackupDialogs {
    // (parent, caption, proposed name or folder, filter) -> the chosen path, empty when cancelled.
    using Ask = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
    Ask save_file;
    Ask open_file;
};

BackupDialogs system_backup_dialogs();
