#pragma once
// A real SQLite database in a fresh temporary program folder, opened the way the program opens it; the capture of
// what the store writes to Qt's log comes along.

#include "app/store/database.h"
#include "tests/app/log_capture.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace quillet::test_support {

inline void ensure_application() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "store_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

// A fresh temporary program folder with an empty config/, for a test that opens the database itself.
class ConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_application();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("config")));
    }
    void TearDown() override { store::close_database(db_); }

    QString config_folder() const { return folder_.path() + QStringLiteral("/config"); }

    QTemporaryDir folder_;
    QSqlDatabase db_;
};

// The database of that folder, opened the way the program opens it.
class StoreTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ConfigFolderTest::SetUp());
        ASSERT_EQ(store::open_database(db_, config_folder()), 0);
    }

    // Runs a statement of the test's own, to set up or inspect the file behind the store's back.
    QSqlQuery sql(const QString& statement) {
        QSqlQuery query(db_);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        return query;
    }

    // The first value a statement of the test's own reads, or "<no row>".
    QString value(const QString& statement) {
        QSqlQuery query = sql(statement);
        return query.next() ? query.value(0).toString() : QStringLiteral("<no row>");
    }

    QStringList tables() const { return db_.tables(); }
};

} // namespace quillet::test_support
