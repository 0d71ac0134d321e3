// Each fixed failure line of the store is followed by the line that says why: which database file, which
// statement (never the values bound into it, which may be the user's own texts) and the reason.

#include "app/store/database.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_store.h"
#include "app/store/profile_store.h"
#include "app/store/table_names.h"

#include "tests/app/store/store_fixture.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

using namespace quillet;
using quillet::test_support::debug_line;
using quillet::test_support::LogCapture;
using quillet::test_support::LogLine;

// Declared ahead because the two types need each other: the functions in CauseCase take a
// CauseLine, and CauseLine takes CauseCase as its parameter type.
class CauseLine;

// One failure and the log lines it must cause. The functions are plain pointers, which lambdas
// without captures convert to, so whatever arrange has to hand to act travels in the members of
// CauseLine.
struct CauseCase {
    const char* name;
    // Sets the failure up (nothing it does is logged), then makes the store call that meets it.
    void (*arrange)(CauseLine&);
    // Returns what the store call returned; the test expects false.
    bool (*act)(CauseLine&);
    const char* fixed_line;
    // Only the beginning of the logged statement, so a case can stop before a bound value or a
    // generated id. The reason may stand anywhere in the line.
    const char* statement;
    const char* reason;
};

void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make protected members of the fixture public, as the lambdas in kCases
// are not members and could not reach them otherwise.
class CauseLine : public test_support::StoreTest, public ::testing::WithParamInterface<CauseCase> {
public:
    using StoreTest::db_;
    using StoreTest::sql;

    QString database() const { return store::database_path(config_folder()); }

    // Filled by arrange and read by act; a case sets only those it needs.
    int profile = -1;
    QString keymap;
    int macro = -1;
    // Keeps a read open between arrange and act. It is optional because a query belongs to a
    // connection, and only the case that needs one creates it.
    std::optional<QSqlQuery> reading;

protected:
    void TearDown() override {
        // The query has to end before the base class closes the connection it runs on.
        reading.reset();
        StoreTest::TearDown();
    }
};

// Bound as the text of a button, then searched for in the logged line, where it must not appear.
const char* const kSecret = "my bank password";

const CauseCase kCases[] = {
    {"a write to a table that is not there", [](CauseLine&) {},
     [](CauseLine& t) {
         // The code 0x201 is 513 in decimal, so the expected statement shows the id and the code
         // and stops just before the text.
         return store::bind_text(t.db_, store::keymap_table_name(77), 1, 0x201, QString::fromUtf8(kSecret));
     },
     "failed to update keydata", "INSERT OR REPLACE INTO keymap_77(id,code,action,txt) VALUES(1,513,",
     "no such table: keymap_77"},
    {"a drop of a table a read still holds",
     [](CauseLine& t) {
         t.profile = store::add_profile(t.db_, QStringLiteral("p"), QString());
         t.keymap = store::load_keymap(t.db_, t.profile, QString()).table;
         ASSERT_TRUE(store::bind_button(t.db_, t.keymap, 1, 0x201, ActionCode::left_button));
         ASSERT_TRUE(store::bind_button(t.db_, t.keymap, 2, 0x202, ActionCode::right_button));
         t.reading.emplace(t.db_);
         ASSERT_TRUE(t.reading->exec(QStringLiteral("SELECT id FROM ") + t.keymap));
         // Stepping to the first of the two rows leaves the SELECT unfinished, and SQLite does not
         // drop a table while a statement on the same connection is still reading it.
         ASSERT_TRUE(t.reading->next());
     },
     [](CauseLine& t) { return store::delete_profile(t.db_, t.profile, t.keymap); }, "failed to drop keymap",
     "DROP TABLE keymap_", "database table is locked"},
    {"a commit that a deferred constraint refuses",
     [](CauseLine& t) {
         t.macro = store::add_macro(t.db_, QStringLiteral("m"));
         // By default SQLite enforces foreign keys only on a connection that asks for it; without
         // this the commit would succeed.
         t.sql(QStringLiteral("PRAGMA foreign_keys=ON"));
         t.sql(QStringLiteral("CREATE TABLE held(macro INTEGER REFERENCES macros(id) DEFERRABLE INITIALLY DEFERRED)"));
         // Deleting the macro inserts a row that refers to the id just removed. As the constraint
         // is deferred, the DELETE itself passes and the violation comes up only at the commit,
         // which is why the expected statement is "commit".
         t.sql(QStringLiteral("CREATE TRIGGER hold AFTER DELETE ON macros BEGIN INSERT INTO held VALUES(OLD.id); END"));
     },
     [](CauseLine& t) { return store::delete_macro(t.db_, t.macro, QStringLiteral("m"), QString()); },
     "failed to delete macro", "commit", "FOREIGN KEY constraint failed"},
#ifndef _WIN32 // Windows lets no other program rename a file over one SQLite holds open.
    {"a write to a file another program replaced",
     [](CauseLine& t) {
         t.macro = store::add_macro(t.db_, QStringLiteral("m"));
         const QString theirs = t.database() + QStringLiteral(".theirs");
         // The copy is a complete database, so the failure comes from the file's identity and not
         // from its contents. After the rename the path leads to the copy, while the open
         // connection still holds the old file.
         ASSERT_TRUE(QFile::copy(t.database(), theirs));
         std::error_code error;
         std::filesystem::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(t.database()).constData(),
                                 error);
         ASSERT_FALSE(error) << error.message();
     },
     [](CauseLine& t) { return store::delete_macro(t.db_, t.macro, QStringLiteral("m"), QString()); },
     "failed to delete macro", "DELETE FROM macros WHERE id=1", "the database file was replaced by another program"},
