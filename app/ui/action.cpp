#include "app/ui/action.h"

#include "ui_action.h"

Action::Action(QWidget* parent, QString title, QString text, int confirm)
    : QDialog(parent), ui(new Ui::ActionDialog), frame(this) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
    ui->label_title->setText(title);
    ui->label_text->setText(text);
    grow_to_fit_text();
    if (confirm == 0) {
        // The single button takes its left edge from the middle of the hidden "Yes" button.
        const QRect yes = ui->button_save->geometry();
        const QPoint corner(yes.left() + yes.width() / 2, yes.top());
        ui->button_save->hide();
        ui->button_cancel->move(corner);
        ui->button_cancel->setText(tr("OK"));
    }
    frame.set_mask();
}

Action::~Action() { delete ui; }

void Action::grow_to_fit_text() {
    // A text longer than the form was drawn for (the reason start-up failed, say) pushes the buttons down
    // instead of being cut off.
    ensurePolished();
    QLabel* label = ui->label_text;
    label->ensurePolished();
    const int extra = label->heightForWidth(label->width()) - label->height();
    if (extra <= 0) {
        return;
    }
    label->resize(label->width(), label->height() + extra);
    for (QWidget* button : {ui->button_save, ui->button_cancel}) {
        button->move(button->x(), button->y() + extra);
    }
    resize(width(), height() + extra);
}

void Action::on_save() { done(1); }

void Action::on_cancel() { done(0); }

bool Action::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Action::paintEvent(QPaintEvent*) { frame.paint(); }
