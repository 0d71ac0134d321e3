#include "app/ui/script.h"

#include "ui_script.h"

#include <QElapsedTimer>
#include <QListView>
#include <QShortcut>
#include <QStringList>
#include <QtConcurrent>

#include <algorithm>

namespace {

// The online references the example scripts point to.
constexpr const char* kMouseApiReference = "https://github.com/boppreh/mouse#api";
constexpr const char* kKeyboardApiReference = "https://github.com/boppreh/keyboard#api";

constexpr const char* kPresetViewStyle = "QListView::item {padding: 4px; color: white; background-color: #003040;}"
                                         "QListView::item:selected {background-color: #006070; padding: 6px;}";

// How much of a script's last output the dialog shows, in lines and in bytes asked of the engine.
constexpr int kErrorLines = 12;
constexpr int kErrorBytes = 4096;
// How far the buttons move down when the box of the last lines shows.
constexpr int kErrorBoxHeight = 120;

// The last lines of a script's output, without the line end after the last.
QString last_lines(const QString& output) {
    QStringList lines = output.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    return lines.mid(std::max(0, static_cast<int>(lines.size()) - kErrorLines)).join(QLatin1Char('\n'));
}

// Runs on a pool thread: nothing here may touch the dialog, which may be closed before the script ends.
ScriptTestOutcome run_test(quillet::CheckScriptFn check, quillet::CheckScriptExFn check_ex, const QByteArray& script) {
    ScriptTestOutcome outcome;
    if (check == nullptr && check_ex == nullptr) {
        return outcome;
    }
    QElapsedTimer stopwatch;
    stopwatch.start();
    if (check_ex != nullptr) {
        QByteArray output(kErrorBytes, '\0');
        outcome.result = check_ex(script.constData(), output.data(), kErrorBytes);
        outcome.output_tail = last_lines(QString::fromUtf8(output.constData()));
    } else {
        outcome.result = check(script.constData());
    }
    outcome.elapsed_ms = stopwatch.elapsed();
    // A script that does nothing passes wherever scripts can run at all.
    if (outcome.result != 0) {
        outcome.python_missing = (check != nullptr ? check("") : check_ex("", nullptr, 0)) != 0;
    }
    return outcome;
}

} // namespace

// The index is the position in the preset combo, so these cases must keep the order in which the
// constructor adds the items. Another index, such as -1 for no selection, gives an empty script.
QString Script::preset_script(int index) {
    switch (index) {
    case 0:
        return QStringLiteral("# api: ") + QLatin1String(kMouseApiReference) +
               QStringLiteral("\n"
                              "import mouse\n"
                              "mouse.move(10,10,absolute=False) # move relative\n"
                              "x,y=mouse.get_position()\n"
                              "if x < 500:\n"
                              "\tmouse.wheel(3) # wheel up, if x coord < 500\n"
                              "else:\n"
                              "\tmouse.wheel(-3) # wheel down\n");
    case 1:
        return QStringLiteral("# api: ") + QLatin1String(kKeyboardApiReference) +
               QStringLiteral("\n"
                              "import keyboard\n"
                              "keyboard.press_and_release('shift+s,a,b,c')\n"
                              "for i in range(10):\n"
                              "\tkeyboard.send('a')\n");
    case 2:
        return QStringLiteral("# example: gets windows dir path and run notepad\n"
                              "import os\n"
                              "notepad_path=os.environ['WINDIR']+\"\\\\notepad.exe\"\n"
                              "os.startfile(notepad_path)\n");
    default:
        return QString();
    }
}

