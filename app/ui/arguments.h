#pragma once
// The dialog of "Run application": the program a button starts and its optional argument line. It opens after the
// program chooser for a new binding, and straight away for a button that runs a program already, so its line can
// be changed without choosing the program again ("Change program" opens the chooser).

#include "app/ui/dialog_frame.h"

#include <QDialog>
#include <QString>

namespace Ui {
class ArgumentsDialog;
}

class Arguments : public QDialog {
    Q_OBJECT

public:
    Arguments(QWidget* parent, const QString& program, const QString& arguments);
    ~Arguments() override;

    Ui::ArgumentsDialog* ui;
    // The program and the line; set only when the dialog ends with "Ok".
    QString program;
    QString arguments;

public slots:
    void on_ok();
    void on_cancel();
    void on_change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void show_program(const QString& path);

    DialogFrame frame;
    QString chosen;
};
