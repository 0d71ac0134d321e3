// The window's notices of the desktop, driven through the window with a made-up session: the rights to the input
// devices asked for with a button, quillet's GNOME Shell extension switched on with one, and a desktop that names
// no application in front told once. The buttons' commands are real processes (shell lines standing in for pkexec
// and gnome-extensions), so their ends reach the window as pkexec's would.

#include "tests/app/ui/fake_session_probe.h"
#include "tests/app/ui/window_fixture.h"

#include <QFile>

namespace widget_test {
namespace {

using quillet::platform::ForegroundReport;

class SessionNoticesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file(QStringLiteral("models/m.um"), "name=Mouse\nkeyx=10,20,519,Middle\n");
    }

    // The window started on `probe` (taken over), its notices shown as the program entry shows them.
    void start_on(FakeSessionProbe* probe) {
        this->probe = probe;
        start();
        window->set_session_probe(std::unique_ptr<quillet::controllers::SessionProbe>(probe));
        window->show_session_notices();
        QApplication::processEvents();
    }

    QFrame* notice(const char* kind) const {
        return window->findChild<QFrame*>(QStringLiteral("notice_") + QLatin1String(kind));
    }
    QString text(const char* kind) const {
        auto* label = window->findChild<QLabel*>(QStringLiteral("label_notice_") + QLatin1String(kind));
        return label != nullptr ? label->text() : QString();
    }
    QPushButton* button(const char* kind) const {
        return window->findChild<QPushButton*>(QStringLiteral("button_notice_") + QLatin1String(kind));
    }
    bool shown(const char* kind) const { return notice(kind) != nullptr && notice(kind)->isVisible(); }
    // How much taller the notice's label is than its text, wrapped as the label draws it: 0 when it neither cuts a
    // line nor leaves an empty one below.
    int height_beyond_text(const char* kind) const {
        auto* label = window->findChild<QLabel*>(QStringLiteral("label_notice_") + QLatin1String(kind));
        const QRect drawn = label->contentsRect();
        const QMargins margins = label->contentsMargins();
        return label->height() - margins.top() - margins.bottom() -
               label->fontMetrics()
                   .boundingRect(drawn, Qt::TextWordWrap | int(label->alignment()), label->text())
                   .height();
    }

    // Presses the notice's button and waits for its command to end (the button is enabled again or gone).
    void press_and_wait(const char* kind) {
        QPushButton* pressed = button(kind);
        ASSERT_NE(pressed, nullptr);
        QTest::mousePress(pressed, Qt::LeftButton);
        QTest::mouseRelease(pressed, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pressed->isEnabled() || !pressed->isVisible(); }, 10000))
            << "the command did not end: " << text(kind).toStdString();
    }

    FakeSessionProbe* probe = nullptr;
};

TEST_F(SessionNoticesTest, MissingRightsAreSaidOnTheFirstPageWithWhatTheyAllowAndAButton) {
    start_on(FakeSessionProbe::wayland(true, ForegroundReport::process));
    ASSERT_TRUE(shown("input_rights"));
    EXPECT_TRUE(text("input_rights").contains(QStringLiteral("rights of a key logger")));
    EXPECT_TRUE(text("input_rights").contains(QStringLiteral("passwords included")));
    EXPECT_EQ(button("input_rights")->text(), QStringLiteral("Grant the rights..."));
    EXPECT_TRUE(form.tab_page_holder->widget(0)->isAncestorOf(notice("input_rights")));
    EXPECT_FALSE(shown("gnome_extension"));
    EXPECT_FALSE(shown("no_foreground"));
    EXPECT_EQ(probe->commands_asked, 0) << "nothing is run before the user presses";
    EXPECT_EQ(height_beyond_text("input_rights"), 0);
}

TEST_F(SessionNoticesTest, TheGrantRunsOnlyOnThePressAndTellsToLogOutAndIn) {
    FakeSessionProbe* session = FakeSessionProbe::wayland(true, ForegroundReport::process);
    const QString ran = path(QStringLiteral("granted"));
    session->grant =
        QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("echo x >>'%1'").arg(ran)};
    start_on(session);
    const int offered_height = notice("input_rights")->height();
    EXPECT_FALSE(QFile::exists(ran));
    press_and_wait("input_rights");
    EXPECT_EQ(read_file(QStringLiteral("granted")), QByteArray("x\n")) << "the grant ran once";
    EXPECT_EQ(text("input_rights"), QStringLiteral("The rights are granted. Log out and back in so that they apply."));
    EXPECT_FALSE(button("input_rights")->isVisible());
    QApplication::processEvents();
    EXPECT_LT(notice("input_rights")->height(), offered_height) << "the notice kept the height of its longer text";
}

