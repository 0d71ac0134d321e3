/*
 * Runs the recording dialog around a one-second timer: on_record starts the recorder and the
 * countdown, and either the countdown or finish_record shows the end. A running timer is what
 * marks a recording as under way.
 */
#include "app/ui/macro.h"

#include "ui_macro.h"

Macro::Macro(quillet::RecordCallback callback, intptr_t callback_value, QWidget* parent, const QString& program_folder)
    : QDialog(parent), ui(new Ui::MacroDialog), frame(this), callback(callback), callback_value(callback_value),
      recorder(program_folder), timer(this) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);

    connect(&timer, &QTimer::timeout, this, &Macro::on_timeout);
    timer.setInterval(1000);
    frame.set_mask();
}

Macro::~Macro() { delete ui; }

QString Macro::hook_library_path(const QString& program_folder) { return RecorderLibrary::path(program_folder); }

void Macro::finish_record() { show_finished(); }

// The timer is asked before it is stopped; the other way round, ended_by_done would be false even
// for a recording cut short.
void Macro::on_cancel() {
    ended_by_done = timer.isActive();
    timer.stop();
    done(0);
}

void Macro::on_record() {
    countdown = kRecordSeconds;
    show_countdown();
    ui->button_rec->setEnabled(false);
    ui->button_cancel->setText(tr("Done"));
    ui->check_delay->hide();
    if (callback != nullptr) {
        callback(kStartCode, callback_value);
    }
    // Hiding the box does not change its check state, so it can still be read here.
    recorder.start(ui->check_delay->isChecked(), callback, callback_value);
    timer.start();
}

void Macro::on_timeout() {
    --countdown;
    show_countdown();
    // Starting from 30, the thirtieth tick reaches 0 and stops the recorder; finish_record leaves
    // it alone.
    if (countdown <= 0) {
        show_finished();
        recorder.stop();
    }
}

void Macro::show_countdown() {
    ui->label_info->setText(tr("Record started. Press F12 to finish. [ ") + QString::number(countdown) +
                            tr(" seconds left ]"));
}

void Macro::show_finished() {
    timer.stop();
    ui->label_info->setText(tr("Successfully recorded"));
    ui->button_cancel->setFocus();
}

bool Macro::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Macro::paintEvent(QPaintEvent*) { frame.paint(); }