Script::Script(QWidget* parent, const QString& script, quillet::CheckScriptFn check, quillet::CheckScriptExFn check_ex)
    : QDialog(parent), ui(new Ui::ScriptDialog), frame(this), check(check), check_ex(check_ex) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
    // Typing goes into the script at once; Enter there starts a new line, so Ctrl+Enter accepts (once a test
    // passed and Ok is enabled).
    ui->script_text->setFocus();
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        new QShortcut(QKeySequence(static_cast<int>(Qt::CTRL) | key), this, [this] {
            if (ui->button_ok->isEnabled()) {
                ui->button_ok->click();
            }
        });
    }

    auto* view = new QListView(ui->combo_preset);
    view->setStyleSheet(QLatin1String(kPresetViewStyle));
    ui->combo_preset->setView(view);
    frame.set_mask();

    ui->script_text->setPlainText(script);
    ui->script_text->setTabStopDistance(15);
    ui->button_ok->setEnabled(false);

    ui->combo_preset->addItem(tr("Mouse script example"));
    ui->combo_preset->addItem(tr("Keyboard script example"));
    ui->combo_preset->addItem(tr("OS script example"));

    connect(&test_run, &QFutureWatcher<ScriptTestOutcome>::finished, this, &Script::show_test_outcome);
}

// Destroying the future watcher neither cancels nor waits for a running test. The test may
// therefore outlive the dialog, and the check function must stay callable until it ends.
Script::~Script() { delete ui; }

void Script::on_cancel() { done(0); }

void Script::on_ok() {
    // Stored exactly as tested: rewriting quotes would change what the script does.
    result = ui->script_text->toPlainText();
    done(1);
}

// Replaces the whole text, including what the user has typed.
void Script::on_apply_preset() { ui->script_text->setPlainText(preset_script(ui->combo_preset->currentIndex())); }

void Script::on_check() {
    if (test_run.isRunning()) {
        return;
    }
    set_test_running(true);
    show_error_output(QString());
    ui->label_result->setText(tr("Test running..."));
    test_run.setFuture(QtConcurrent::run(run_test, check, check_ex, ui->script_text->toPlainText().toUtf8()));
}

// An earlier pass was for the text before the edit, so it no longer counts.
void Script::on_script_changed() { ui->button_ok->setEnabled(false); }

// While a test runs the text stays as it is being tested (so a pass is a pass of the text shown) and no second
// test starts; Cancel and the close icon still end the dialog.
void Script::set_test_running(bool running) {
    ui->script_text->setReadOnly(running);
    ui->button_check->setEnabled(!running);
    ui->button_apply_preset->setEnabled(!running);
    ui->combo_preset->setEnabled(!running);
    if (running) {
        // Unlocking does not enable OK again; that is left to show_test_outcome, which knows the
        // result.
        ui->button_ok->setEnabled(false);
    }
}

void Script::show_test_outcome() {
    const ScriptTestOutcome outcome = test_run.result();
    set_test_running(false);
    ui->button_ok->setEnabled(outcome.result == 0);
    if (outcome.python_missing) {
#if defined(_WIN32)
        ui->label_result->setText(tr("Python 3.11 is needed: install it from python.org"));
#else
        ui->label_result->setText(tr("Python 3.11 is needed: install the package python3.11"));
#endif
    } else if (outcome.result < 0) {
        ui->label_result->setText(tr("Script execution error!"));
        show_error_output(outcome.output_tail);
    } else {
        ui->label_result->setText(tr("Script ok! Execution time(ms): ") + QString::number(outcome.elapsed_ms));
    }
}

void Script::show_error_output(const QString& lines) {
    const bool shown = !lines.isEmpty();
    ui->text_error->setPlainText(lines);
    if (shown == !ui->text_error->isHidden()) {
        return;
    }
    ui->text_error->setVisible(shown);
    const int shift = shown ? kErrorBoxHeight : -kErrorBoxHeight;
    for (QWidget* button : {static_cast<QWidget*>(ui->button_check), static_cast<QWidget*>(ui->button_ok),
                            static_cast<QWidget*>(ui->button_cancel)}) {
        button->move(button->x(), button->y() + shift);
    }
    resize(width(), height() + shift);
    frame.set_mask();
}

bool Script::eventFilter(QObject* watched, QEvent* event) {
    // The frame only watches for a title drag; the event then goes on to the base class, whose
    // answer decides whether it is filtered out.
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Script::paintEvent(QPaintEvent*) { frame.paint(); }
