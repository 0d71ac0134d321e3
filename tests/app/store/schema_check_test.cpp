/*
 * Builds schema listings by hand and on a real database, and compares the verdict on each with the
 * one expected. The hand-made half passes SchemaEntry lists to check_schema, so it can describe
 * schemas that are awkward to create in SQLite. The second half runs check_database_schema on the
 * fixture's open connection, which shows that the entries read from a live file lead to the same
 * verdicts. A default SchemaVerdict means the schema is accepted; otherwise the verdict carries a
 * fault and the name of the object that caused it, or an empty name when no single object is to
 * blame.
 */
#include "app/store/keymap_store.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "app/store/profile_store.h"
#include "app/store/schema_check.h"

#include "tests/app/store/store_fixture.h"

#include <ostream>

namespace quillet::store {

// Lives in the namespace of SchemaVerdict because GoogleTest finds PrintTo by argument-dependent
// lookup; in the unnamed namespace below it would not be found, and a failed comparison would not
// show the fault and object this way.
void PrintTo(const SchemaVerdict& verdict, std::ostream* os) {
    *os << "{fault " << static_cast<int>(verdict.fault) << ", \"" << verdict.object.toStdString() << "\"}";
}

} // namespace quillet::store

namespace {

using namespace quillet::store;
using quillet::test_support::StoreTest;

// Makes the entry of an ordinary table. The columns are given separately, so the statement's body
// can stay a literal "(...)". An empty key describes a table whose id is not the row id key, which
// the cases expect to be refused as wrong_columns.
SchemaEntry table(const char* name, QStringList columns, const char* key = "id") {
    return {QStringLiteral("table"), QString::fromUtf8(name),
            QStringLiteral("CREATE TABLE %1(...)").arg(QString::fromUtf8(name)), std::move(columns),
            QString::fromUtf8(key)};
}

// The order of the names matters as much as the names: a case below swaps name and data in macros
// and expects wrong_columns.
SchemaEntry profiles() { return table("profiles", {"id", "name", "exe", "type", "keymap"}); }
SchemaEntry macros() { return table("macros", {"id", "name", "data", "script"}); }
SchemaEntry keymap(const char* name) { return table(name, {"id", "code", "action", "macro", "exe", "txt"}); }
SchemaEntry macro_data(const char* name) { return table(name, {"id", "type", "code"}); }
// The older six columns followed by args, keys and target. Both whole forms are accepted, but a
// table that has only args of the three is refused.
SchemaEntry newer_keymap(const char* name) {
    return table(name, {"id", "code", "action", "macro", "exe", "txt", "args", "keys", "target"});
}
SchemaEntry gestures() {
    return table("gestures", {"id", "profile", "key", "gesture", "code", "action", "macro", "exe", "txt", "args",
                              "keys", "target"});
}
SchemaEntry options() { return table("options", {"id", "name", "value"}); }

// Makes an entry without columns or key, for cases decided by the type, the name or the text of
// the statement.
SchemaEntry entry(const char* type, const char* name, const char* sql) {
    return {QString::fromUtf8(type), QString::fromUtf8(name), QString::fromUtf8(sql), {}, {}};
}

SchemaVerdict verdict(SchemaFault fault, const char* object = "") { return {fault, QString::fromUtf8(object)}; }

// A schema needs profiles or macros to count as the program's; keymap tables, gestures or options
// without either give no_program_tables. Beyond that, names must match exactly, case included,
// although SQLite itself ignores case in table names.
TEST(SchemaRules, AcceptOnlyWhatTheProgramMakes) {
    struct Case {
        const char* what;
        QVector<SchemaEntry> entries;
        SchemaVerdict expected;
    };
    // An empty last value is the accepting verdict. Some cases also fix which finding wins: with
    // notes listed before the trigger wipe, the verdict is still trigger and "wipe", not
    // unknown_table and "notes", so the first bad entry in the list is not simply the one
    // reported.
    const Case cases[] = {
        {"every table the program makes", {profiles(), macros(), keymap("keymap_1"), macro_data("macro_data_12")}, {}},
        {"macros alone, as shipped", {macros(), macro_data("macro_data_1")}, {}},
        {"the newer form", {profiles(), macros(), newer_keymap("keymap_1"), gestures(), options()}, {}},
        // Between the check and the migration at start, or a table that could not be migrated: each is readable.
        {"keymap tables of both forms", {profiles(), keymap("keymap_1"), newer_keymap("keymap_2")}, {}},
        {"only the tables the migration makes", {gestures(), options()}, verdict(SchemaFault::no_program_tables)},
        {"a keymap table half migrated",
         {profiles(), table("keymap_3", {"id", "code", "action", "macro", "exe", "txt", "args"})},
         verdict(SchemaFault::wrong_columns, "keymap_3")},
        {"gestures without a column",
         {profiles(), table("gestures", {"id", "profile", "key", "gesture", "code", "action"})},
         verdict(SchemaFault::wrong_columns, "gestures")},
        {"options keyed by name",
         {profiles(), table("options", {"id", "name", "value"}, "")},
         verdict(SchemaFault::wrong_columns, "options")},
        {"profiles alone", {profiles()}, {}},
        {"an index and SQLite's own tables",
         {macros(), entry("index", "by_name", "CREATE INDEX by_name ON macros(name)"),
          entry("index", "sqlite_autoindex_macros_1", ""),
          entry("table", "sqlite_stat1", "CREATE TABLE sqlite_stat1(tbl,idx,stat)")},
         {}},
        {"nothing at all", {}, verdict(SchemaFault::no_program_tables)},
        {"only keymap tables", {keymap("keymap_1")}, verdict(SchemaFault::no_program_tables)},
        {"another program's table",
         {macros(), table("notes", {"id", "body"})},
         verdict(SchemaFault::unknown_table, "notes")},
        {"a name near the program's form",
         {macros(), keymap("keymap_1x")},
         verdict(SchemaFault::unknown_table, "keymap_1x")},
        {"a name in other case", {macros(), keymap("KEYMAP_1")}, verdict(SchemaFault::unknown_table, "KEYMAP_1")},
        {"a column missing",
         {table("profiles", {"id", "name", "exe", "type"})},
         verdict(SchemaFault::wrong_columns, "profiles")},
        {"a column more",
         {macros(), table("macro_data_3", {"id", "type", "code", "note"})},
         verdict(SchemaFault::wrong_columns, "macro_data_3")},
        {"the columns in another order",
         {table("macros", {"id", "data", "name", "script"})},
         verdict(SchemaFault::wrong_columns, "macros")},
        {"no row id key",
         {table("macros", {"id", "name", "data", "script"}, "")},
         verdict(SchemaFault::wrong_columns, "macros")},
        {"a virtual table in a table's place",
         {entry("table", "macros", "CREATE VIRTUAL TABLE macros USING fts5(id, name, data, script)")},
         verdict(SchemaFault::unknown_table, "macros")},
        {"a view",
         {macros(), entry("view", "names", "CREATE VIEW names AS SELECT name FROM macros")},
         verdict(SchemaFault::view, "names")},
        {"a trigger after an unknown table",
         {table("notes", {"id"}), macros(),
          entry("trigger", "wipe", "CREATE TRIGGER wipe AFTER INSERT ON macros BEGIN DELETE FROM macros; END")},
         verdict(SchemaFault::trigger, "wipe")},
        // SQLite makes an entry into whatever its statement says, whatever the type column claims.
        {"a trigger listed as a table",
         {macros(), entry("table", "quiet", "create  trigger quiet after insert on macros begin select 1; end")},
         verdict(SchemaFault::trigger, "quiet")},
        {"a view listed as an index",
         {macros(), entry("index", "v", "CREATE VIEW v AS SELECT 1")},
         verdict(SchemaFault::view, "v")},
        {"a table listed as an index",
         {macros(), entry("index", "t", "CREATE TABLE t(x)")},
         verdict(SchemaFault::unknown_table, "t")},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the
        // description tells which one failed.
        EXPECT_EQ(check_schema(c.entries), c.expected) << c.what;
    }
}

class SchemaOfDatabase : public StoreTest {};

// Ties the expected forms to the code that creates the tables: if a store function changes its
// columns and the check is not changed with it, this test fails.
TEST_F(SchemaOfDatabase, TablesTheStoreMakesPass) {
    // A freshly opened database has neither profiles nor macros yet, so it gets the same verdict
    // as an empty listing.
    EXPECT_EQ(check_database_schema(db_), verdict(SchemaFault::no_program_tables));
    const int profile = add_profile(db_, QStringLiteral("Home"), QString());
    load_keymap(db_, profile, QString());
    const int macro = add_macro(db_, QStringLiteral("jump"));
    ensure_macro_data_table(db_, macro, QString());
    EXPECT_EQ(check_database_schema(db_), SchemaVerdict{});
}

TEST_F(SchemaOfDatabase, ReadsWhatATableReallyHas) {
    add_macro(db_, QStringLiteral("jump"));
    const std::pair<const char*, SchemaVerdict> cases[] = {
        {"CREATE TABLE keymap_4(id INT PRIMARY KEY, code INT, action INT, macro TEXT, exe TEXT, txt TEXT)",
         verdict(SchemaFault::wrong_columns, "keymap_4")},
        {"CREATE TABLE macro_data_5(id INTEGER, type INT, code INT, PRIMARY KEY(id, type))",
         verdict(SchemaFault::wrong_columns, "macro_data_5")},
        {"CREATE TABLE macro_data_6(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT, "
         "twice INT GENERATED ALWAYS AS (code * 2))",
         verdict(SchemaFault::wrong_columns, "macro_data_6")},
    };
    for (const auto& [statement, expected] : cases) {
        // Takes the table name out of the statement: the third word of the first case is
        // "keymap_4(id", and the part before the bracket is "keymap_4".
        const QString name = QString::fromUtf8(statement).section(QLatin1Char(' '), 2, 2).section('(', 0, 0);
        sql(QString::fromUtf8(statement));
        EXPECT_EQ(check_database_schema(db_), expected) << statement;
        // Each table goes before the next is made, so a verdict can only come from the current
        // case, and the check after the loop finds an acceptable schema again.
        sql(QStringLiteral("DROP TABLE ") + name);
    }
    EXPECT_EQ(check_database_schema(db_), SchemaVerdict{});
}

TEST_F(SchemaOfDatabase, FindsATriggerHiddenUnderAnotherType) {
    add_macro(db_, QStringLiteral("jump"));
    sql(QStringLiteral("CREATE TRIGGER quiet AFTER INSERT ON macros BEGIN DELETE FROM macros; END"));
    sql(QStringLiteral("PRAGMA writable_schema=ON"));
    // Only the type column changes; the sql column still holds the CREATE TRIGGER statement, and
    // that is what the verdict has to follow.
    sql(QStringLiteral("UPDATE sqlite_master SET type='table' WHERE name='quiet'"));
    sql(QStringLiteral("PRAGMA writable_schema=OFF"));
    EXPECT_EQ(check_database_schema(db_), verdict(SchemaFault::trigger, "quiet"));
}

} // namespace
