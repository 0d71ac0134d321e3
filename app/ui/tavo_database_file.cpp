// The database file replaced by another program while the window runs: the user's choice between the new file and
// the configuration shown; the store does the work (app/store/replaced_database.h).
#include "app/store/database.h"
#include "app/store/database_file.h"
#include "app/store/replaced_database.h"
#include "app/ui/tavo.h"

#include <QDir>

void Tavo::queue_replaced_database_question() {
    if (replaced_database_question_queued) {
        return;
    }
    replaced_database_question_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            replaced_database_question_queued = false;
            ask_about_replaced_database();
        },
        Qt::QueuedConnection);
}

void Tavo::ask_about_replaced_database() {
    namespace store = quillet::store;
    if (!store::database_file_replaced(db)) {
        return;
    }
    const QString database = QDir::toNativeSeparators(store::database_path(config_folder));
    const QString safety_copy = QDir::toNativeSeparators(store::safety_copy_path(config_folder));
    const QString title = tr("Configuration file replaced");
    const store::SetAside set_aside = store::set_aside_shown(db, config_folder);
    bool load_new = false;
    if (set_aside.new_file == store::NewDatabaseFile::usable && set_aside.shown_kept) {
        load_new = ask(title, tr("Another program replaced the configuration file %1.\n\nLoad the new file? \"No\" "
                                 "keeps the configuration shown here and saves it over the new one. The one not "
                                 "chosen is kept as %2.")
                                  .arg(database, safety_copy));
    } else if (set_aside.new_file == store::NewDatabaseFile::missing) {
        tell(title, tr("Another program removed the configuration file %1. The configuration shown here is saved in "
                       "its place.")
                        .arg(database));
    } else {
        tell(title, tr("Another program replaced the configuration file %1. The configuration shown here is saved "
                       "over it; the other file is kept as %2.")
                        .arg(database, safety_copy));
    }
    const store::RestoreResult outcome =
        load_new ? store::load_new_database(db, config_folder) : store::keep_shown_database(db, config_folder);
    if (outcome != store::RestoreResult::refused) {
        fill_profiles(-1);
        fill_macros(-1);
    }
    if (outcome != store::RestoreResult::restored) {
        tell(title, tr("The configuration could not be saved to %1, and nothing more is written to it. quillet asks "
                       "again when its window comes back from the tray.")
                        .arg(database));
    }
}
