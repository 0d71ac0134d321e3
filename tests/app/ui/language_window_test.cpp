// The interface language of the whole window: a first start follows the desktop's language, a settings file keeps
// its own, and after a language change every text shows what a window started in that language shows.
#include "app/ui/profile.h"
#include "app/ui/settings.h"
#include "tests/app/ui/window_fixture.h"
#include "ui_profile.h"
#include "ui_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QSystemTrayIcon>

namespace {

using namespace widget_test;

// A standard and an application profile with a binding each, and a recorded macro with a press, a pause and a
// release, whose step lines are translated.
const QStringList kDatabase = {
    "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
    "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
    "INSERT INTO profiles VALUES(2, 'Notes', 'notepad.exe', 0, 'keymap_2')",
    "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT)",
    "INSERT INTO keymap_1(id, code, action, macro) VALUES(1, 519, 8, 'wave')",
    "CREATE TABLE keymap_2(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, txt TEXT)",
    "INSERT INTO keymap_2(id, code, action) VALUES(2, 642, 3)",
    "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
    "INSERT INTO macros VALUES(1, 'wave', 'macro_data_1', '')",
    "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
    "INSERT INTO macro_data_1(type, code) VALUES(1, 30), (0, 250), (1, 16777246)",
};

// Qt's own texts the program's dialogs show: a file chooser's, a standard button's, an edit field's menu.
QStringList qt_texts() {
    return {QCoreApplication::translate("QFileDialog", "Look in:"),
            QCoreApplication::translate("QPlatformTheme", "Cancel"), QCoreApplication::translate("QLineEdit", "&Copy")};
}

// Every text of the window, its dialogs kept beside it, its tray icon and menu, in creation order, each with the
// widget it belongs to.
QStringList every_text(const Tavo& window) {
    QStringList texts;
    const auto add = [&texts](const QObject* owner, const char* what, const QString& text) {
        if (!text.isEmpty()) {
            texts << owner->objectName() + QLatin1Char('.') + QLatin1String(what) + QLatin1Char('=') + text;
        }
    };
    add(&window, "title", window.windowTitle());
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        add(widget, "tooltip", widget->toolTip());
        if (widget->isWindow()) {
            add(widget, "title", widget->windowTitle());
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            add(widget, "text", label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            add(widget, "text", button->text());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            add(widget, "text", edit->text());
            add(widget, "placeholder", edit->placeholderText());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int row = 0; row < combo->count(); ++row) {
                add(widget, "item", combo->itemText(row));
            }
        } else if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
            for (const QString& text : item_texts(list)) {
                add(widget, "item", text);
            }
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                add(widget, "tab", tabs->tabText(tab));
            }
        }
    }
    for (const QAction* action : window.findChildren<QAction*>()) {
        add(action, "action", action->text());
    }
    for (const QSystemTrayIcon* tray : window.findChildren<QSystemTrayIcon*>()) {
        add(tray, "tooltip", tray->toolTip());
    }
    for (const QString& text : qt_texts()) {
        texts << QStringLiteral("Qt=") + text;
    }
    return texts;
}

class LanguageWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\nkeyx=40,20,642,Wheel\n");
        run_sql(kDatabase);
        with_translations();
    }

    void start_in(const char* language) {
        write_file("config/tavo.ini", QByteArray(language) + "\nTest mouse\n2\n");
        start_on_buttons_page();
    }

    // What a user has open when the language changes: the application profile shown, the first button's action
    // panel, the macro's steps.
    void open_everything() {
        choose_profile_row(3);
        click_marker(1);
        form.list_macros->setCurrentRow(0);
        ASSERT_TRUE(form.list_keys->isVisible());
        ASSERT_EQ(shown_name(), QStringLiteral("Notes"));
        ASSERT_EQ(form.list_macros_data->count(), 3);
    }

    void save_language(int index) {
        ModalAnswers answers({on<Settings>([index](Settings& settings) {
            settings.ui->combo_language->setCurrentIndex(index);
            press(settings.ui->button_save);
        })});
        window->on_settings();
    }

    QString ini_language() const { return QString::fromUtf8(read_file("config/tavo.ini")).section('\n', 0, 0); }
    Settings& settings_dialog() const { return *window->findChild<Settings*>(); }
};

