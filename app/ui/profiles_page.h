#pragma once
// The profile selector at the top of the main window: its rows, the shown profile (whose bindings the buttons page
// shows), and adding, editing and deleting profiles through the profile dialog and the program's questions.

#include "app/controllers/profiles_controller.h"
#include "app/ui/buttons_page.h"
#include "app/ui/window_dialogs.h"

#include <QCoreApplication>

namespace Ui {
class MainDialog;
}

class ProfilesPage {
    Q_DECLARE_TR_FUNCTIONS(ProfilesPage)

public:
    ProfilesPage(Ui::MainDialog& form, const WindowDialogs& dialogs, quillet::controllers::ProfilesController& profiles,
                 ButtonsPage& buttons);

    // Rebuilds the selector from the database, selecting the profile with this id, or the default one for -1.
    void fill(int select_id);
    // After a language change: the texts the page put into the selector.
    void retranslate();
    // Shows the shown profile, or that of `index` when it lies past the selector's own row.
    void show(int index);
    // A row chosen in the selector's popup: a profile to show, its edit or delete icon, or "Add profile".
    void choose();

    void add();
    // Edits the profile of `index` or, when the selector stands further down, of its row.
    void edit(int index);
    // Deletes the profile the selector stands on, once the user confirms it.
    void remove();

private:
    // A cancelled or refused operation leaves the selector where the click moved it; it goes back to the shown
    // profile.
    void put_back();
    // Each row's second line (its kind, and which applies elsewhere) and the main page's line saying which.
    void show_kinds();
    void fill_after(const quillet::controllers::Change& change);

    Ui::MainDialog& ui;
    const WindowDialogs& dialogs;
    quillet::controllers::ProfilesController& profiles;
    ButtonsPage& buttons;
};
