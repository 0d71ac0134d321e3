#pragma once
// The dialog of "Keyboard shortcut": the combination a button sends, captured as the user presses it or typed.
//
// Capturing runs the recorder, which takes every key and button of the desktop for itself while it runs: the
// combination acts neither on the desktop (Alt+Tab, the Win key) nor on this window, and Esc and Enter are captured
// like any other key, which is how a shortcut of Esc or Enter is made. The first key pressed ends the capture with
// the modifiers held at that moment; a mouse button ends it without a change, and so do ten seconds without a key.
// F12 ends the recorder's every recording, so F12 is typed, not pressed. Outside a capture Enter accepts and Esc
// cancels, as in every dialog.

#include "app/ui/dialog_frame.h"
#include "app/ui/program_folder.h"
#include "app/ui/recorder_library.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <cstdint>

namespace Ui {
class ShortcutDialog;
}

class Shortcut : public QDialog {
    Q_OBJECT

public:
    static constexpr int kCaptureSeconds = 10;

    // `current` is the combination bound now, 0 for none. The recorder is loaded from `program_folder`.
    Shortcut(QWidget* parent, uint32_t current, const QString& program_folder = running_program_folder());
    ~Shortcut() override;

    // One code from the recorder, on the dialog's thread.
    void take_code(int32_t code);
    bool capturing() const { return capture_left > 0; }

    Ui::ShortcutDialog* ui;
    // The combination; set only when the dialog ends with "Ok".
    uint32_t keys = 0;

public slots:
    void on_ok();
    void on_cancel();
    void on_capture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void end_capture();
    void show_state(const QString& text, bool problem = false);
    void show_countdown();

    DialogFrame frame;
    RecorderLibrary recorder;
    QTimer countdown;
    int capture_left = 0;
};

// The recorder's callback while the dialog captures: hands each code over to the dialog passed as `owner`, on the
// dialog's thread.
void QUILLET_CDECL shortcut_capture_callback(int32_t code, intptr_t owner);
