// Databases and backups of the older form: they open, are migrated at once in one transaction, and every row keeps
// what it held; and a backup of this form, restored, keeps the newer values.

#include "app/store/backup_file.h"
#include "app/store/gesture_store.h"
#include "app/store/keymap_store.h"
#include "app/store/migration.h"
#include "app/store/options_store.h"
#include "app/store/profile_store.h"
#include "app/store/schema_check.h"
#include "app/store/schema_form.h"

#include "tests/app/store/store_fixture.h"

#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace quillet::store;
using quillet::ActionCode;
using quillet::test_support::ConfigFolderTest;
using quillet::test_support::StoreTest;

// Every row of a query, each row's columns joined by '|'; a failure comes back as one "error" row.
std::vector<std::string> rows(const QSqlDatabase& db, const QString& statement) {
    std::vector<std::string> result;
    QSqlQuery query(db);
    // A failure is returned as data, not asserted, so it shows up in the caller's comparison
    // together with SQLite's own message.
    if (!query.exec(statement)) {
        return {"error: " + query.lastError().text().toStdString()};
    }
    while (query.next()) {
        QStringList columns;
        for (int c = 0; c < query.record().count(); ++c) {
            // NULL gets a word of its own because toString() would make it the same empty text as
            // an empty string: a row of 1, NULL and '' reads "1|NULL|".
            columns << (query.value(c).isNull() ? QStringLiteral("NULL") : query.value(c).toString());
        }
        result.push_back(columns.join(QLatin1Char('|')).toStdString());
    }
    return result;
}

// Columns come back in the table's order, so comparing with a list checks their order as well as
// their names. SQLite gives no rows for a table that does not exist, which makes the result an
// empty list.
QStringList columns_of(const QSqlDatabase& db, const QString& table) {
    QStringList columns;
    for (const std::string& row : rows(db, QStringLiteral("SELECT name FROM pragma_table_xinfo('%1')").arg(table))) {
        columns << QString::fromStdString(row);
    }
    return columns;
}

// Each table by name, with its rows in the columns an older program made (so a migrated table compares equal to
// what it was as long as nothing it held changed), and the schema's statements apart.
struct Contents {
    // Comparing two of these maps also compares the sets of names, so a table lost or added fails
    // just as a changed row does.
    std::map<std::string, std::vector<std::string>> tables;
    // Kept apart because adding a column rewrites a table's stored CREATE statement: the schema
    // may differ across a migration, but not between two starts after it.
    std::vector<std::string> schema;
};

// Rows are ordered by id so that two readings can be compared directly. A table with no id column
// would come back as the single error row of rows().
Contents contents_of(const QSqlDatabase& db) {
    Contents contents;
    for (const std::string& name : rows(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) {
        const QString table = QString::fromStdString(name);
        const QStringList columns =
            table.startsWith(QLatin1String("keymap_")) ? older_keymap_columns() : columns_of(db, table);
        contents.tables[name] = rows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(','), table));
    }
    contents.schema = rows(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    return contents;
}

// Runs work on a separate connection, closed again before the function returns. The random name
// keeps it from replacing another open connection, and the inner scope destroys the handle before
// removeDatabase(), which Qt requires; work must therefore not keep a copy of the handle.
template <typename Work>
void with_database(const QString& path, Work work) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        work(db);
    }
    QSqlDatabase::removeDatabase(name);
}

// The first field becomes part of the test's name, so it may hold only letters, digits and
// underscores; the second is the database file to read, in UTF-8.
struct OlderDatabase {
    const char* what;
    const char* path;
};

class OlderForm : public ConfigFolderTest, public ::testing::WithParamInterface<OlderDatabase> {};

TEST_P(OlderForm, OpensMigratedWithEveryRowAsItWas) {
    const QString file = database_path(config_folder());
    // Works on a copy placed where open_database() looks, so the migration never touches the
    // source file.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(GetParam().path), file));
    Contents before;
    // Read before the program opens the file, since opening is what migrates it.
    with_database(file, [&before](const QSqlDatabase& db) { before = contents_of(db); });

    ASSERT_EQ(open_database(db_, config_folder()), 0);
    EXPECT_EQ(contents_of(db_).tables, before.tables);
    EXPECT_TRUE(check_database_schema(db_).sound());
    for (const std::string& name : rows(db_, "SELECT name FROM sqlite_master WHERE name LIKE 'keymap%'")) {
        const QString table = QString::fromStdString(name);
        EXPECT_EQ(columns_of(db_, table), keymap_columns()) << name;
        // The added columns read as nothing: no argument line, no shortcut, no target.
        EXPECT_EQ(rows(db_, QStringLiteral("SELECT count(*) FROM %1 WHERE args IS NOT NULL OR keys IS NOT NULL OR "
                                           "target IS NOT NULL")
                                .arg(table)),
                  std::vector<std::string>{"0"});
    }
    GestureTimes times;
    EXPECT_TRUE(read_gesture_times(db_, times));
    // No times have been written yet, so these are the defaults: 400 and 250.
    EXPECT_EQ(times.hold_ms, 400u);
    EXPECT_EQ(times.double_ms, 250u);
    // The newer tables come with their first write, in the form the check knows.
    GestureRow hold;
    hold.profile = 1;
    hold.key = 1;
    hold.gesture = static_cast<int>(GestureKind::hold);
    hold.action = ActionCode::pause_bindings;
    EXPECT_TRUE(set_gesture(db_, hold));
    // The hold time comes first, then the double time.
    EXPECT_TRUE(write_gesture_times(db_, {500, 200}));
    EXPECT_EQ(columns_of(db_, kGesturesTable), gestures_columns());
    EXPECT_EQ(columns_of(db_, kOptionsTable), options_columns());
    EXPECT_TRUE(check_database_schema(db_).sound());

    // A second start finds nothing left to do.
    const Contents migrated = contents_of(db_);
    close_database(db_);
    ASSERT_EQ(open_database(db_, config_folder()), 0);
    // The stored statements are compared as text, so a column added again or a table remade in
    // another form on the second start would show.
    EXPECT_EQ(contents_of(db_).schema, migrated.schema);
}

