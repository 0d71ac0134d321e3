#pragma once
// The database file replaced by another program while the window runs (app/store/database_file.h): what the user is
// asked, and the choice carried out (app/store/replaced_database.h). The window asks and refills its lists.

#include "app/store/backup_file.h"

#include <QSqlDatabase>
#include <QString>

namespace quillet::controllers {

class ReplacedDatabaseController {
public:
    ReplacedDatabaseController(QSqlDatabase& db, const QString& config_folder);

    // Whether the database's path names another file than the one open (a look now; see database_file.h).
    bool replaced() const;

    enum class Question {
        choose,  // the new file can be loaded: load it ("Yes"), or save the shown configuration over it ("No")
        removed, // no file is there: the shown configuration is saved in its place
        keep,    // the new file cannot be used, or the shown configuration could not be set aside: it is saved over
    };
    // Sets the shown configuration aside as the safety copy and says what the user can choose.
    Question prepare();
    // Carries out the choice; unless refused, the window reads every list anew.
    store::RestoreResult settle(bool load_new);

    // The two files the question names, as the user's system writes paths.
    QString database() const;
    QString safety_copy() const;

private:
    QSqlDatabase& db;
    QString config_folder;
};

} // namespace quillet::controllers
