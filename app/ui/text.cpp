#include "app/ui/text.h"

#include "ui_text.h"

Text::Text(QWidget* parent, QString initial) : QDialog(parent), ui(new Ui::TextDialog), frame(this) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
    frame.set_mask();
    ui->text_copy->setPlainText(initial);
    ui->text_copy->setTabStopDistance(15.0);
    // Typing goes into the text at once.
    ui->text_copy->setFocus();
}

Text::~Text() { delete ui; }

void Text::on_cancel() { done(0); }

void Text::on_ok() {
    // toPlainText turns non-breaking spaces into plain spaces and paragraph separators into line breaks.
    text = ui->text_copy->toPlainText();
    done(1);
}

bool Text::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Text::paintEvent(QPaintEvent*) { frame.paint(); }
