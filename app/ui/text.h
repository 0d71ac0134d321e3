#pragma once
// Edits the text that the "Paste text" action pastes.

#include "app/ui/dialog_frame.h"

#include <QDialog>
#include <QString>

namespace Ui {
class TextDialog;
}

class Text : public QDialog {
    Q_OBJECT

public:
    Text(QWidget* parent, QString text);
    ~Text() override;

    Ui::TextDialog* ui;
    // The edited text; set only when the dialog ends with "Ok".
    QString text;

public slots:
    void on_cancel();
    void on_ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DialogFrame frame;
};