TEST_F(SessionNoticesTest, AGrantInEffectAtOnceSaysSo) {
    FakeSessionProbe* session = FakeSessionProbe::wayland(true, ForegroundReport::process);
    session->after.input_rights_missing = false;
    start_on(session);
    press_and_wait("input_rights");
    EXPECT_TRUE(text("input_rights").startsWith(QStringLiteral("The rights are granted to whoever is logged in")));
    EXPECT_TRUE(text("input_rights").contains(QStringLiteral("log out and back in")));
}

struct GrantEnd {
    const char* what;
    const char* shell; // the stand-in's command line; empty for a program that cannot start
    const char* said;  // the start of the notice's text afterwards
    bool retry;        // the button is offered again
};

void PrintTo(const GrantEnd& end, std::ostream* out) { *out << end.what; }

class GrantEnds : public SessionNoticesTest, public ::testing::WithParamInterface<GrantEnd> {};

TEST_P(GrantEnds, EachEndIsNamedAndNothingIsClaimed) {
    const GrantEnd& end = GetParam();
    FakeSessionProbe* session = FakeSessionProbe::wayland(true, ForegroundReport::process);
    session->grant = *end.shell != '\0'
                         ? QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QString::fromUtf8(end.shell)}
                         : QStringList{path(QStringLiteral("no-such-pkexec"))};
    start_on(session);
    press_and_wait("input_rights");
    EXPECT_TRUE(text("input_rights").startsWith(QString::fromUtf8(end.said))) << text("input_rights").toStdString();
    EXPECT_EQ(button("input_rights")->isVisible(), end.retry);
    QApplication::processEvents();
    EXPECT_EQ(height_beyond_text("input_rights"), 0) << text("input_rights").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GrantEnds,
    ::testing::Values(
        GrantEnd{"the password question closed", "exit 126", "Nothing was granted: the password question was closed.",
                 true},
        GrantEnd{"the password refused", "exit 127", "Nothing was granted: the password was not accepted", true},
        GrantEnd{"the helper refuses, naming why",
                 "echo '/etc/udev/rules.d/70-quillet.rules is there with other rules: it is left as it is' >&2; exit 1",
                 "Nothing was granted: /etc/udev/rules.d/70-quillet.rules is there with other rules", true},
        GrantEnd{"the helper ends silently", "exit 9", "Nothing was granted: the rights helper ended with status 9",
                 true},
        GrantEnd{"the rule placed but not applied", "echo 'udev did not apply it now' >&2; exit 3",
                 "The rights are granted, but they apply only after you log out and back in (udev did not apply it "
                 "now).",
                 false},
        GrantEnd{"no pkexec", "", "Nothing was granted: pkexec cannot be started", false}),
    [](const ::testing::TestParamInfo<GrantEnd>& info) { return "end" + std::to_string(info.index); });

TEST_F(SessionNoticesTest, AMissingHelperIsNamedAndNothingRuns) {
    FakeSessionProbe* session = FakeSessionProbe::wayland(true, ForegroundReport::process);
    session->grant_missing = QStringLiteral("/usr/lib/quillet/quillet-input-rights");
    start_on(session);
    QTest::mousePress(button("input_rights"), Qt::LeftButton);
    EXPECT_EQ(text("input_rights"), QStringLiteral("Nothing was granted: /usr/lib/quillet/quillet-input-rights is "
                                                   "missing. Install quillet's Debian package, which has it."));
    EXPECT_FALSE(button("input_rights")->isVisible());
}

