#pragma once
// The one fixture of the main window's tests: the window started whole on a program folder of the test's own (a
// temporary folder with config/ and models/, and on request the recording engine, the test recorder and the
// translations), so every test is a process of its own and the tests run in parallel. The test reaches the
// window as the user does, through its widgets (by their object names), and reads the database through a
// connection of its own.

#include "app/ui/combo_widgets.h"
#include "app/ui/profile_roles.h"
#include "app/ui/program_folder.h"
#include "app/ui/tavo.h"
#include "tests/app/ui/modal_answers.h"
#include "tests/app/ui/widget_environment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QLibrary>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

#include <gtest/gtest.h>

namespace widget_test {

// The widgets of the window's form the tests drive or look at, found by their object names.
struct MainForm {
    QLabel* label_info = nullptr;
    QLabel* label_model = nullptr;
    QLabel* label_profile = nullptr;
    QLabel* label_page1 = nullptr;
    QLabel* label_page2 = nullptr;
    QLabel* label_page3 = nullptr;
    QPushButton* button_sel_page0 = nullptr;
    QPushButton* button_sel_page1 = nullptr;
    QPushButton* button_sel_page2 = nullptr;
    QTabWidget* tab_page_holder = nullptr;
    QComboBox* combo_model = nullptr;
    QComboBox* combo_profile = nullptr;
    QWidget* image_model = nullptr;
    QWidget* image_model_home = nullptr;
    QLabel* label_model_big = nullptr;
    QWidget* page_1 = nullptr;
    QListWidget* list_keys = nullptr;
    QLabel* text_action = nullptr;
    QListWidget* list_macros = nullptr;
    QListWidget* list_macros_data = nullptr;
    QPushButton* button_add_macro = nullptr;
    QPushButton* button_del_macro = nullptr;
    QPushButton* button_rec_macro = nullptr;
    QPushButton* button_script_macro = nullptr;
    QPushButton* button_play_macro = nullptr;
    QPushButton* button_step_up = nullptr;
    QPushButton* button_step_down = nullptr;
    QPushButton* button_step_delete = nullptr;
    QSpinBox* spin_pause = nullptr;
    QLabel* label_play = nullptr;
};

inline QStringList item_texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->item(row)->text();
    }
    return texts;
}

