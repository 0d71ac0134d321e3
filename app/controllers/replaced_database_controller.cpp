/*
 * Puts the store's handling of a swapped database file into the steps the window takes: replaced
 * looks, prepare sets the shown configuration aside and turns the result into a question, settle
 * carries out the answer. prepare has to come before settle, since loading the new file gives up
 * the shown configuration.
 */
#include "app/controllers/replaced_database_controller.h"

#include "app/store/database.h"
#include "app/store/database_file.h"
#include "app/store/replaced_database.h"

#include <QDir>

namespace quillet::controllers {

ReplacedDatabaseController::ReplacedDatabaseController(QSqlDatabase& db, const QString& config_folder)
    : db(db), config_folder(config_folder) {}

bool ReplacedDatabaseController::replaced() const { return store::database_file_replaced(db); }

ReplacedDatabaseController::Question ReplacedDatabaseController::prepare() {
    const store::SetAside set_aside = store::set_aside_shown(db, config_folder);
    // With no new file there is nothing to load, so whether the safety copy was made does not
    // change the answer here.
    if (set_aside.new_file == store::NewDatabaseFile::missing) {
        return Question::removed;
    }
    // Loading the new file while the shown configuration is nowhere else would lose it.
    return set_aside.new_file == store::NewDatabaseFile::usable && set_aside.shown_kept ? Question::choose
                                                                                        : Question::keep;
}

store::RestoreResult ReplacedDatabaseController::settle(bool load_new) {
    return load_new ? store::load_new_database(db, config_folder) : store::keep_shown_database(db, config_folder);
}

QString ReplacedDatabaseController::database() const {
    return QDir::toNativeSeparators(store::database_path(config_folder));
}

QString ReplacedDatabaseController::safety_copy() const {
    return QDir::toNativeSeparators(store::safety_copy_path(config_folder));
}

} // namespace quillet::controllers
