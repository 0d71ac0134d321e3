#include "app/ui/arguments.h"

#include "app/ui/file_choosers.h"
#include "ui_arguments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>

Arguments::Arguments(QWidget* parent, const QString& initial_program, const QString& initial_arguments)
    : QDialog(parent), ui(new Ui::ArgumentsDialog), frame(this) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
    show_program(initial_program);
    ui->edit_args->setText(initial_arguments);
    // How the engine splits the line into the program's arguments on this system.
#ifdef Q_OS_WIN
    ui->label_hint->setText(tr("Split as Windows splits a command line: quote an argument with blanks, \"C:\\My "
                               "files\\a.txt\"."));
#else
    ui->label_hint->setText(tr("Split at blanks, never by a shell: quote an argument with blanks, 'my file.txt'."));
#endif
    ui->edit_args->setFocus();
    frame.set_mask();
}

Arguments::~Arguments() { delete ui; }

void Arguments::show_program(const QString& path) {
    chosen = path;
    const QString shown = QDir::toNativeSeparators(path);
    // The label's font and padding come from the style sheet, which counts only once it is polished.
    ui->label_program->ensurePolished();
    const int room = ui->label_program->contentsRect().width() - 16;
    ui->label_program->setText(ui->label_program->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    ui->label_program->setToolTip(shown);
}

void Arguments::on_change() {
    // The chooser's caption is the one the buttons page gives it.
    const QString path = choose_program(this, QCoreApplication::translate("ButtonsPage", "Select software"), chosen);
    if (!path.isEmpty()) {
        show_program(path);
    }
}

void Arguments::on_ok() {
    program = chosen;
    arguments = ui->edit_args->text().trimmed();
    done(1);
}

void Arguments::on_cancel() { done(0); }

bool Arguments::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Arguments::paintEvent(QPaintEvent*) { frame.paint(); }
