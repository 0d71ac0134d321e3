/*
 * Runs one generated form as three dialogs: a new profile, an existing profile to edit, or a bare
 * name. Each constructor builds the form first and then hides or fills the fields its variant
 * needs. The slots keep the executable field's visibility and the accept button in step with the
 * kind and texts. Accepting copies the fields into the public members before the dialog ends,
 * while cancelling leaves those members untouched.
 */
#include "app/ui/profile.h"

#include "app/ui/file_choosers.h"
#include "ui_profile.h"

#include <QListView>

namespace {

// Index of the standard kind in the type box; every other index counts as bound to an executable.
constexpr int kStandardType = 0;

} // namespace

// Cuts twice, so mixed separators work: "C:/Games\run.exe" becomes "Games\run.exe", then
// "run.exe". Without a separator lastIndexOf gives -1, and the cut at 0 keeps the whole text.
QString executable_file_name(const QString& path) {
    QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return file.mid(file.lastIndexOf(QLatin1Char('\\')) + 1);
}

Profile::Profile(QWidget* parent) : QDialog(parent), ui(new Ui::ProfileDialog), frame(this) {
    build_form();
    use_plain_type_popup();
    ui->text_software->hide();
    ui->button_exe->hide();
    ui->text_profile->setPlaceholderText(tr("Profile name"));
    // Typing names the profile at once.
    ui->text_profile->setFocus();
    frame.set_mask();
}

Profile::Profile(QString profile_name, QString profile_exe, int, QWidget* parent)
    : QDialog(parent), ui(new Ui::ProfileDialog), frame(this) {
    build_form();
    use_plain_type_popup();
    setWindowTitle(tr("Edit profile"));
    ui->label_title->setText(tr("Edit profile"));
    ui->text_profile->setText(profile_name);
    // Typing replaces the name at once; Tab goes on to the kind.
    ui->text_profile->setFocus();
    ui->text_profile->selectAll();
    if (profile_exe.isEmpty()) {
        ui->text_software->hide();
        ui->button_exe->hide();
    } else {
        ui->text_software->setText(profile_exe);
        ui->combo_type->setCurrentIndex(1);
        ui->text_software->show();
        ui->button_exe->show();
    }
    // The slot ignores its argument and reads the fields, so this call settles the button and text
    // colour for the values just filled in.
    on_name_change(QString());
    frame.set_mask();
}

Profile::Profile(QString title, QString label, QWidget* parent)
    : QDialog(parent), ui(new Ui::ProfileDialog), frame(this) {
    build_form();
    ui->text_software->hide();
    ui->button_exe->hide();
    // on_add still reads the hidden box, so exe stays empty only while the box stands on the
    // standard kind.
    ui->combo_type->hide();
    setWindowTitle(title);
    ui->label_title->setText(label);
    ui->text_profile->setPlaceholderText(tr("Macros name"));
    ui->text_profile->setFocus();
    frame.set_mask();
}

// Frees only the struct of pointers; the widgets are children of the dialog and go with it.
Profile::~Profile() { delete ui; }

// setupUi has to come first, as it creates the label handed to the frame.
void Profile::build_form() {
    ui->setupUi(this);
    frame.watch_title(ui->label_title);
}

void Profile::use_plain_type_popup() {
    auto* view = new QListView(ui->combo_type);
    view->setStyleSheet(QStringLiteral("QListView::item {padding: 4px; color: white; background-color: #003040;}"
                                       "QListView::item:selected {background-color: #006070; padding: 6px;}"));
    ui->combo_type->setView(view);
}

void Profile::on_type(int idx) {
    ui->text_software->setVisible(idx != kStandardType);
    ui->button_exe->setVisible(idx != kStandardType);
    // The executable counts towards the button's state for one kind only, so a change of kind
    // needs a new check.
    on_name_change(QString());
}

void Profile::on_exe() {
    const QString path = choose_program(this, tr("Select software"), ui->text_software->text());
    // An empty path means nothing was chosen, and the earlier text stays.
    if (!path.isEmpty()) {
        ui->text_software->setText(executable_file_name(path));
    }
}

void Profile::on_add() {
    name = ui->text_profile->text();
    // Text left in the hidden executable field is dropped when the kind is standard.
    exe = ui->combo_type->currentIndex() != kStandardType ? ui->text_software->text() : QString();
    done(1);
}

void Profile::on_cancel() { done(0); }

// The form's buttons are not auto-default, so Enter in a field reaches only this slot and never also presses a
// button of the dialog behind its back.
void Profile::on_return() {
    // Calling the slot directly bypasses the button, so its disabled state has to be checked here.
    if (ui->button_add->isEnabled()) {
        on_add();
    }
}

void Profile::on_name_change(QString) {
    const bool has_name = !ui->text_profile->text().isEmpty();
    ui->text_profile->setStyleSheet(has_name ? QStringLiteral("color: white") : QStringLiteral("color: gray"));
    // With the name "Work" and no executable, the standard kind enables the button and a bound
    // kind disables it.
    if (ui->combo_type->currentIndex() != kStandardType) {
        ui->button_add->setEnabled(has_name && !ui->text_software->text().isEmpty());
    } else {
        ui->button_add->setEnabled(has_name);
    }
}

bool Profile::eventFilter(QObject* watched, QEvent* event) {
    frame.filter(watched, event);
    return QDialog::eventFilter(watched, event);
}

void Profile::paintEvent(QPaintEvent*) { frame.paint(); }