TEST_F(SessionNoticesTest, TheGnomeExtensionIsOfferedWithTheLogOutItNeeds) {
    FakeSessionProbe* session = FakeSessionProbe::wayland(false, ForegroundReport::gnome_extension_off);
    const QString asked = path(QStringLiteral("enabled"));
    session->enable = QStringList{QStringLiteral("/bin/sh"),
                                  QStringLiteral("-c"),
                                  QStringLiteral("echo \"$0 $*\" >'%1'").arg(asked),
                                  QStringLiteral("gnome-extensions"),
                                  QStringLiteral("enable"),
                                  QStringLiteral("quillet-foreground@velkor.example")};
    start_on(session);
    ASSERT_TRUE(shown("gnome_extension"));
    EXPECT_FALSE(shown("input_rights"));
    EXPECT_TRUE(text("gnome_extension").contains(QStringLiteral("GNOME needs a log-out the first time")));
    press_and_wait("gnome_extension");
    EXPECT_EQ(read_file(QStringLiteral("enabled")),
              QByteArray("gnome-extensions enable quillet-foreground@velkor.example\n"));
    EXPECT_EQ(text("gnome_extension"),
              QStringLiteral("The extension is switched on. Log out and back in so that GNOME loads it."));
    EXPECT_FALSE(button("gnome_extension")->isVisible());
}

TEST_F(SessionNoticesTest, AnExtensionTheShellRunsAtOnceSaysProfilesWorkNow) {
    FakeSessionProbe* session = FakeSessionProbe::wayland(false, ForegroundReport::gnome_extension_off);
    session->after.foreground = ForegroundReport::process;
    start_on(session);
    press_and_wait("gnome_extension");
    EXPECT_EQ(text("gnome_extension"),
              QStringLiteral("The extension is on: profiles for an application switch on by themselves."));
}

TEST_F(SessionNoticesTest, AnExtensionThatCannotBeSwitchedOnSaysWhyAndMayBeTriedAgain) {
    FakeSessionProbe* session = FakeSessionProbe::wayland(false, ForegroundReport::gnome_extension_off);
    session->enable =
        QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                    QStringLiteral("echo 'Extension “quillet-foreground@velkor.example” does not exist' >&2; exit 2")};
    start_on(session);
    press_and_wait("gnome_extension");
    EXPECT_EQ(text("gnome_extension"), QStringLiteral("The extension cannot be switched on: Extension "
                                                      "“quillet-foreground@velkor.example” does not exist"));
    EXPECT_TRUE(button("gnome_extension")->isVisible());
}

TEST_F(SessionNoticesTest, RightsComeBeforeTheExtensionWhenBothAreMissing) {
    start_on(FakeSessionProbe::wayland(true, ForegroundReport::gnome_extension_off));
    ASSERT_TRUE(shown("input_rights") && shown("gnome_extension"));
    EXPECT_LT(notice("input_rights")->y(), notice("gnome_extension")->y());
}

TEST_F(SessionNoticesTest, ADesktopThatNamesNothingIsToldOnce) {
    start_on(FakeSessionProbe::wayland(false, ForegroundReport::none, "Weird"));
    ASSERT_TRUE(shown("no_foreground"));
    EXPECT_TRUE(
        text("no_foreground").startsWith(QStringLiteral("This desktop (Weird) does not tell which application")));
    QTest::mousePress(button("no_foreground"), Qt::LeftButton);
    EXPECT_FALSE(shown("no_foreground"));
    EXPECT_FALSE(window->findChild<QFrame*>(QStringLiteral("notice_panel"))->isVisible());

    window.reset();
    start_on(FakeSessionProbe::wayland(false, ForegroundReport::none, "Weird"));
    EXPECT_FALSE(shown("no_foreground")) << "said a second time";
}

TEST_F(SessionNoticesTest, ADesktopThatServesEverythingShowsNoNotice) {
    FakeSessionProbe* session = FakeSessionProbe::wayland(false, ForegroundReport::process, "KDE");
    start_on(session);
    EXPECT_FALSE(window->findChild<QFrame*>(QStringLiteral("notice_panel"))->isVisible());
}

TEST_F(SessionNoticesTest, TheNoticesFollowALanguageSwitch) {
    with_translations();
    start_on(FakeSessionProbe::wayland(true, ForegroundReport::gnome_extension_off));
    const QString english = text("input_rights");
    window->load_translation(QStringLiteral("rus"));
    EXPECT_NE(text("input_rights"), english);
    EXPECT_TRUE(text("input_rights").contains(QStringLiteral("кейлоггера"))) << text("input_rights").toStdString();
    EXPECT_EQ(button("gnome_extension")->text(), QStringLiteral("Включить расширение"));
}

} // namespace
} // namespace widget_test
