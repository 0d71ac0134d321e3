// The settings dialog as the main window runs it: what a save writes, registers and reloads.
#include "app/ui/settings.h"
#include "tests/app/ui/test_macros_fixture.h"
#include "ui_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGraphicsBlurEffect>
#include <QTemporaryDir>

#include <optional>

namespace {

using namespace macros_fixture;

// What the window handed to the engine's set_run, one entry per call; nullopt for a null command.
std::vector<std::optional<std::string>> set_run_calls;

int32_t QUILLET_CDECL fake_set_run(const char* command) {
    set_run_calls.push_back(command != nullptr ? std::optional<std::string>(command) : std::nullopt);
    return 0;
}

QString settings_file() { return folder() + QStringLiteral("/config/tavo.ini"); }

QStringList settings_lines() {
    QFile file(settings_file());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Sets the two choices and saves, or cancels by the named button.
ModalAnswers::Step choose(int language_index, bool autostart, const char* button = "button_save") {
    return [=](QDialog* dialog) {
        auto* settings = qobject_cast<Settings*>(dialog);
        ASSERT_NE(settings, nullptr) << dialog->metaObject()->className();
        settings->ui->combo_language->setCurrentIndex(language_index);
        settings->ui->check_autostart->setChecked(autostart);
        press(settings->findChild<QPushButton*>(QLatin1String(button)));
    };
}

class SettingsWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        set_run_calls.clear();
        // A translation for English whose texts differ from the built-in ones, so its loading shows.
        QDir(folder() + QStringLiteral("/lang")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/lang")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_TEST_TRANSLATION), folder() + "/lang/tavo_eng.qm"));
    }

    void TearDown() override {
        WindowTest::TearDown();
        QDir(folder() + QStringLiteral("/lang")).removeRecursively();
    }

    void start_with_settings(const QByteArray& ini) {
        QFile file(settings_file());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        start_window();
        window->set_run = fake_set_run;
    }

    Settings& dialog() { return *window->settings_dialog; }

    static std::string expected_command() {
        return ("\"" + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + "\" /min").toStdString();
    }
};

TEST_F(SettingsWindow, SavingEnglishWithAutostartRegistersAndRetranslatesAtOnce) {
    start_with_settings("rus\nTest mouse\n2\n");
    ASSERT_NE(window->settings_dialog, nullptr);
    EXPECT_EQ(dialog().ui->combo_language->currentIndex(), 0);
    {
        ModalAnswers answers({choose(1, true)});
        window->on_settings();
    }
    EXPECT_EQ(set_run_calls, (std::vector<std::optional<std::string>>{expected_command()}));
    EXPECT_EQ(settings_lines(), (QStringList{"eng", "Test mouse", "2", ""}));
    EXPECT_EQ(window->language, QStringLiteral("eng"));
    EXPECT_EQ(dialog().windowTitle(), QString::fromUtf8("Настройки"));
    EXPECT_EQ(dialog().ui->check_autostart->text(), QString::fromUtf8("Включено"));
    EXPECT_EQ(window->blur->blurRadius(), 0.0);

    // Saving again unchanged writes and registers again.
    {
        ModalAnswers answers({choose(1, true)});
        window->on_settings();
    }
    EXPECT_EQ(set_run_calls.size(), 2u);
    EXPECT_EQ(set_run_calls.back(), expected_command());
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
    EXPECT_EQ(set_run_calls, (std::vector<std::optional<std::string>>{"quillet /min"}));
}
#endif

TEST_F(SettingsWindow, SavingWithAutostartOffRemovesTheEntry) {
    start_with_settings("eng\nTest mouse\n2\n");
    {
        ModalAnswers answers({choose(0, false)});
        window->on_settings();
    }
    EXPECT_EQ(set_run_calls, (std::vector<std::optional<std::string>>{std::nullopt}));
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
        EXPECT_TRUE(set_run_calls.empty()) << button;
        EXPECT_EQ(settings_lines(), (QStringList{"eng", "Test mouse", "2", ""})) << button;
        EXPECT_EQ(window->language, QStringLiteral("eng")) << button;
        // The dialog keeps what the user left in it.
        EXPECT_TRUE(dialog().ui->check_autostart->isChecked()) << button;
        EXPECT_EQ(dialog().ui->combo_language->currentIndex(), 0) << button;
    }
}

TEST_F(SettingsWindow, AnotherCaseOfRusSelectsEnglish) {
    start_with_settings("RUS\nTest mouse\n2\n");
    EXPECT_EQ(dialog().ui->combo_language->currentIndex(), 1);
    // The list falls to its second entry, yet the switch shows the built-in text and not one from
    // tavo_eng.qm.
    EXPECT_EQ(dialog().ui->check_autostart->text(), QStringLiteral("Disabled"));
}

TEST_F(SettingsWindow, WithoutTheEngineOnlyTheLanguageIsSaved) {
    start_with_settings("rus\nTest mouse\n2\n");
    window->set_run = nullptr;
    {
        ModalAnswers answers({choose(1, true)});
        window->on_settings();
    }
    EXPECT_TRUE(set_run_calls.empty());
    EXPECT_EQ(settings_lines().value(0), QStringLiteral("eng"));
}

} // namespace