TEST_P(OlderForm, RestoredAsABackupIsMigrated) {
    // The folder starts without a database, so the restore replaces a fresh one.
    ASSERT_EQ(open_database(db_, config_folder()), 0);
    Contents backup;
    with_database(QString::fromUtf8(GetParam().path), [&backup](const QSqlDatabase& db) { backup = contents_of(db); });

    ASSERT_EQ(restore_backup(db_, config_folder(), QString::fromUtf8(GetParam().path)), RestoreResult::restored);
    // The older tables must be all there is: one left over from the replaced database would be an
    // extra key in the map.
    EXPECT_EQ(contents_of(db_).tables, backup.tables);
    EXPECT_TRUE(check_database_schema(db_).sound());
    for (const std::string& name : rows(db_, "SELECT name FROM sqlite_master WHERE name LIKE 'keymap%'")) {
        EXPECT_EQ(columns_of(db_, QString::fromStdString(name)), keymap_columns()) << name;
    }
}

// The lambda names the instances, giving for example
// Databases/OlderForm.RestoredAsABackupIsMigrated/shipped.
INSTANTIATE_TEST_SUITE_P(Databases, OlderForm,
                         ::testing::Values(OlderDatabase{"shipped", QUILLET_SHIPPED_DATABASE},
                                           OlderDatabase{"older_program", QUILLET_OLDER_PROGRAM_DATABASE}),
                         [](const ::testing::TestParamInfo<OlderDatabase>& info) { return info.param.what; });

TEST_F(StoreTest, MigrationIsAllOrNothing) {
    // The second keymap table cannot take the column: the first one's columns are rolled back with it.
    sql(QStringLiteral("CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, "
                       "exe TEXT, txt TEXT)"));
    // SQLite compares column names without case, so the ARGS already here makes adding args fail
    // as a duplicate.
    sql(QStringLiteral("CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, "
                       "exe TEXT, txt TEXT, ARGS TEXT)"));
    quillet::test_support::LogCapture log;
    EXPECT_FALSE(migrate_database(db_));
    // SQLite's ALTER TABLE takes part in transactions, which is what lets the finished change to
    // keymap_1 be undone.
    EXPECT_EQ(columns_of(db_, QStringLiteral("keymap_1")), older_keymap_columns());
    ASSERT_EQ(log.lines().size(), 1u);
    // Only the beginning is compared, because SQLite's own error text follows the statement.
    EXPECT_THAT(log.lines()[0].text.toStdString(),
                ::testing::StartsWith("failed to migrate the database: ALTER TABLE keymap_2 ADD COLUMN args TEXT: "));
}

TEST_F(StoreTest, ABackupOfThisFormRestoredIntoItselfKeepsEveryNewValue) {
    const int desktop = add_profile(db_, QStringLiteral("Desktop"), QString());
    const int layer = add_profile(db_, QStringLiteral("Layer"), QString());
    // Loading with an empty table name makes the profile's keymap table and returns its name,
    // which the bindings below need.
    const QString table = load_keymap(db_, desktop, QString()).table;
    // Together the three bindings carry an argument line, a shortcut and a target profile, so none
    // of the added columns is tested merely as NULL.
    ASSERT_TRUE(bind_program(db_, table, 1, 524, QStringLiteral("/usr/bin/env"), QStringLiteral("-i \"a b\"")));
    ASSERT_TRUE(bind_shortcut(db_, table, 2, 525, 0x50014));
    ASSERT_TRUE(bind_profile_action(db_, table, 3, 519, ActionCode::shift_while_held, layer));
    GestureRow hold;
    hold.profile = desktop;
    hold.key = 2;
    hold.gesture = static_cast<int>(GestureKind::hold);
    hold.code = 525;
    hold.action = ActionCode::switch_profile;
    hold.target = layer;
    ASSERT_TRUE(set_gesture(db_, hold));
    ASSERT_TRUE(write_gesture_times(db_, {600, 300}));
    const Contents made = contents_of(db_);
    // contents_of() reads keymap tables in the older columns alone, so the added ones need this
    // full reading to be compared at all.
    const std::vector<std::string> keymap = rows(db_, "SELECT * FROM " + table);

    QTemporaryDir outside;
    const QString backup = outside.path() + QStringLiteral("/all.tavo");
    ASSERT_TRUE(write_backup(db_, backup));
    // Emptying the tables first means that the equal contents below must have come from the
    // backup.
    sql(QStringLiteral("DELETE FROM gestures"));
    sql(QStringLiteral("DELETE FROM options"));
    sql("DELETE FROM " + table);
    ASSERT_EQ(restore_backup(db_, config_folder(), backup), RestoreResult::restored);

    EXPECT_EQ(contents_of(db_).tables, made.tables);
    EXPECT_EQ(rows(db_, "SELECT * FROM " + table), keymap);
    GestureTimes times;
    ASSERT_TRUE(read_gesture_times(db_, times));
    // 600 and 300 differ from the defaults of 400 and 250, so falling back to those cannot pass
    // for a restored value.
    EXPECT_EQ(times.hold_ms, 600u);
    EXPECT_EQ(times.double_ms, 300u);
}

} // namespace
