#pragma once
// The file choosers the main window and the profile dialog open for a program or a folder.
//
// A program to run or to follow (a software profile's executable, "Run application"): Windows programs end in
// .exe, so there the chooser lists those. Linux programs carry no extension, so there it lists every file, in the
// folder of the program given when it names an existing one, else in /usr/bin.
//
// Where Qt draws the chooser itself (Linux without a desktop's own dialog), it would inherit the window's white
// labels and clear buttons on its light panel; it gets the dark panel of the program's dialogs instead.

#include <QString>

class QFileDialog;
class QWidget;

// The dark panel of the program's dialogs, for any chooser the program opens.
void give_chooser_its_look(QFileDialog& chooser);

// Sets a chooser up for one existing program file, `current_program` being what the field or binding holds now.
void set_up_program_chooser(QFileDialog& chooser, const QString& current_program);

// Runs such a chooser modally; the chosen path, empty when cancelled.
QString choose_program(QWidget* parent, const QString& caption, const QString& current_program);

// Runs a chooser for one existing folder (links are not resolved); the chosen path, empty when cancelled.
QString choose_folder(QWidget* parent, const QString& caption);
