/*
 * Lets the user capture or type a key combination and hands it back as one number. capture_left is
 * the whole capture state: above zero the recorder runs, at zero it does not. on_capture starts
 * the recorder and the countdown, and each code travels through shortcut_capture_callback and the
 * event loop into take_code. Every way out of a running capture goes through end_capture. Captured
 * and typed combinations both end up as text in the edit field, which on_ok parses.
 */
#include "app/ui/shortcut.h"

#include "app/macro_text/shortcut_text.h"
#include "app/window_model/shortcut_capture.h"
#include "ui_shortcut.h"

#include <QStyle>

using quillet::macro_text::ShortcutParse;
using quillet::window_model::CaptureStep;

namespace {

// A style sheet's property selectors are matched when a widget is polished, so a changed property
// shows only after the style is taken off and put on again.
void restyle(QWidget* widget, const char* property, bool value) {
    widget->setProperty(property, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

Shortcut::Shortcut(QWidget* parent, uint32_t current, const QString& program_folder)
    : QDialog(parent), ui(new Ui::ShortcutDialog), frame(this), recorder(program_folder), countdown(this) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
    ui->edit_keys->setText(quillet::macro_text::shortcut_text(current));
    countdown.setInterval(1000);
    connect(&countdown, &QTimer::timeout, this, [this] {
        // Ticks one to nine show 9 down to 1 seconds left; the tenth reaches 0 and ends the
        // capture.
        --capture_left;
        if (capture_left > 0) {
            show_countdown();
            return;
        }
        end_capture();
        show_state(tr("No key came within %1 seconds: nothing changed.").arg(kCaptureSeconds));
    });
    if (recorder.loaded()) {
        show_state(tr("While capturing, every key comes here only, Esc and Enter too. F12 can only be typed."));
    } else {
        ui->button_capture->setEnabled(false);
        show_state(tr("Keys cannot be captured: the recorder library is missing. Type the combination."), true);
    }
    ui->edit_keys->setFocus();
    frame.set_mask();
}

Shortcut::~Shortcut() { delete ui; }

void Shortcut::show_state(const QString& text, bool problem) {
    ui->label_state->setText(text);
    restyle(ui->label_state, "problem", problem);
}

void Shortcut::show_countdown() {
    show_state(tr("Press the combination now (%1 s left). A mouse click stops the capture.").arg(capture_left));
}

void Shortcut::on_capture() {
    if (capturing() || !recorder.loaded()) {
        return;
    }
    if (recorder.start(false, shortcut_capture_callback, reinterpret_cast<intptr_t>(this)) == 0) {
        // capture_left is still 0 here, so end_capture is not needed: no countdown runs and the
        // button has not changed yet.
        recorder.stop();
        show_state(tr("The keyboard could not be taken over: type the combination."), true);
        return;
    }
    // Setting this after the start loses no early key: the callback queues its codes, and
    // take_code sees them once this function has returned to the event loop.
    capture_left = kCaptureSeconds;
    restyle(ui->button_capture, "capturing", true);
    ui->button_capture->setText(tr("Capturing…"));
    show_countdown();
    countdown.start();
}

void Shortcut::end_capture() {
    countdown.stop();
    capture_left = 0;
    recorder.stop();
    restyle(ui->button_capture, "capturing", false);
    // The button's label belongs to the form's translation context, which tr() of this class would
    // not search.
    ui->button_capture->setText(QCoreApplication::translate("ShortcutDialog", "Capture"));
    ui->edit_keys->setFocus();
}

void Shortcut::take_code(int32_t code) {
    // Codes still queued when a capture ended arrive here afterwards, and without a running
    // capture they are dropped.
    if (!capturing()) {
        return;
    }
    const CaptureStep step = quillet::window_model::capture_step(code);
    switch (step.kind) {
    case CaptureStep::Kind::ignored:
        return;
    case CaptureStep::Kind::captured:
        // The recorder is stopped before the field changes, so the keyboard is free again when the
        // user reads the result.
        end_capture();
        ui->edit_keys->setText(quillet::macro_text::shortcut_text(step.keys));
        show_state(tr("Captured. Ok keeps it."));
        return;
    case CaptureStep::Kind::mouse:
        end_capture();
        show_state(tr("The capture stopped at a mouse click: nothing changed."));
        return;
    case CaptureStep::Kind::stopped:
        end_capture();
        show_state(tr("F12 ends every capture, so it cannot be pressed here: type it, for example Ctrl+F12."), true);
        return;
    }
}

void Shortcut::on_ok() {
    // Ok during a capture drops the capture and goes on with the text that was in the field before
    // it.
    if (capturing()) {
        end_capture();
    }
    const ShortcutParse parse = quillet::macro_text::parse_shortcut(ui->edit_keys->text());
    switch (parse.problem) {
    case ShortcutParse::Problem::none:
        // keys is written on this path alone; each problem below leaves it as it was and keeps the
        // dialog open for a correction.
        keys = parse.keys;
        done(1);
        return;
    case ShortcutParse::Problem::empty:
        show_state(tr("Type a combination, for example Ctrl+Shift+T, or press Capture."), true);
        break;
    case ShortcutParse::Problem::unknown_key:
        show_state(tr("\"%1\" is no key this program knows.").arg(parse.piece), true);
        break;
    case ShortcutParse::Problem::no_key:
        show_state(tr("A shortcut needs one key besides Ctrl, Shift, Alt and %1, for example Ctrl+Shift+T.")
                       .arg(quillet::macro_text::win_key_name()),
                   true);
        break;
    case ShortcutParse::Problem::two_keys:
        show_state(tr("A shortcut has one key besides the modifiers: \"%1\" is a second one.").arg(parse.piece), true);
        break;
    }
    ui->edit_keys->setFocus();
}

void Shortcut::on_cancel() {
    // The recorder holds the whole desktop's input, so it is released before the dialog ends.
    if (capturing()) {
        end_capture();
    }
    done(0);
}

bool Shortcut::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Shortcut::paintEvent(QPaintEvent*) { frame.paint(); }

void QUILLET_CDECL shortcut_capture_callback(int32_t code, intptr_t owner) {
    auto* dialog = reinterpret_cast<Shortcut*>(owner);
    if (dialog == nullptr) {
        return;
    }
    // The Windows recorder calls from inside its hook procedure, the Linux ones from their own threads: the dialog
    // stops the recorder, which must not happen inside the recorder's own call, so the code always waits for the
    // dialog's event loop. A dialog gone by then takes nothing.
    QMetaObject::invokeMethod(
        dialog, [dialog, code] { dialog->take_code(code); }, Qt::QueuedConnection);
}
