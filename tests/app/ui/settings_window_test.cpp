// The settings dialog as the main window runs it: what a save writes, registers and reloads.
#include "app/ui/settings.h"
#include "tests/app/ui/window_fixture.h"
#include "ui_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsBlurEffect>
#include <QTemporaryDir>

namespace {

using namespace widget_test;

// Sets the two choices and saves, or cancels by the named button.
ModalAnswers::Step choose(int language_index, bool autostart, const char* button = "button_save") {
    return on<Settings>([=](Settings& settings) {
        settings.ui->combo_language->setCurrentIndex(language_index);
        settings.ui->check_autostart->setChecked(autostart);
        press(settings.findChild<QPushButton*>(QLatin1String(button)));
    });
}

class SettingsWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
        // A translation for English whose texts differ from the built-in ones, so its loading shows.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("lang")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_TEST_TRANSLATION), path("lang/tavo_eng.qm")));
    }

    void start_with_settings(const QByteArray& ini, bool engine = true) {
        write_file("config/tavo.ini", ini);
        if (engine) {
            with_engine();
        }
        start();
        engine_calls();
    }

    QStringList settings_lines() const { return QString::fromUtf8(read_file("config/tavo.ini")).split('\n'); }

    // The autostart commands the window handed to the engine since the last look, "(null)" for none.
    QStringList set_run_calls() {
        QStringList commands;
        for (const QString& call : engine_calls().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (call.startsWith(QLatin1String("set_run "))) {
                commands << call.mid(8);
            }
        }
        return commands;
    }

    Settings& dialog() { return *window->findChild<Settings*>(); }

    static QString expected_command() {
        return "\"" + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + "\" /min";
    }
};

TEST_F(SettingsWindow, SavingEnglishWithAutostartRegistersAndRetranslatesAtOnce) {
    start_with_settings("rus\nTest mouse\n2\n");
    ASSERT_NE(window->findChild<Settings*>(), nullptr);
    EXPECT_EQ(dialog().ui->combo_language->currentIndex(), 0);
    {
        ModalAnswers answers({choose(1, true)});
        window->on_settings();
    }
    EXPECT_EQ(set_run_calls(), QStringList{expected_command()});
    EXPECT_EQ(settings_lines(), (QStringList{"eng", "Test mouse", "2", ""}));
    EXPECT_EQ(dialog().windowTitle(), QString::fromUtf8("Настройки"));
    EXPECT_EQ(dialog().ui->check_autostart->text(), QString::fromUtf8("Включено"));
    EXPECT_EQ(blur_radius(), 0.0);

    // Saving again unchanged writes and registers again.
    {
        ModalAnswers answers({choose(1, true)});
        window->on_settings();
    }
    EXPECT_EQ(set_run_calls(), QStringList{expected_command()});
    EXPECT_EQ(dialog().ui->check_autostart->text(), QString::fromUtf8("Включено"));
}

#ifndef Q_OS_WIN
TEST_F(SettingsWindow, AProgramThatIsTheQuilletCommandRegistersTheCommand) {
    // The package's /usr/bin/quillet: a link to the program on the PATH.
    QTemporaryDir bin;
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), bin.filePath(QStringLiteral("quillet"))));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    start_with_settings("eng\nTest mouse\n2\n");
    {
        ModalAnswers answers({choose(1, true)});
        window->on_settings();
    }
    qputenv("PATH", path);
    EXPECT_EQ(set_run_calls(), QStringList{"quillet /min"});
}
#endif

TEST_F(SettingsWindow, SavingWithAutostartOffRemovesTheEntry) {
    start_with_settings("eng\nTest mouse\n2\n");
    {
        ModalAnswers answers({choose(0, false)});
        window->on_settings();
    }
    EXPECT_EQ(set_run_calls(), QStringList{"(null)"});
    EXPECT_EQ(settings_lines().value(0), QStringLiteral("rus"));
    EXPECT_EQ(dialog().ui->check_autostart->text(), QStringLiteral("Disabled"));
}

TEST_F(SettingsWindow, CancellingTouchesNeitherTheEntryNorTheFile) {
    start_with_settings("eng\nTest mouse\n2\n");
    for (const char* button : {"button_cancel", "button_close"}) {
        {
            ModalAnswers answers({choose(0, true, button)});
            window->on_settings();
        }
        EXPECT_TRUE(set_run_calls().isEmpty()) << button;
        EXPECT_EQ(settings_lines(), (QStringList{"eng", "Test mouse", "2", ""})) << button;
        // The dialog keeps what the user left in it.
        EXPECT_TRUE(dialog().ui->check_autostart->isChecked()) << button;
        EXPECT_EQ(dialog().ui->combo_language->currentIndex(), 0) << button;
    }
}

TEST_F(SettingsWindow, AnotherCaseOfRusSelectsEnglish) {
    start_with_settings("RUS\nTest mouse\n2\n");
    EXPECT_EQ(dialog().ui->combo_language->currentIndex(), 1);
    EXPECT_EQ(dialog().ui->check_autostart->text(), QStringLiteral("Disabled"));
}

TEST_F(SettingsWindow, WithoutTheEngineOnlyTheLanguageIsSaved) {
    start_with_settings("rus\nTest mouse\n2\n", false);
    {
        ModalAnswers answers({choose(1, true)});
        window->on_settings();
    }
    EXPECT_EQ(settings_lines().value(0), QStringLiteral("eng"));
}

} // namespace