#endif
};

TEST_P(CauseLine, FollowsTheFixedLineWithPathStatementAndReason) {
    const CauseCase& c = GetParam();
    // An ASSERT that fails inside arrange only leaves that lambda; this macro ends the test too,
    // so act never runs on a half-made setup.
    ASSERT_NO_FATAL_FAILURE(c.arrange(*this));
    // Capture starts after the setup, so the counts below cover the store call alone.
    LogCapture log;
    EXPECT_FALSE(c.act(*this));

    const auto& lines = log.lines();
    const auto fixed = std::find(lines.begin(), lines.end(), debug_line(c.fixed_line));
    ASSERT_NE(fixed, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), debug_line(c.fixed_line)), 1);
    // Checked before the next element is read, because the fixed line may be the last one
    // captured.
    ASSERT_NE(fixed + 1, lines.end()) << "no line after the fixed one";
    const LogLine& cause = *(fixed + 1);
    EXPECT_EQ(cause.type, QtWarningMsg);
    EXPECT_EQ(cause.category, QStringLiteral("quillet.store"));
    // For the drop case this gives the word database, the path with the platform's separators, a
    // colon and then "DROP TABLE keymap_ with its opening quote.
    const QString begins =
        QStringLiteral("database ") + QDir::toNativeSeparators(database()) + QStringLiteral(": \"") + c.statement;
    EXPECT_TRUE(cause.text.startsWith(begins)) << cause.text.toStdString();
    EXPECT_TRUE(cause.text.contains(QStringLiteral("\" failed: "))) << cause.text.toStdString();
    EXPECT_TRUE(cause.text.contains(QString::fromUtf8(c.reason))) << cause.text.toStdString();
    EXPECT_FALSE(cause.text.contains(QString::fromUtf8(kSecret))) << "a bound value reached the log";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& line) { return line.category == QStringLiteral("quillet.store"); }),
              1)
        << "one cause per fixed line";
}

// Without a name generator the cases are numbered, so their names may contain spaces; PrintTo
// shows the readable name.
INSTANTIATE_TEST_SUITE_P(Cases, CauseLine, ::testing::ValuesIn(kCases));

// The fault: a refused commit left its transaction open, so the macro looked deleted to the program, every later
// write went into that transaction, and none of it reached the file.
TEST_F(CauseLine, ARefusedCommitLeavesNoTransactionOpen) {
    macro = store::add_macro(db_, QStringLiteral("m"));
    sql(QStringLiteral("PRAGMA foreign_keys=ON"));
    sql(QStringLiteral("CREATE TABLE held(macro INTEGER REFERENCES macros(id) DEFERRABLE INITIALLY DEFERRED)"));
    sql(QStringLiteral("CREATE TRIGGER hold AFTER DELETE ON macros BEGIN INSERT INTO held VALUES(OLD.id); END"));
    EXPECT_FALSE(store::delete_macro(db_, macro, QStringLiteral("m"), QString()));
    // With the transaction still open, this connection would see its own delete and list no
    // macros; one macro means it was rolled back.
    EXPECT_EQ(store::list_macros(db_).size(), 1) << "the refused delete shows";

    // Rolling back also removed the row in held, so with the trigger gone nothing refers to the
    // macro and the second delete can commit, even with foreign keys still on.
    sql(QStringLiteral("DROP TRIGGER hold"));
    LogCapture log;
    EXPECT_TRUE(store::delete_macro(db_, macro, QStringLiteral("m"), QString()));
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
    EXPECT_TRUE(store::list_macros(db_).isEmpty());
}

} // namespace
