#include "app/ui/text.h"

#include "ui_text.h"

#include <QShortcut>

Text::Text(QWidget* parent, QString initial) : QDialog(parent), ui(new Ui::TextDialog), frame(this) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
    frame.set_mask();
    ui->text_copy->setPlainText(initial);
    ui->text_copy->setTabStopDistance(15.0);
    // Typing goes into the text at once; Enter there starts a new line, so Ctrl+Enter accepts.
    ui->text_copy->setFocus();
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        new QShortcut(QKeySequence(static_cast<int>(Qt::CTRL) | key), this, [this] { ui->button_ok->click(); });
    }
}

Text::~Text() { delete ui; }

void Text::on_cancel() { done(0); }

void Text::on_ok() {
    // toPlainText turns non-breaking spaces into plain spaces and paragraph separators into line breaks.
    text = ui->text_copy->toPlainText();
    // Last, since it ends the dialog.
    done(1);
}

bool Text::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Text::paintEvent(QPaintEvent*) { frame.paint(); }
