#pragma once
// The settings dialog: the software version, the interface language and the autostart switch. It only collects
// the choice; the main window applies it after a save.

#include "app/ui/dialog_frame.h"

#include <QDialog>
#include <QString>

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
    // Runs after every (re)load of the interface translation.
    void retranslate();

    // The choice at the last save: "rus" or "eng" (empty before the first save), and 0 or 1.
    QString language;
    int autostart = 0;

    Ui::SettingsDialog* ui;

public slots:
    void on_save();
    void on_cancel();
    void on_autostart(int ival);
    void on_language(int idx);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void show_autostart_text(bool on);

    DialogFrame frame;
};
