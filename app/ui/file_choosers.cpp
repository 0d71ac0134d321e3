/*
 * Builds and runs the modal choosers for a program or a folder, styled to match the dialogs.
 * choose_program and choose_folder each make a chooser on the stack, set it up and pass it to run,
 * which applies the look and turns the outcome into a path. The starting folder and preselected
 * file come from the current program, except on Windows, where that argument is unused.
 */
#include "app/ui/file_choosers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const char* const kChooserLook =
    "QFileDialog {background-color: #003040;}"
    "QLabel {color: white;}"
    "QTreeView, QListView {background-color: #002030; color: white; selection-background-color: #006070;"
    " border: 1px solid #006070;}"
    "QHeaderView::section {background-color: #003040; color: white; border: 0px; padding: 2px;}"
    "QLineEdit, QComboBox {background-color: #002030; color: white; border: 1px solid #606060; border-radius: 3px;"
    " padding: 2px 2px 2px 6px;}"
    // The window's combo indicator sits low for its 40-pixel boxes; these are shorter.
    "QComboBox::drop-down:indicator {margin-top: 4px;}"
    "QPushButton {background-color: #2d569f; color: white; border-radius: 5px; padding: 4px 14px;}"
    "QPushButton:disabled {background-color: #24436e; color: gray;}"
    "QPushButton:pressed {background-color: rgb(0, 65, 68);}"
    "QToolButton {background: transparent; border: 0px;}";

QString run(QFileDialog& chooser) {
    give_chooser_its_look(chooser);
    // value(0) gives an empty string if the list is empty, so callers need to test for just one
    // "nothing chosen" result.
    return chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
}

#ifndef Q_OS_WIN
// The folder of a program path that names one; a bare name ("gimp") names none.
QString folder_of(const QString& program) {
    if (!program.contains(QLatin1Char('/'))) {
        return QString();
    }
    const QFileInfo info(program);
    // Only the folder has to exist, not the program. A relative path such as "./tool" is resolved
    // against the current directory.
    return info.absoluteDir().exists() ? info.absolutePath() : QString();
}
#endif

} // namespace

void give_chooser_its_look(QFileDialog& chooser) { chooser.setStyleSheet(QLatin1String(kChooserLook)); }

void set_up_program_chooser(QFileDialog& chooser, const QString& current_program) {
    // run applies the look again; setting it here too covers a chooser that is set up without
    // going through run.
    give_chooser_its_look(chooser);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
#ifdef Q_OS_WIN
    Q_UNUSED(current_program);
    chooser.setNameFilter(QCoreApplication::translate("ProgramChooser", "exe (*.exe)"));
#else
    chooser.setNameFilter(QCoreApplication::translate("ProgramChooser", "All files (*)"));
    const QString folder = folder_of(current_program);
    chooser.setDirectory(folder.isEmpty() ? QStringLiteral("/usr/bin") : folder);
    // If the folder exists but the file is gone, the chooser still opens in that folder with
    // nothing preselected. The bare file name is enough for selectFile because the directory was
    // set just before.
    if (!folder.isEmpty() && QFileInfo(current_program).isFile()) {
        chooser.selectFile(QFileInfo(current_program).fileName());
    }
#endif
}

QString choose_program(QWidget* parent, const QString& caption, const QString& current_program) {
    QFileDialog chooser(parent, caption);
    set_up_program_chooser(chooser, current_program);
    return run(chooser);
}

QString choose_folder(QWidget* parent, const QString& caption) {
    QFileDialog chooser(parent, caption);
    chooser.setFileMode(QFileDialog::Directory);
    // setOptions replaces the whole set of options, so a further one has to be added to this
    // expression.
    chooser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    return run(chooser);
}
