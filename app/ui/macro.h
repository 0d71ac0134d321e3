#pragma once
// The recording dialog: loads the recorder library, starts one recording with or without pauses, counts down
// 30 seconds and reports the end (F12 inside the recorder, or the countdown). The recorded codes go from the
// recorder straight to the callback; the dialog never sees them.

#include "app/ui/dialog_frame.h"
#include "app/ui/program_folder.h"
#include "app/ui/recorder_library.h"
#include "common/exports.h"

#include <QDialog>
#include <QTimer>

#include <cstdint>

namespace Ui {
class MacroDialog;
}

class Macro : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRecordSeconds = 30;
    static constexpr int32_t kStartCode = -1;

    // The recorder is loaded from `program_folder`, the main window's own.
    Macro(quillet::RecordCallback callback, intptr_t callback_value, QWidget* parent,
          const QString& program_folder = running_program_folder());
    ~Macro() override;

    // The owner received the stop code: the recorder has already removed its hooks.
    void finish_record();
    // Whether "Done" ended the recording while it ran: the recorder saw that click as part of the recording.
    bool cut_short() const { return ended_by_done; }

    // The recorder's file in the program folder, by the platform's naming.
    static QString hook_library_path(const QString& program_folder = running_program_folder());

    Ui::MacroDialog* ui;

public slots:
    void on_cancel();
    void on_record();
    void on_timeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void show_countdown();
    void show_finished();

    DialogFrame frame;
    quillet::RecordCallback callback;
    intptr_t callback_value;
    RecorderLibrary recorder;
    QTimer timer;
    int countdown = 0;
    bool ended_by_done = false;
};
