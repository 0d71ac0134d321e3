#pragma once
// The program's one message box: a yes/no question, or a message with a single "OK".

#include "app/ui/dialog_frame.h"

#include <QDialog>
#include <QString>

namespace Ui {
class ActionDialog;
}

class Action : public QDialog {
    Q_OBJECT

public:
    // `confirm` non-zero asks a question ("Yes" ends with 1, "No" with 0); zero shows a message with one "OK".
    Action(QWidget* parent, QString title, QString text, int confirm);
    ~Action() override;

    Ui::ActionDialog* ui;

public slots:
    void on_save();
    void on_cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void grow_to_fit_text();

    DialogFrame frame;
};
