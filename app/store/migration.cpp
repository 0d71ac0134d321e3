#include "app/store/migration.h"

#include "app/store/schema_form.h"
#include "app/store/table_names.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace quillet::store {
namespace {

// Runs one statement of the migration; a failure is logged with the statement and the driver's reason.
bool run(QSqlQuery& query, const QString& statement) {
    if (query.exec(statement)) {
        return true;
    }
    qWarning("failed to migrate the database: %s: %s", qUtf8Printable(statement),
             qUtf8Printable(query.lastError().text()));
    return false;
}

bool read_names(QSqlQuery& query, const QString& statement, QStringList& names) {
    if (!run(query, statement)) {
        return false;
    }
    while (query.next()) {
        names.append(query.value(0).toString());
    }
    return true;
}

bool add_missing_columns(QSqlQuery& query, const QString& keymap_table) {
    QStringList columns;
    if (!read_names(query, QStringLiteral("SELECT name FROM pragma_table_xinfo('%1')").arg(keymap_table), columns)) {
        return false;
    }
    for (const AddedColumn& column : kAddedKeymapColumns) {
        const QString name = QString::fromLatin1(column.name);
        if (!columns.contains(name) && !run(query, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                                       .arg(keymap_table, name, QString::fromLatin1(column.type)))) {
            return false;
        }
    }
    return true;
}

bool migrate(QSqlQuery& query) {
    QStringList tables;
    if (!read_names(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), tables)) {
        return false;
    }
    for (const QString& table : tables) {
        // Only names of the program's own form go into a statement.
        if (is_keymap_table_name(table) && !add_missing_columns(query, table)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool migrate_database(QSqlDatabase& db) {
    if (!db.transaction()) {
        qWarning("failed to migrate the database %s: no transaction: %s", qUtf8Printable(db.databaseName()),
                 qUtf8Printable(db.lastError().text()));
        return false;
    }
    bool migrated = false;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        migrated = migrate(query);
    }
    if (migrated && db.commit()) {
        return true;
    }
    if (migrated) {
        qWarning("failed to migrate the database %s: the commit failed: %s", qUtf8Printable(db.databaseName()),
                 qUtf8Printable(db.lastError().text()));
    }
    db.rollback();
    return false;
}

} // namespace quillet::store
