/*
 * Builds the message for a start that failed, from the exit code and the session. text narrows the
 * cause down in order: no models, no configuration folder, then the verdict on the database, which
 * refusal_text puts into words. A verdict without words of its own ends in the plain sentence that
 * the database cannot be opened.
 */
#include "app/controllers/startup_failure.h"

#include "app/store/database.h"

#include <QDir>
#include <QFileInfo>

namespace quillet::controllers {

QString StartupFailure::refusal_text(const store::SchemaVerdict& refused, const QString& database) {
    const QString& object = refused.object;
    switch (refused.fault) {
    case store::SchemaFault::unreadable:
        return tr("The configuration database %1 cannot be read: it is not a database, or it is damaged.")
            .arg(database);
    case store::SchemaFault::unknown_table:
        // Both strings go into one call of arg: with chained calls, a path that itself holds "%2"
        // would have the table's name put into it.
        return tr("The configuration database %1 holds the table \"%2\", which quillet does not make.")
            .arg(database, object);
    case store::SchemaFault::wrong_columns:
        return tr("In the configuration database %1 the table \"%2\" has other columns than quillet makes.")
            .arg(database, object);
    case store::SchemaFault::view:
        return tr("The configuration database %1 holds the view \"%2\", which quillet does not make.")
            .arg(database, object);
    case store::SchemaFault::trigger:
        return tr("The configuration database %1 holds the trigger \"%2\", which would run by itself.")
            .arg(database, object);
    // The empty string these two lead to sends text on to its general sentence.
    case store::SchemaFault::none:
    case store::SchemaFault::no_program_tables:
        break;
    }
    return QString();
}

QString StartupFailure::text(int exit_code, const ConfigSession& session) {
    // The one code told apart here; any other is taken as a failure of the configuration.
    if (exit_code == kNoModel) {
        return tr("No mouse model was found: the folder %1 holds no model file (*.um).")
            .arg(QDir::toNativeSeparators(session.program_folder() + QStringLiteral("/models")));
    }
    // Comes before the verdict, since without the folder there is no database file for a message
    // to name.
    if (!QFileInfo(session.config_folder()).isDir()) {
        return tr("The configuration folder %1 does not exist.").arg(QDir::toNativeSeparators(session.config_folder()));
    }
    const QString database = QDir::toNativeSeparators(store::database_path(session.config_folder()));
    const QString reason = refusal_text(session.refusal(), database);
    if (reason.isEmpty()) {
        return tr("The configuration database %1 cannot be opened.").arg(database);
    }
    return reason + QLatin1Char(' ') +
           tr("It is left as it is: move it away to start with an empty configuration, or put a backup in its place.");
}

} // namespace quillet::controllers
