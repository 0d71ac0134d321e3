#pragma once
// The script editor of a script macro: three example scripts, a test run through the engine with its time, and
// an OK that only a passing test of the current text enables. The test runs off the GUI thread, so the window
// stays responsive while a script runs for as long as its time bound.

#include "app/ui/dialog_frame.h"
#include "common/exports.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QString>

#include <cstdint>

namespace Ui {
class ScriptDialog;
}

// What one test run found: the check's result, the time it took, whether scripts cannot run at all, and the last
// lines the script printed (its traceback when it failed).
struct ScriptTestOutcome {
    int32_t result = -2;
    qint64 elapsed_ms = 0;
    bool python_missing = false;
    QString output_tail;
};

class Script : public QDialog {
    Q_OBJECT

public:
    // The example scripts, by their index in the preset list.
    static QString preset_script(int index);

    // `check` is null when the engine is not loaded; every test then fails. `check_ex`, where the engine has it,
    // runs the test instead and hands back what the script printed.
    Script(QWidget* parent, const QString& script, quillet::CheckScriptFn check,
           quillet::CheckScriptExFn check_ex = nullptr);
    ~Script() override;

    // The accepted text, exactly as it was tested; empty until OK is pressed.
    QString result;

    Ui::ScriptDialog* ui;

public slots:
    void on_cancel();
    void on_ok();
    void on_apply_preset();
    void on_check();
    void on_script_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set_test_running(bool running);
    void show_test_outcome();
    // The box of a failed script's last lines under the result, the dialog grown to hold it; hidden when empty.
    void show_error_output(const QString& lines);

    DialogFrame frame;
    quillet::CheckScriptFn check;
    quillet::CheckScriptExFn check_ex;
    QFutureWatcher<ScriptTestOutcome> test_run;
};
