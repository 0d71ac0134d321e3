#pragma once
// Asks for a profile's name and kind (standard, or bound to an executable), or only for a new macro's name.
// It writes nothing itself: the caller reads `name` and `exe` after an accepted exec().

#include "app/ui/dialog_frame.h"

#include <QDialog>
#include <QString>

namespace Ui {
class ProfileDialog;
}

class Profile : public QDialog {
    Q_OBJECT

public:
    // Create form: a new profile.
    explicit Profile(QWidget* parent);
    // Edit form: an existing profile with its name and executable name; `unused` has no effect.
    Profile(QString profile_name, QString profile_exe, int unused, QWidget* parent);
    // Name form: only a name, under the given window title and label.
    Profile(QString title, QString label, QWidget* parent);
    ~Profile() override;

    QString name;
    QString exe;
    Ui::ProfileDialog* ui;

private slots:
    void on_type(int idx);
    void on_exe();
    void on_add();
    void on_cancel();
    void on_return();
    void on_name_change(QString);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build_form();
    void use_plain_type_popup();

    DialogFrame frame;
};

// What the profile dialog keeps of a chosen program: its file name, after the last slash or backslash.
QString executable_file_name(const QString& path);
