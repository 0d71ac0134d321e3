#pragma once
// The main window started for real in a program folder of the test's own: the test program's folder gets a
// model file and a small database, and the modal dialogs a slot opens are answered by scripted steps.

#include "app/ui/action.h"
#include "app/ui/tavo.h"
#include "tests/app/ui/widget_environment.h"
#include "ui_action.h"
#include "ui_tavo.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace macros_fixture {

inline QString folder() { return QCoreApplication::applicationDirPath(); }
inline QString database_file() { return folder() + QStringLiteral("/config/db.sqlite"); }

inline void press(QPushButton* button) { QTest::mousePress(button, Qt::LeftButton); }

// Runs statements on a database file through a connection of the test's own.
inline void run_sql(const QString& path, const QStringList& statements) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// Every row of a query on the window's connection, each row's columns joined by commas.
inline std::vector<std::string> rows(const QSqlDatabase& db, const QString& statement) {
    std::vector<std::string> result;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        result.push_back("error: " + query.lastError().text().toStdString());
        return result;
    }
    while (query.next()) {
        QStringList columns;
        for (int c = 0; c < query.record().count(); ++c) {
            columns << query.value(c).toString();
        }
        result.push_back(columns.join(QLatin1Char(',')).toStdString());
    }
    return result;
}

inline std::vector<std::string> texts(const QListWidget* list) {
    std::vector<std::string> result;
    for (int row = 0; row < list->count(); ++row) {
        result.push_back(list->item(row)->text().toStdString());
    }
    return result;
}

// A database with two profiles and three listed macros (one a script) plus a hidden one.
inline QStringList standard_database() {
    return {
        "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
        "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
        "INSERT INTO profiles VALUES(2, 'Game', 'game.exe', 0, '')",
        "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT)",
        "INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'jump')",
        "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
        "INSERT INTO macros VALUES(1, 'jump', 'macro_data_1', '')",
        "INSERT INTO macros VALUES(2, 'Build', '', 'import os\r\nif True:\r\n\tpass\n')",
        "INSERT INTO macros VALUES(3, 'const_macro_mlb', 'macro_data_3', '')",
        "INSERT INTO macros VALUES(4, 'Zoom', NULL, NULL)",
        "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
        "INSERT INTO macro_data_1(type, code) VALUES(1, 262174), (0, 120), (1, 17039390)",
        "CREATE TABLE macro_data_3(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
        "INSERT INTO macro_data_3(type, code) VALUES(1, 513)",
    };
}

// Prepares the program folder before each test and starts the window on it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(folder() + QStringLiteral("/config")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/config")));
        ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/models")));
        QFile model(folder() + QStringLiteral("/models/test.um"));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write("name=Test mouse\nkeyx=10,20,519,Middle\n");
        model.close();
        run_sql(database_file(), database());
    }

    void TearDown() override {
        window.reset();
        QDir(folder() + QStringLiteral("/config")).removeRecursively();
        QDir(folder() + QStringLiteral("/models")).removeRecursively();
    }

    virtual QStringList database() const { return standard_database(); }

    void start_window() {
        window = std::make_unique<Tavo>();
        ASSERT_EQ(window->startup_failure(), 0);
    }

    Ui::MainDialog& ui() { return *window->ui; }

    std::unique_ptr<Tavo> window;
};

// Answers the modal dialogs that open while it lives, one step per dialog, in order. A dialog beyond the script
// is a fault: it is noted and closed, so a test never hangs on it.
class ModalAnswers {
public:
    using Step = std::function<void(QDialog*)>;

    explicit ModalAnswers(std::vector<Step> steps) : steps(std::move(steps)) {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    ~ModalAnswers() {
        EXPECT_EQ(used, steps.size()) << "dialogs answered";
        EXPECT_EQ(unexpected, 0) << "dialogs nobody expected";
    }

    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        if (dialog == last) {
            // A step that did not end its dialog would leave the test waiting for ever.
            if (answered.elapsed() > kStuckMs) {
                ADD_FAILURE() << dialog->metaObject()->className() << " stayed open after its step";
                dialog->done(0);
            }
            return;
        }
        last = dialog;
        answered.start();
        if (used < steps.size()) {
            steps[used++](dialog);
        } else {
            ++unexpected;
            dialog->done(0);
        }
    }

    std::vector<Step> steps;
    std::size_t used = 0;
    int unexpected = 0;
    static constexpr int kStuckMs = 3000;
    QPointer<QDialog> last;
    QElapsedTimer answered;
    QTimer timer;
};

struct SeenMessage {
    std::string title;
    std::string text;
};

// A step for the confirmation dialog: notes what it says, then answers Yes (or OK) or No.
inline ModalAnswers::Step answer_action(bool yes, std::vector<SeenMessage>* seen = nullptr) {
    return [yes, seen](QDialog* dialog) {
        auto* action = qobject_cast<Action*>(dialog);
        ASSERT_NE(action, nullptr) << dialog->metaObject()->className();
        if (seen != nullptr) {
            seen->push_back(
                {action->ui->label_title->text().toStdString(), action->ui->label_text->text().toStdString()});
        }
        press(yes && action->ui->button_save->isVisible() ? action->ui->button_save : action->ui->button_cancel);
    };
}

} // namespace macros_fixture
