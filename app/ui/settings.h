#pragma once
// The settings dialog: the software version, the interface language, the autostart switch, the switch of the
// tray's profile notices and the thresholds of hold and double click. It only collects the choice; the main window
// applies it after a save.

#include "app/ui/dialog_frame.h"

#include <QDialog>
#include <QString>

#include <cstdint>

namespace Ui {
class SettingsDialog;
}

class Settings : public QDialog {
    Q_OBJECT

public:
    explicit Settings(QWidget* parent);
    ~Settings() override;

    // Shows the saved state: the language from the settings file and whether the autostart entry exists.
    void init(const QString& saved_language, int autostart_on);
    // Shows the stored thresholds, in milliseconds; run before each opening, as a restore may change them.
    void show_gesture_times(uint32_t hold, uint32_t double_click);
    // Shows whether the tray tells each change of the active profile, as the settings file says.
    void init_notices(bool on);
    // Runs after every (re)load of the interface translation.
    void retranslate();

    // The choice at the last save: "rus" or "eng" (empty before the first save), and 0 or 1.
    QString language;
    int autostart = 0;
    // The thresholds at the last save.
    uint32_t hold_ms = 0;
    uint32_t double_ms = 0;
    // Whether the tray tells each change of the active profile, at the last save.
    bool profile_notices = false;

    Ui::SettingsDialog* ui;

public slots:
    void on_save();
    void on_cancel();
    void on_autostart(int ival);
    void on_language(int idx);
    void on_notices(int ival);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The dialog is kept and shown again: each time the focus starts on its first field.
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void show_autostart_text(bool on);
    void show_notices_text(bool on);

    DialogFrame frame;
};