TEST_F(LanguageWindow, AFirstStartFollowsTheDesktopAndASettingsFileKeepsItsChoice) {
    struct Case {
        QLocale desktop;
        const char* settings; // nullptr: no settings file
        const char* language;
    };
    const Case cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), nullptr, "rus"},
        {QLocale(QLocale::Russian, QLocale::Ukraine), nullptr, "rus"},
        {QLocale(QLocale::English, QLocale::UnitedStates), nullptr, "eng"},
        {QLocale(QLocale::German, QLocale::Germany), nullptr, "eng"},
        {QLocale(QLocale::Ukrainian, QLocale::Ukraine), nullptr, "eng"},
        {QLocale(QLocale::Russian, QLocale::Russia), "eng\nTest mouse\n2\n", "eng"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "rus\nTest mouse\n2\n", "rus"},
        // A file whose language line is empty still means the built-in default.
        {QLocale(QLocale::English, QLocale::UnitedStates), "\nTest mouse\n2\n", "rus"},
    };
    for (const Case& c : cases) {
        const std::string name = c.desktop.name().toStdString() + " with " + (c.settings ? c.settings : "no file");
        QFile::remove(path("config/tavo.ini"));
        if (c.settings != nullptr) {
            write_file("config/tavo.ini", c.settings);
        }
        set_desktop_language(c.desktop);
        start();
        const bool russian = QLatin1String(c.language) == QLatin1String("rus");
        EXPECT_EQ(form.label_profile->text(), russian ? QString::fromUtf8("Профиль:") : QStringLiteral("Profile:"))
            << name;
        EXPECT_EQ(settings_dialog().ui->combo_language->currentIndex(), russian ? 0 : 1) << name;
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  russian ? QString::fromUtf8("Отмена") : QStringLiteral("Cancel"))
            << name;
        if (c.settings == nullptr) {
            // The first start writes the language it took before its hint shows.
            ModalAnswers answers({answer_action(true)});
            window->show_start_hint();
            EXPECT_EQ(ini_language(), QLatin1String(c.language)) << name;
        }
        window.reset();
    }
}

TEST_F(LanguageWindow, AfterALanguageChangeEveryTextIsThatOfAWindowStartedInIt) {
    struct Change {
        const char* from;
        const char* to;
        int to_index; // in the settings dialog's language list
    };
    for (const Change change : {Change{"rus", "eng", 1}, Change{"eng", "rus", 0}}) {
        const std::string name = std::string(change.from) + " to " + change.to;
        start_in(change.to);
        open_everything();
        const QStringList started_in_it = every_text(*window);
        window.reset();

        start_in(change.from);
        open_everything();
        const QStringList before = every_text(*window);
        save_language(change.to_index);
        ASSERT_EQ(ini_language(), QLatin1String(change.to)) << name;
        EXPECT_EQ(every_text(*window), started_in_it) << name;
        // The two languages differ, so the comparison above shows the change.
        EXPECT_NE(before, started_in_it) << name;
        window.reset();
    }
}

TEST_F(LanguageWindow, QtsOwnFileChooserSpeaksTheLanguageOfTheWindow) {
    struct Case {
        const char* start;
        int switch_to; // -1: no change
        const char* look_in;
        const char* cancel;
    };
    const Case cases[] = {
        {"rus", -1, "Перейти к:", "Отмена"},
        {"eng", -1, "Look in:", "Cancel"},
        {"rus", 1, "Look in:", "Cancel"},
        {"eng", 0, "Перейти к:", "Отмена"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.start) + " then " + std::to_string(c.switch_to);
        start_in(c.start);
        if (c.switch_to >= 0) {
            save_language(c.switch_to);
        }
        click_marker(1);
        QString look_in;
        QString cancel;
        {
            ModalAnswers answers({on<QFileDialog>([&](QFileDialog& chooser) {
                look_in = chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
                cancel = chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
                chooser.reject();
            })});
            window->on_apply_action(7); // Open folder
        }
        EXPECT_EQ(look_in, QString::fromUtf8(c.look_in)) << name;
        EXPECT_EQ(cancel, QString::fromUtf8(c.cancel)) << name;
        window.reset();
    }
}

TEST_F(LanguageWindow, TheAddRowFollowsTheLanguageAsANameNoProfileMayTake) {
    start_in("rus");
    save_language(1);
    EXPECT_EQ(form.combo_profile->itemText(0), QStringLiteral("Add profile"));
    // The English text is now the one a new profile may not take; the Russian one is free.
    ModalAnswers answers({on<Profile>([](Profile& profile) {
        profile.ui->text_profile->setText(QString::fromUtf8("Добавить профиль"));
        press(profile.ui->button_add);
    })});
    window->on_button_add_profile();
    EXPECT_TRUE(profile_texts().contains(QString::fromUtf8("Добавить профиль"))) << profile_texts().join('|');
}

} // namespace
