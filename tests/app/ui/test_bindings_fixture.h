#pragma once
// A main window started on a program folder of its own (a temporary folder with config/ and models/), and helpers
// that answer the modal dialogs it opens. Each test gets a fresh folder, so tests may run in parallel.
//
// The window is constructed in the test program's folder, which has no config/, so its constructor stops right
// after building the form; the fixture then runs the rest of the start-up sequence against the temporary folder.

#include "app/store/database.h"
#include "app/ui/action.h"
#include "app/ui/combo_widgets.h"
#include "app/ui/tavo.h"
#include "tests/app/ui/widget_environment.h"

#include "ui_action.h"
#include "ui_tavo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsBlurEffect>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace bindings_test {

inline const bool qt_file_dialogs = [] {
    // Qt's own file dialogs instead of the desktop's, so a test can drive them.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return true;
}();

// The window's first visible dialog of type T, or null.
template <typename T>
T* visible_dialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<T*>(widget); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Runs `act` on the next dialog of type T once it is shown (inside its modal loop). `act` must end the dialog.
template <typename T>
void when_shown(std::function<void(T&)> act, int tries = 200) {
    QTimer::singleShot(5, [act, tries] {
        if (T* dialog = visible_dialog<T>()) {
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "dialog " << T::staticMetaObject.className() << " was left open";
                QMetaObject::invokeMethod(dialog, "reject");
            }
        } else if (tries > 0) {
            when_shown<T>(act, tries - 1);
        } else {
            ADD_FAILURE() << "expected dialog " << T::staticMetaObject.className() << " never opened";
        }
    });
}

struct Message {
    QString title;
    QString text;
    bool seen = false;
};

// Answers the next message or question: "Yes" when `confirm`, otherwise its "No"/"OK" button.
inline void answer_message(Message& seen, bool confirm = false) {
    when_shown<Action>([&seen, confirm](Action& dialog) {
        seen.title = dialog.ui->label_title->text();
        seen.text = dialog.ui->label_text->text();
        seen.seen = true;
        QTest::mousePress(confirm ? dialog.ui->button_save : dialog.ui->button_cancel, Qt::LeftButton);
    });
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("config")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("models")));
    }

    void TearDown() override {
        if (window != nullptr) {
            quillet::store::close_database(window->db);
        }
        window.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    void write_file(const QString& relative, const QByteArray& content) {
        QFile file(folder.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray read_file(const QString& relative) const {
        QFile file(folder.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Statements run on the database before the window opens it.
    void prepare_database(const QStringList& statements) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(folder.filePath(QStringLiteral("config/db.sqlite")));
        ASSERT_TRUE(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }

    // The start-up sequence after the form: database, models, device display, profiles and macros.
    void start() {
        window = std::make_unique<Tavo>();
        ASSERT_EQ(window->startup_failure(), -1) << "the test program's folder must not hold a config/ folder";
        window->program_folder = folder.path();
        window->config_folder = folder.filePath(QStringLiteral("config"));
        quillet::store::close_database(window->db);
        ASSERT_EQ(window->open_database(), 0);
        window->load_models();
        rebuild_result = window->rebuild_device();
        window->fill_profiles(-1);
        window->fill_macros(-1);
        window->on_buttons_setup();
        window->move(0, 0);
        window->show();
        QApplication::processEvents();
    }

    // Rows of a query on the window's database, each row's columns joined by "|".
    QStringList rows(const QString& statement) const {
        QStringList result;
        QSqlQuery query(window->db);
        if (!query.exec(statement)) {
            ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
            return result;
        }
        while (query.next()) {
            QStringList columns;
            for (int c = 0; c < query.record().count(); ++c) {
                columns << (query.value(c).isNull() ? QStringLiteral("NULL") : query.value(c).toString());
            }
            result << columns.join(QLatin1Char('|'));
        }
        return result;
    }

    QPushButton* marker(int number) const { return window->markers[number - 1]; }

    void press_marker(int number) { QTest::mousePress(marker(number), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15)); }

    void release_marker(int number) {
        QTest::mouseRelease(marker(number), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    }

    // A press and release on a marker, as the user makes it.
    void click_marker(int number) {
        press_marker(number);
        release_marker(number);
    }

    // Chooses a row of the profile selector through its popup, as a press in the given zone would.
    void choose_profile_row(int row, int zone = 0) {
        auto* view = dynamic_cast<QComboView*>(window->ui->combo_profile->view());
        ASSERT_NE(view, nullptr);
        view->pressedItem = row | zone;
        window->ui->combo_profile->setCurrentIndex(row);
        emit window->ui->combo_profile->activated(row);
    }

    QStringList profile_texts() const {
        QStringList texts;
        for (int row = 0; row < window->ui->combo_profile->count(); ++row) {
            texts << window->ui->combo_profile->itemText(row);
        }
        return texts;
    }

    qreal blur_radius() const { return window->blur->blurRadius(); }

    QTemporaryDir folder;
    std::unique_ptr<Tavo> window;
    int rebuild_result = 0;
};

} // namespace bindings_test
