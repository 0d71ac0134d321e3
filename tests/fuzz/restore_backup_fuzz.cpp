// A restore of whatever file the user chooses: refused with nothing changed, or done with the chosen configuration
// in place and the one before it kept as the safety copy. Each input starts from the same configuration.
#include "app/store/backup_file.h"
#include "app/store/database.h"
#include "app/store/schema_check.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

using namespace quillet;

QString config_folder() { return fuzz::work_folder() + QStringLiteral("/config"); }

// The columns of every table, by table.
using Columns = QMap<QString, QStringList>;

Columns columns_of(const QSqlDatabase& db) {
    Columns columns;
    QSqlQuery tables(db);
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery info(db);
        info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.addBindValue(table);
        info.exec();
        while (info.next()) {
            columns[table] << info.value(0).toString();
        }
    }
    return columns;
}

QString quoted(QString name) { return QLatin1Char('"') + name.replace('"', QStringLiteral("\"\"")) + QLatin1Char('"'); }

// Every row of the tables and columns given, named by its table: what a configuration holds, whatever its bytes. A
// restore brings an older form up to date with columns more, so the chosen file's own columns are compared.
QStringList contents(const QSqlDatabase& db, const Columns& columns) {
    QStringList lines;
    for (auto table = columns.begin(); table != columns.end(); ++table) {
        QStringList names;
        for (const QString& column : table.value()) {
            names << quoted(column);
        }
        QSqlQuery rows(db);
        if (!rows.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(','), quoted(table.key())))) {
            lines << table.key() + QStringLiteral(": unreadable");
            continue;
        }
        while (rows.next()) {
            QStringList values;
            for (int column = 0; column < names.size(); ++column) {
                values << rows.value(column).toString();
            }
            lines << table.key() + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

QStringList contents(const QSqlDatabase& db) { return contents(db, columns_of(db)); }

// The chosen file's tables and columns, and what they hold; nothing when it does not open.
std::pair<Columns, QStringList> offered_by(const QString& path) {
    std::pair<Columns, QStringList> offered;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            offered.first = columns_of(db);
            offered.second = contents(db, offered.first);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return offered;
}

QStringList contents_of_file(const QString& path) { return offered_by(path).second; }

// The configuration every input starts from, made once.
const QByteArray& first_configuration() {
    static const QByteArray bytes = [] {
        const QString path = fuzz::work_folder() + QStringLiteral("/first.sqlite");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery query(db);
            for (const char* statement :
                 {"CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
                  "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
                  "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
                  "txt TEXT)",
                  "INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'wave')",
                  "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
                  "INSERT INTO macros VALUES(1, 'wave', 'macro_data_1', '')",
                  "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
                  "INSERT INTO macro_data_1(type, code) VALUES(1, 30), (0, 250)"}) {
                fuzz::broken(query.exec(QString::fromLatin1(statement)), "the first configuration is made");
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        return fuzz::read_whole(path);
    }();
    return bytes;
}

QSqlDatabase program_connection;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensure_application();
    QDir().mkpath(config_folder());
    first_configuration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::close_database(program_connection);
    QDir config(config_folder());
    for (const QString& file : config.entryList(QDir::Files | QDir::Hidden)) {
        config.remove(file);
    }
    fuzz::write_input(QStringLiteral("config/db.sqlite"), first_configuration());
    fuzz::broken(store::open_database(program_connection, config_folder()) == 0, "the first configuration opens");
    const QStringList before = contents(program_connection);

    const QString chosen = fuzz::write_input(QStringLiteral("chosen.tavo"), fuzz::bytes_of(data, size));
    const auto [offered_columns, offered] = offered_by(chosen);
    const store::RestoreResult result = store::restore_backup(program_connection, config_folder(), chosen);
    fuzz::broken(result != store::RestoreResult::failed, "a restore fails only where files cannot be written");
    const QString safety_copy = store::safety_copy_path(config_folder());
    if (result == store::RestoreResult::refused) {
        fuzz::broken(contents(program_connection) == before, "a refused restore changes nothing");
        fuzz::broken(!QFile::exists(safety_copy), "a refused restore writes no safety copy");
    } else {
        fuzz::broken(store::check_database_schema(program_connection).sound(), "what is restored passes the check");
        fuzz::broken(contents(program_connection, offered_columns) == offered,
                     "the restored configuration is the chosen one");
        fuzz::broken(contents_of_file(safety_copy) == before, "the safety copy holds the configuration before");
    }
    const QStringList left = config.entryList({QStringLiteral("*.new-*")}, QDir::Files | QDir::Hidden);
    fuzz::broken(left.isEmpty(), "nothing half-made is left in the config folder");
    return 0;
}