// Every row of a query, each row's columns joined by "|", NULL written as NULL.
inline QStringList query_rows(const QSqlDatabase& db, const QString& statement) {
    QStringList result;
    QSqlQuery query(db);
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

// A connection of the test's own to a database file, open while it lives.
class TestConnection {
public:
    explicit TestConnection(const QString& path) : name(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open()) << path.toStdString();
    }
    ~TestConnection() { QSqlDatabase::removeDatabase(name); }
    TestConnection(const TestConnection&) = delete;
    TestConnection& operator=(const TestConnection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }

private:
    QString name;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop's language decides a first start's; every test starts on an English one unless it says.
        set_desktop_language(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("config")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("models")));
    }

    void TearDown() override {
        window.reset();
        QLocale::setDefault(QLocale::system());
    }

    // The interface language the desktop reports to a window started after this (the default locale stands for
    // the system's in-process).
    static void set_desktop_language(const QLocale& locale) { QLocale::setDefault(locale); }

    QString path(const QString& relative) const { return folder.filePath(relative); }
    QString database_file() const { return path(QStringLiteral("config/db.sqlite")); }

    void write_file(const QString& relative, const QByteArray& content) { make_file(path(relative), content); }

    QByteArray read_file(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Statements on the database through the test's own connection, before or while the window runs.
    void run_sql(const QStringList& statements) {
        const TestConnection connection(database_file());
        for (const QString& statement : statements) {
            QSqlQuery query(connection.db());
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }

    // Rows of a query on the program's database, each row's columns joined by "|", NULL written as NULL.
    QStringList rows(const QString& statement) const {
        const TestConnection connection(database_file());
        return query_rows(connection.db(), statement);
    }

    // The program folder gets the engine that only writes down its calls (read with engine_calls()); with
    // `extension`, one that takes the extension too and tells the notices a test gives it (engine_tell).
    void with_engine(bool extension = false) {
        const QString target = program_library_path(folder.path(), QStringLiteral("engine"));
        ASSERT_TRUE(QFile::copy(
            extension ? QStringLiteral(QUILLET_TEST_ENGINE_EX) : QStringLiteral(QUILLET_TEST_ENGINE), target));
        engine.setFileName(target);
        ASSERT_TRUE(engine.load()) << engine.errorString().toStdString();
        take_calls = reinterpret_cast<const char* (*)()>(engine.resolve("take_recorded_calls"));
        ASSERT_NE(take_calls, nullptr);
        tell = reinterpret_cast<int32_t (*)(int32_t, int32_t)>(engine.resolve("recording_engine_tell"));
    }

    // The calls the engine was asked since the last look.
    QString engine_calls() { return take_calls != nullptr ? QString::fromUtf8(take_calls()) : QString(); }

    // The engine tells the program a notice from a thread of its own; the program takes it in its event loop.
    void engine_tell(int32_t notice, int32_t value) {
        ASSERT_NE(tell, nullptr) << "with_engine(true) gives an engine that tells";
        ASSERT_EQ(tell(notice, value), 1) << "the program gave the engine no notice function";
        QCoreApplication::sendPostedEvents();
    }

    // The program folder gets the recorder a test drives (its functions: recorder()).
    void with_recorder() {
        const QString target = program_library_path(folder.path(), QStringLiteral("hooklet"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_TEST_HOOKLET), target));
        recorder_library.setFileName(target);
        ASSERT_TRUE(recorder_library.load()) << recorder_library.errorString().toStdString();
    }

    // The program folder gets the program's compiled translations.
    void with_translations() {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("lang")));
        for (const QString& file : QDir(QStringLiteral(QUILLET_TEST_LANG)).entryList({"*.qm"}, QDir::Files)) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_TEST_LANG "/") + file, path("lang/" + file)));
        }
    }

    // The window as the program entry makes it, shown at the screen's corner, with the rest of the start done
    // once its first frame was drawn.
    void start(int expected_failure = 0) {
        window = std::make_unique<Tavo>(folder.path());
        window->set_tray_check([this] { return tray_available; });
        ASSERT_EQ(window->startup_failure(), expected_failure);
        form = find_form();
        if (expected_failure != 0) {
            return;
        }
        window->move(0, 0);
        window->show();
        QApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->start_finished(); }, 5000));
    }

    // The same, then on the buttons page, where the markers can be seen and pressed.
    void start_on_buttons_page(int expected_failure = 0) {
        start(expected_failure);
        if (expected_failure == 0) {
            window->on_buttons_setup();
        }
    }

    template <typename T>
    T* child(const char* name) const {
        return window->findChild<T*>(QLatin1String(name));
    }

    // Button marker 1 to 9, null when the model has none there.
    QPushButton* marker(int number) const {
        return child<QPushButton>(QStringLiteral("b_set_%1").arg(number).toLatin1().constData());
    }

    void press_marker(int number) { QTest::mousePress(marker(number), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15)); }

    // A press and release on a marker, as the user makes it.
    void click_marker(int number) {
        press_marker(number);
        QTest::mouseRelease(marker(number), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    }

    // Chooses a row of the profile selector through its popup, as a press in the given zone would.
    void choose_profile_row(int row, int zone = 0) {
        auto* view = dynamic_cast<QComboView*>(form.combo_profile->view());
        ASSERT_NE(view, nullptr);
        view->pressedItem = row | zone;
        form.combo_profile->setCurrentIndex(row);
        emit form.combo_profile->activated(row);
    }

    QStringList profile_texts() const {
        QStringList texts;
        for (int row = 0; row < form.combo_profile->count(); ++row) {
            texts << form.combo_profile->itemText(row);
        }
        return texts;
    }

    // The selector row of the shown profile: the one highlighted, -1 when no profile is shown.
    int shown_row() const {
        for (int row = 0; row < form.combo_profile->count(); ++row) {
            if (form.combo_profile->itemData(row, HighlightRole).toInt() == 1) {
                return row;
            }
        }
        return -1;
    }
    QString shown_name() const { return form.combo_profile->itemText(shown_row()); }
    int shown_id() const {
        const int row = shown_row();
        return row < 0 ? -1 : form.combo_profile->itemData(row, ProfileIdRole).toInt();
    }

    qreal blur_radius() const {
        const auto* blur = qobject_cast<const QGraphicsBlurEffect*>(window->graphicsEffect());
        return blur != nullptr ? blur->blurRadius() : -1;
    }

    QTemporaryDir folder;
    std::unique_ptr<Tavo> window;
    MainForm form;
    QLibrary recorder_library;
    // What the window is told when it asks whether the desktop has a system tray.
    bool tray_available = true;

private:
    MainForm find_form() const {
        MainForm f;
        f.label_info = child<QLabel>("label_info");
        f.label_model = child<QLabel>("label_model");
        f.label_profile = child<QLabel>("label_profile");
        f.label_page1 = child<QLabel>("label_page1");
        f.label_page2 = child<QLabel>("label_page2");
        f.label_page3 = child<QLabel>("label_page3");
        f.button_sel_page0 = child<QPushButton>("button_sel_page0");
        f.button_sel_page1 = child<QPushButton>("button_sel_page1");
        f.button_sel_page2 = child<QPushButton>("button_sel_page2");
        f.tab_page_holder = child<QTabWidget>("tab_page_holder");
        f.combo_model = child<QComboBox>("combo_model");
        f.combo_profile = child<QComboBox>("combo_profile");
        f.image_model = child<QWidget>("image_model");
        f.image_model_home = child<QWidget>("image_model_home");
        f.label_model_big = child<QLabel>("label_model_big");
        f.page_1 = child<QWidget>("page_1");
        f.list_keys = child<QListWidget>("list_keys");
        f.text_action = child<QLabel>("text_action");
        f.list_macros = child<QListWidget>("list_macros");
        f.list_macros_data = child<QListWidget>("list_macros_data");
        f.button_add_macro = child<QPushButton>("button_add_macro");
        f.button_del_macro = child<QPushButton>("button_del_macro");
        f.button_rec_macro = child<QPushButton>("button_rec_macro");
        f.button_script_macro = child<QPushButton>("button_script_macro");
        f.button_play_macro = child<QPushButton>("button_play_macro");
        f.button_step_up = child<QPushButton>("button_step_up");
        f.button_step_down = child<QPushButton>("button_step_down");
        f.button_step_delete = child<QPushButton>("button_step_delete");
        f.spin_pause = child<QSpinBox>("spin_pause");
        f.label_play = child<QLabel>("label_play");
        return f;
    }

    QLibrary engine;
    const char* (*take_calls)() = nullptr;
    int32_t (*tell)(int32_t, int32_t) = nullptr;
};

} // namespace widget_test
