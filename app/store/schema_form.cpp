#include "app/store/schema_form.h"

namespace quillet::store {

QStringList older_keymap_columns() { return {"id", "code", "action", "macro", "exe", "txt"}; }

QStringList keymap_columns() {
    QStringList columns = older_keymap_columns();
    for (const AddedColumn& column : kAddedKeymapColumns) {
        columns.append(QString::fromLatin1(column.name));
    }
    return columns;
}

QStringList gestures_columns() {
    return {"id", "profile", "key", "gesture", "code", "action", "macro", "exe", "txt", "args", "keys", "target"};
}

QStringList options_columns() { return {"id", "name", "value"}; }

QString keymap_table_statement(const QString& table) {
    return QStringLiteral("CREATE TABLE ") + table +
           QStringLiteral("(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT, "
                          "args TEXT, keys INT, target INT)");
}

QString gestures_table_statement() {
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS gestures(id INTEGER PRIMARY KEY NOT NULL, profile INT, key INT, gesture INT, "
        "code INT, action INT, macro TEXT, exe TEXT, txt TEXT, args TEXT, keys INT, target INT)");
}

QString options_table_statement() {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS options(id INTEGER PRIMARY KEY NOT NULL, name TEXT, value INT)");
}

} // namespace quillet::store
