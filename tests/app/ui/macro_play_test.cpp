// Trying a macro from the Macros page: played once by the engine's own player over the fake desktop, after a
// countdown that leaves time to bring another window to the front.
#include "tests/app/ui/window_fixture.h"

#include <QLibrary>

namespace {

using namespace widget_test;

const QStringList kDatabase = {
    "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
    "INSERT INTO profiles VALUES(1, 'Home', '', 1, '')",
    "CREATE TABLE macros(id INTEGER PRIMARY KEY NOT NULL, name TEXT, data TEXT, script TEXT)",
    "INSERT INTO macros VALUES(1, 'jump', 'macro_data_1', '')",
    "CREATE TABLE macro_data_1(id INTEGER PRIMARY KEY NOT NULL, type INT, code INT)",
    // Shift with A, a pause, both up.
    "INSERT INTO macro_data_1(type, code) VALUES(1, 262174), (0, 120), (1, 17039390)",
};

class MacroPlay : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
        run_sql(kDatabase);
        const QString target = program_library_path(folder.path(), QStringLiteral("engine"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_TEST_FAKE_DESKTOP_ENGINE), target));
        fake_engine.setFileName(target);
        ASSERT_TRUE(fake_engine.load()) << fake_engine.errorString().toStdString();
        injected = reinterpret_cast<const char* (*)()>(fake_engine.resolve("fake_desktop_injected"));
        ASSERT_NE(injected, nullptr);
        start();
        window->on_macros_setup();
    }

    QStringList sent() const { return QString::fromUtf8(injected()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    QLibrary fake_engine;
    const char* (*injected)() = nullptr;
};

TEST_F(MacroPlay, PlaysOnceAfterTheCountdownAndSaysWhenItIsDone) {
    form.list_macros->setCurrentRow(0);
    ASSERT_TRUE(form.button_play_macro->isEnabled());
    form.button_play_macro->click();
    EXPECT_EQ(form.label_play->text(), QStringLiteral("Plays in 3 s into the window in front"));
    EXPECT_FALSE(form.button_play_macro->isEnabled()) << "one play at a time";
    QTest::qWait(1200);
    EXPECT_TRUE(sent().isEmpty()) << "nothing before the countdown ends";
    EXPECT_EQ(form.label_play->text(), QStringLiteral("Plays in 2 s into the window in front"));

    ASSERT_TRUE(QTest::qWaitFor([this] { return form.label_play->text() == QStringLiteral("Played once."); }, 10000))
        << form.label_play->text().toStdString();
    EXPECT_EQ(sent(), (QStringList{"vk 0xa0", "key 0x1e", "key 0x1e up", "vk 0xa0 up"}));
    EXPECT_TRUE(form.button_play_macro->isEnabled());
}

TEST_F(MacroPlay, GoingToTheTrayDuringTheCountdownPlaysNothing) {
    form.list_macros->setCurrentRow(0);
    form.button_play_macro->click();
    window->on_min();
    QTest::qWait(3500);
    EXPECT_TRUE(sent().isEmpty());
    window->on_restore();
    EXPECT_TRUE(form.label_play->text().isEmpty());
    EXPECT_TRUE(form.button_play_macro->isEnabled());
}

} // namespace
