// The settings as the window uses them: the three values read over their defaults, the one-time hint, and a save
// that keeps the language and writes or removes the autostart entry through the engine.
#include "app/controllers/autostart_command.h"
#include "app/controllers/settings_controller.h"
#include "app/store/settings_file.h"
#include "tests/app/engine_calls.h"
#include "tests/app/store/store_fixture.h"

#include <QFile>
#include <QLocale>

namespace {

using namespace quillet;
using quillet::test_support::take_engine_calls;

class SettingsControllerTest : public test_support::ConfigFolderTest {
protected:
    // WriteOnly truncates, so the content replaces the whole file.
    void write_file(const QByteArray& content) {
        QFile file(store::settings_path(config_folder()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The marker text keeps a missing file apart from an empty one, which would read as no bytes.
    QByteArray file_content() {
        QFile file(store::settings_path(config_folder()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    engine_library::EngineLibrary engine;
};

// Line one is the language, line two the model. An empty file is not the same as none: without a
// file the language comes from the desktop, while a file with an empty first line gives "rus" even
// on this English desktop. For "\nTest mouse\n" the language falls back to "rus" and the model is
// still taken from line two.
TEST_F(SettingsControllerTest, AValueTheFileLeavesEmptyKeepsItsDefault) {
    struct Case {
        const char* file; // null: no file
        const char* language;
        const char* model;
    };
    // The desktop speaks English: a start without the file takes that.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Case cases[] = {
        {nullptr, "eng", "default"},      {"eng\nTest mouse\n2\n", "eng", "Test mouse"},
        {"eng\n\n2\n", "eng", "default"}, {"\nTest mouse\n", "rus", "Test mouse"},
        {"", "rus", "default"},
    };
    for (const Case& c : cases) {
        QFile::remove(store::settings_path(config_folder()));
        if (c.file != nullptr) {
            write_file(c.file);
        }
        controllers::SettingsController settings(config_folder(), engine);
        settings.read();
        EXPECT_EQ(settings.language(), QLatin1String(c.language)) << (c.file ? c.file : "no file");
        EXPECT_EQ(settings.model(), QLatin1String(c.model)) << (c.file ? c.file : "no file");
    }
    QFile::remove(store::settings_path(config_folder()));
    // The default locale belongs to the whole process, so both halves of the test set it
    // explicitly instead of relying on the machine's own.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    controllers::SettingsController on_russian_desktop(config_folder(), engine);
    on_russian_desktop.read();
    EXPECT_EQ(on_russian_desktop.language(), QStringLiteral("rus"));
}

// The third line holds the hint's count. At 1 the hint is still given and the file goes to 2 at
// once; at 2 it is refused, both by the same object and by a new one that reads the file.
TEST_F(SettingsControllerTest, TheHintShowsOnceAndIsCountedBeforeItShows) {
    write_file("eng\nTest mouse\n1\n");
    {
        controllers::SettingsController settings(config_folder(), engine);
        settings.read();
        EXPECT_TRUE(settings.take_start_hint());
        EXPECT_EQ(file_content(), QByteArray("eng\nTest mouse\n2\n"));
        EXPECT_FALSE(settings.take_start_hint());
    }
    // The next start reads the count.
    controllers::SettingsController next(config_folder(), engine);
    next.read();
    EXPECT_FALSE(next.take_start_hint());
}

TEST_F(SettingsControllerTest, ASaveKeepsTheLanguageAndWritesOrRemovesTheEntry) {
    ASSERT_TRUE(engine.load(QStringLiteral(QUILLET_TEST_ENGINE)));
    write_file("rus\nTest mouse\n2\n");
    controllers::SettingsController settings(config_folder(), engine);
    settings.read();
    take_engine_calls();

    // The arguments are the language, the autostart entry and the profile notices. The model is
    // not among them, so the "Test mouse" read earlier has to be written back from the
    // controller's own state.
    settings.save(QStringLiteral("eng"), true, false);
    EXPECT_EQ(file_content(), QByteArray("eng\nTest mouse\n2\n"));
    EXPECT_EQ(take_engine_calls(), "set_run " + controllers::running_program_autostart_command() + "\n");

    settings.choose_model(QStringLiteral("Другая мышь"));
    settings.save(QStringLiteral("rus"), false, false);
    EXPECT_EQ(QString::fromUtf8(file_content()), QStringLiteral("rus\nДругая мышь\n2\n"));
    EXPECT_EQ(take_engine_calls(), QStringLiteral("set_run (null)\n"));
}

// Three lines read as notices off. With notices on, the save adds a fourth line "1"; with them
// off, that line is left out again rather than written as "0".
TEST_F(SettingsControllerTest, ProfileNoticesAreAFourthLineAnOlderFileLacks) {
    write_file("eng\nTest mouse\n2\n");
    {
        controllers::SettingsController settings(config_folder(), engine);
        settings.read();
        EXPECT_FALSE(settings.profile_notices()) << "off in a file an older program wrote";
        settings.save(QStringLiteral("eng"), false, true);
        EXPECT_EQ(file_content(), QByteArray("eng\nTest mouse\n2\n1\n"));
    }
    controllers::SettingsController next(config_folder(), engine);
    next.read();
    EXPECT_TRUE(next.profile_notices());
    next.save(QStringLiteral("eng"), false, false);
    EXPECT_EQ(file_content(), QByteArray("eng\nTest mouse\n2\n")) << "off: three lines, as before";
}

TEST_F(SettingsControllerTest, AFileThatCannotBeWrittenIsLoggedWithItsPathAndReason) {
    // Nothing here creates this folder, so opening a file in it for writing fails.
    const QString elsewhere = config_folder() + QStringLiteral("/gone");
    controllers::SettingsController settings(elsewhere, engine);
    settings.read();
    test_support::LogCapture log;
    // Choosing a model writes the file at once, without a call to save, so the one warning comes
    // from here.
    settings.choose_model(QStringLiteral("Test mouse"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, QtWarningMsg);
    EXPECT_TRUE(log.lines()[0].text.startsWith(QStringLiteral("settings not written to ") + elsewhere +
                                               QStringLiteral("/tavo.ini: ")))
        << log.lines()[0].text.toStdString();
    // The text "/tavo.ini: " has 11 characters, so a length more than 12 beyond the prefix means
    // at least two characters of reason.
    EXPECT_GT(log.lines()[0].text.size(), (QStringLiteral("settings not written to ") + elsewhere).size() + 12)
        << "a reason follows the path";
    EXPECT_EQ(settings.model(), QStringLiteral("Test mouse")) << "the value stays for this run";
}

} // namespace
