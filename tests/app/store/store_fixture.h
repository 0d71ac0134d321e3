#pragma once
// A real SQLite database in a fresh temporary program folder, opened the way the program opens it, and a capture
// of what the store writes to Qt's log.

#include "app/store/database.h"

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

struct LogLine {
    QtMsgType type;
    QString category;
    QString text;
    bool operator==(const LogLine& other) const {
        return type == other.type && category == other.category && text == other.text;
    }
};

inline void PrintTo(const LogLine& line, std::ostream* os) {
    *os << "{" << line.type << ", " << line.category.toStdString() << ", \"" << line.text.toStdString() << "\"}";
}

inline LogLine debug_line(const char* text) { return {QtDebugMsg, QStringLiteral("default"), QString::fromUtf8(text)}; }

// Collects every message while alive; the previous handler comes back afterwards.
class LogCapture {
public:
    LogCapture() {
        instance() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    static LogCapture*& instance() {
        static LogCapture* current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (instance() != nullptr) {
            instance()->lines_.push_back({type, QString::fromUtf8(context.category), text});
        }
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<LogLine> lines_;
};

inline void ensure_application() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "store_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_application();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("config")));
        ASSERT_EQ(store::open_database(db_, config_folder()), 0);
    }
    void TearDown() override { store::close_database(db_); }

    QString config_folder() const { return folder_.path() + QStringLiteral("/config"); }

    // Runs a statement of the test's own, to set up or inspect the file behind the store's back.
    QSqlQuery sql(const QString& statement) {
        QSqlQuery query(db_);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        return query;
    }

    QStringList tables() const { return db_.tables(); }

    QTemporaryDir folder_;
    QSqlDatabase db_;
};

} // namespace quillet::test_support
