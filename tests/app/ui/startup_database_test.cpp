// The program's own database checked at start: one that holds what the program never makes is left untouched,
// and the window tells why it does not start on it.
#include "tests/app/ui/window_fixture.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <ostream>

namespace {

using namespace widget_test;

QByteArray digest_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

const QStringList kSoundDatabase = {
    "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
    "INSERT INTO profiles VALUES(1, 'Home', '', 1, '')",
    "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
    "INSERT INTO macros VALUES(1, 'jump', '', '')",
};

class StartupDatabase : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
    }

    // The message the program entry shows before it ends, as the user reads it.
    SeenMessage failure_message() {
        std::vector<SeenMessage> seen;
        {
            ModalAnswers answers({answer_action(true, &seen)});
            window->show_startup_failure();
        }
        return seen.empty() ? SeenMessage{} : seen.front();
    }
};

struct RefusedShape {
    const char* statement;
    const char* reason;
};

void PrintTo(const RefusedShape& shape, std::ostream* os) { *os << shape.statement; }

class RefusedStartupDatabase : public StartupDatabase, public testing::WithParamInterface<RefusedShape> {};

TEST_P(RefusedStartupDatabase, IsLeftAsItWasAndTheReasonShown) {
    run_sql(kSoundDatabase + QStringList{QString::fromUtf8(GetParam().statement)});
    const QByteArray before = digest_of(database_file());
    ASSERT_FALSE(before.isEmpty());
    start(-1);
    const SeenMessage message = failure_message();
    window.reset();
    EXPECT_EQ(message.title, "quillet cannot start");
    EXPECT_THAT(message.text.toStdString(), testing::HasSubstr(GetParam().reason));
    EXPECT_THAT(message.text.toStdString(),
                testing::HasSubstr(QDir::toNativeSeparators(database_file()).toStdString()));
    EXPECT_THAT(message.text.toStdString(), testing::HasSubstr("It is left as it is"));
    EXPECT_EQ(digest_of(database_file()), before);
    EXPECT_FALSE(QFileInfo::exists(database_file() + QStringLiteral("-wal")));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RefusedStartupDatabase,
    testing::Values(RefusedShape{"CREATE TRIGGER wipe AFTER INSERT ON macros BEGIN DELETE FROM profiles; END",
                                 "holds the trigger \"wipe\", which would run by itself"},
                    RefusedShape{"CREATE VIEW names AS SELECT name FROM macros", "holds the view \"names\""},
                    RefusedShape{"CREATE TABLE extras(v TEXT)", "holds the table \"extras\""},
                    RefusedShape{"ALTER TABLE profiles ADD COLUMN colour TEXT",
                                 "the table \"profiles\" has other columns"}));

TEST_F(StartupDatabase, GarbageInTheDatabasesPlaceIsReportedAsUnreadable) {
    write_file("config/db.sqlite", QByteArray("not a database, only words. ").repeated(400));
    start(-1);
    EXPECT_THAT(failure_message().text.toStdString(),
                testing::HasSubstr("cannot be read: it is not a database, or it is damaged"));
}

TEST_F(StartupDatabase, NoModelIsReportedWithTheModelsFolder) {
    QFile::remove(path(QStringLiteral("models/test.um")));
    start(-2);
    EXPECT_EQ(failure_message().text,
              QStringLiteral("No mouse model was found: the folder %1 holds no model file (*.um).")
                  .arg(QDir::toNativeSeparators(path(QStringLiteral("models")))));
}

// The message is shown in the language of the settings file, also when the settings were never read.
TEST_F(StartupDatabase, TheReasonIsShownInTheSavedLanguage) {
    with_translations();
    write_file("config/tavo.ini", "rus\nTest mouse\n2\n");
    run_sql(kSoundDatabase + QStringList{"CREATE VIEW names AS SELECT name FROM macros"});
    start(-1);
    const SeenMessage message = failure_message();
    EXPECT_EQ(message.title, QString::fromUtf8("quillet не может запуститься"));
    EXPECT_THAT(message.text.toStdString(), testing::HasSubstr("есть представление «names»"));
}

TEST_F(StartupDatabase, ASoundDatabaseStartsAsBefore) {
    run_sql(kSoundDatabase);
    start();
    EXPECT_EQ(item_texts(form.list_macros), QStringList{"jump"});
}

} // namespace
