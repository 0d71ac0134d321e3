/*
 * Carries values between the dialog's widgets and its public fields. The caller fills the widgets
 * through init, init_notices and show_gesture_times, runs the dialog and reads the fields once it
 * has ended with 1. Here on_save alone writes those fields, so a cancelled run leaves the choice
 * of the save before. A switch's state and its text are set separately, so code that changes the
 * state has to refresh the text too.
 */
#include "app/ui/settings.h"

#include "ui_settings.h"

#include <QCoreApplication>
#include <QListView>

namespace {

constexpr const char* kLanguageViewStyle = "QListView::item {padding: 4px; color: white; background-color: #003040;}"
                                           "QListView::item:selected {background-color: #006070; padding: 6px;}";

} // namespace

Settings::Settings(QWidget* parent) : QDialog(parent), ui(new Ui::SettingsDialog), frame(this) {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
    // The version comes from the build, so the dialog never names an old release.
    ui->label_val1->setText(QStringLiteral(QUILLET_VERSION));
    auto* view = new QListView(ui->combo_language);
    view->setStyleSheet(QLatin1String(kLanguageViewStyle));
    ui->combo_language->setView(view);
    frame.set_mask();
}

Settings::~Settings() { delete ui; }

void Settings::showEvent(QShowEvent* event) {
    ui->combo_language->setFocus();
    QDialog::showEvent(event);
}

void Settings::init(const QString& saved_language, int autostart_on) {
    // An empty or unknown code selects row 1, the row that on_save turns back into "eng".
    ui->combo_language->setCurrentIndex(saved_language == QLatin1String("rus") ? 0 : 1);
    ui->check_autostart->setCheckState(autostart_on != 0 ? Qt::Checked : Qt::Unchecked);
    // Called directly, since a box that already has this state signals no change.
    show_autostart_text(autostart_on != 0);
}

void Settings::show_gesture_times(uint32_t hold, uint32_t double_click) {
    // A spin box clamps to its own range, so a stored value outside it is shown, and later saved,
    // as the nearest limit.
    ui->spin_hold->setValue(static_cast<int>(hold));
    ui->spin_double->setValue(static_cast<int>(double_click));
}

void Settings::init_notices(bool on) {
    ui->check_notices->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    show_notices_text(on);
}

void Settings::retranslate() {
    ui->retranslateUi(this);
    // retranslateUi puts the form's own texts back, so the three texts set by code have to follow
    // it.
    ui->label_val1->setText(QStringLiteral(QUILLET_VERSION));
    show_autostart_text(ui->check_autostart->checkState() == Qt::Checked);
    show_notices_text(ui->check_notices->checkState() == Qt::Checked);
}

void Settings::on_save() {
    language = ui->combo_language->currentIndex() != 0 ? QStringLiteral("eng") : QStringLiteral("rus");
    autostart = ui->check_autostart->checkState() == Qt::Checked ? 1 : 0;
    hold_ms = static_cast<uint32_t>(ui->spin_hold->value());
    double_ms = static_cast<uint32_t>(ui->spin_double->value());
    profile_notices = ui->check_notices->checkState() == Qt::Checked;
    // Last, because ending the dialog with 1 tells the caller to read the fields above.
    done(1);
}

void Settings::on_cancel() { done(0); }

void Settings::on_autostart(int ival) { show_autostart_text(ival != 0); }

void Settings::on_language(int) {}

void Settings::on_notices(int ival) { show_notices_text(ival != 0); }

// The switch texts belong to the form's context, like every other text of this dialog.
void Settings::show_autostart_text(bool on) {
    ui->check_autostart->setText(on ? QCoreApplication::translate("SettingsDialog", "Enabled")
                                    : QCoreApplication::translate("SettingsDialog", "Disabled"));
}

void Settings::show_notices_text(bool on) {
    ui->check_notices->setText(on ? QCoreApplication::translate("SettingsDialog", "Enabled")
                                  : QCoreApplication::translate("SettingsDialog", "Disabled"));
}

bool Settings::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Settings::paintEvent(QPaintEvent*) { frame.paint(); }
