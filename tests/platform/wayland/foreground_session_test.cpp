// The foreground source this session's facts choose, on a real headless compositor (run under
// compositor_session.sh): two windows of two executables take the focus in turn by the compositor's own means,
// and the source names the right executable each time, having said so through its wake signal alone.

#include "platform/linux/linux_backend.h"
#include "platform/wayland/foreground_sources.h"
#include "platform/wayland/session_bus.h"
#include "tests/platform/wayland/compositor_focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillet::platform::wayland {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 5s;

std::string utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

ForegroundKind expected_kind() {
    const std::string desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop == "sway"  ? ForegroundKind::wlroots
           : desktop == "KDE" ? ForegroundKind::kwin
                              : ForegroundKind::gnome_shell;
}

std::string named_executable(ForegroundSource& source) {
    return utf8(source.application_of(source.foreground_window()).executable_path);
}

// Waits on `wake` alone (no look in between) until `source` names `executable`; false when no wake brought it
// within kPatience. The source is never asked under the signal's lock: its thread signals while holding its own,
// so asking it the other way round could leave each thread waiting for the other.
bool woken_naming(ForegroundSource& source, WakeSignal& wake, const std::string& executable) {
    const auto give_up = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(wake.mutex());
            if (!wake.cv().wait_until(lock, give_up, [&] { return wake.signalled_locked(); })) {
                return false;
            }
        }
        wake.consume();
        if (named_executable(source) == executable) {
            return true;
        }
    }
}

class ForegroundSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("XDG_CURRENT_DESKTOP"), nullptr) << "run under compositor_session.sh";
        ASSERT_TRUE(alpha_.shown() && beta_.shown()) << "the test clients show no window";
        focus_ = test::compositor_focus();
        ASSERT_NE(focus_, nullptr);
        // As the backend starts it, but with the scripts of the program folder, not of this test's own one.
        choice_ = choose_foreground_source(gather_foreground_facts());
        ASSERT_EQ(choice_.kind, expected_kind()) << choice_.reason;
        source_ = start_foreground_source(choice_, QUILLET_TEST_PROGRAM_DIR);
        ASSERT_NE(source_, nullptr);
        ASSERT_TRUE(source_->watch_foreground(&wake_));
    }
    void TearDown() override {
        if (source_) {
            source_->watch_foreground(nullptr);
        }
    }

    ForegroundApplication in_front() { return source_->application_of(source_->foreground_window()); }
    // The source started here, waited for through its own signal.
    bool woken_naming(const std::string& executable) { return wayland::woken_naming(*source_, wake_, executable); }

    test::TestWindow alpha_{QUILLET_TEST_CLIENT_ALPHA};
    test::TestWindow beta_{QUILLET_TEST_CLIENT_BETA};
    std::unique_ptr<test::CompositorFocus> focus_;
    ForegroundChoice choice_;
    std::unique_ptr<ForegroundSource> source_;
    WakeSignal wake_;
};

TEST_F(ForegroundSession, NamesTheExecutableOfEachWindowFocusedInTurn) {
    const test::TestWindow* windows[] = {&alpha_, &beta_};
    const std::string executables[] = {QUILLET_TEST_CLIENT_ALPHA, QUILLET_TEST_CLIENT_BETA};
    for (int round = 0; round < 6; ++round) {
        const int which = round % 2;
        wake_.consume();
        // The first focus may go to the window in front already: the source has nothing new to say then.
        const bool already = round == 0 && utf8(in_front().executable_path) == executables[which];
        ASSERT_TRUE(focus_->focus(windows[which]->app_id()));
        if (!already) {
            ASSERT_TRUE(woken_naming(executables[which]))
                << "round " << round << ": the source names " << utf8(in_front().executable_path);
        }
        const ForegroundApplication application = in_front();
        EXPECT_EQ(utf8(application.executable_path), executables[which]);
        EXPECT_EQ(utf8(application.app_id), windows[which]->app_id());
    }
}

// Focuses beta, then alpha, and waits on `source`'s signal alone until it names alpha (unless it already does).
void expect_named_after_focus(ForegroundSource& source, const test::TestWindow& alpha, const test::TestWindow& beta) {
    auto focus = test::compositor_focus();
    ASSERT_TRUE(focus->focus(beta.app_id()));
    ASSERT_TRUE(focus->focus(alpha.app_id()));
    WakeSignal wake;
    ASSERT_TRUE(source.watch_foreground(&wake));
    if (named_executable(source) != QUILLET_TEST_CLIENT_ALPHA) {
        EXPECT_TRUE(woken_naming(source, wake, QUILLET_TEST_CLIENT_ALPHA))
            << "the source names " << named_executable(source);
    }
    source.watch_foreground(nullptr);
}

// The backend's one call: the choice made and the source started with the scripts beside this code (the build
// puts the KWin script beside this test as beside the shipped libraries), which names the window focused next.
TEST(SessionStart, ChoosesAndStartsTheSessionsSource) {
    test::TestWindow alpha(QUILLET_TEST_CLIENT_ALPHA);
    test::TestWindow beta(QUILLET_TEST_CLIENT_BETA);
    ASSERT_TRUE(alpha.shown() && beta.shown());
    SessionForeground session = start_session_foreground();
    EXPECT_EQ(session.choice.kind, expected_kind());
    ASSERT_NE(session.source, nullptr) << session.choice.reason;
    expect_named_after_focus(*session.source, alpha, beta);
}

// The kernel-device backend as the Linux backend puts it together on a Wayland session asks the desktop's source.
// No input device is opened.
TEST(SessionStart, TheKernelDeviceBackendAsksTheDesktopsSource) {
    test::TestWindow alpha(QUILLET_TEST_CLIENT_ALPHA);
    test::TestWindow beta(QUILLET_TEST_CLIENT_BETA);
    ASSERT_TRUE(alpha.shown() && beta.shown());
    linux_desktop::SessionFacts wayland_session;
    wayland_session.wayland = true;
    const auto backend = linux_desktop::make_linux_backend(linux_desktop::InputBackend::evdev, wayland_session);
    expect_named_after_focus(backend->desktop().foreground, alpha, beta);
}

// The unique names this process holds on the session bus, less the asking connection's.
std::vector<std::string> our_unique_names(sd_bus* bus) {
    std::vector<std::string> names;
    char** listed = nullptr;
    if (sd_bus_list_names(bus, &listed, nullptr) < 0) {
        return names;
    }
    const char* self = nullptr;
    sd_bus_get_unique_name(bus, &self);
    for (char** name = listed; *name != nullptr; ++name) {
        uint32_t pid = 0;
        if (**name == ':' && (self == nullptr || std::strcmp(*name, self) != 0)) {
            sd_bus_message* reply = nullptr;
            if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "GetConnectionUnixProcessID", nullptr, &reply, "s", *name) >= 0) {
                sd_bus_message_read(reply, "u", &pid);
            }
            sd_bus_message_unref(reply);
        }
        if (pid == static_cast<uint32_t>(getpid())) {
            names.emplace_back(*name);
        }
        free(*name);
    }
    free(listed);
    return names;
}

using KWinSession = ForegroundSession;

// Calls Changed on each of this process's connections but the asking one, claiming `pid` is in front; gives the
// names that refused as only the source refuses, and fails for any that believed it.
std::vector<std::string> names_refusing_a_false_changed(sd_bus* bus, const std::string& pid) {
    std::vector<std::string> refused;
    for (const std::string& name : our_unique_names(bus)) {
        sd_bus_message* call = nullptr;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        EXPECT_GE(sd_bus_message_new_method_call(bus, &call, name.c_str(), kForegroundObjectPath, kForegroundInterface,
                                                 "Changed"),
                  0);
        sd_bus_message_append(call, "ss", pid.c_str(), "wayland_test_beta");
        // This test's own connections never serve their messages: they time out, and only the source answers.
        const int r = sd_bus_call(bus, call, 500000, &error, nullptr);
        sd_bus_message_unref(call);
        EXPECT_LT(r, 0) << name << " took a caller's word for the active window";
        if (sd_bus_error_has_name(&error, SD_BUS_ERROR_ACCESS_DENIED)) {
            refused.push_back(name);
        }
        sd_bus_error_free(&error);
    }
    return refused;
}

bool kwin_runs_script(sd_bus* bus, const std::string& source_name) {
    std::string plugin = "quillet-foreground-" + source_name.substr(1);
    std::replace(plugin.begin(), plugin.end(), '.', '-');
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int loaded = 0;
    if (sd_bus_call_method(bus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded", &error,
                           &reply, "s", plugin.c_str()) >= 0) {
        sd_bus_message_read(reply, "b", &loaded);
    } else {
        ADD_FAILURE() << "isScriptLoaded: " << (error.message != nullptr ? error.message : "");
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return loaded != 0;
}

using KWinSession = ForegroundSession;

// Another client on the bus cannot pose as KWin: the source refuses its call and keeps naming the window in front.
TEST_F(KWinSession, RefusesTheCallsOfAnyoneButKWin) {
    ASSERT_TRUE(focus_->focus(alpha_.app_id()));
    ASSERT_TRUE(woken_naming(QUILLET_TEST_CLIENT_ALPHA) ||
                utf8(in_front().executable_path) == QUILLET_TEST_CLIENT_ALPHA);
    SessionBus bus = open_session_bus();
    ASSERT_TRUE(bus);
    EXPECT_EQ(names_refusing_a_false_changed(bus.get(), std::to_string(beta_.pid())).size(), 1u)
        << "the source's object was not found on the bus";
    EXPECT_EQ(utf8(in_front().executable_path), QUILLET_TEST_CLIENT_ALPHA);
}

// Once the source ends, KWin runs no script of ours and the script's copy is gone.
TEST_F(KWinSession, UnloadsItsScriptWhenItEnds) {
    SessionBus bus = open_session_bus();
    ASSERT_TRUE(bus);
    const std::vector<std::string> source = names_refusing_a_false_changed(bus.get(), "1");
    ASSERT_EQ(source.size(), 1u);
    EXPECT_TRUE(kwin_runs_script(bus.get(), source.front()));
    source_.reset();
    EXPECT_FALSE(kwin_runs_script(bus.get(), source.front()));
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(std::system(("! ls " + runtime + "/quillet-kwin-*.js 2>/dev/null").c_str()), 0);
}

// Both libraries of one program make a backend, and so a source each: both scripts load and both are told. Each
// script calls its own source, so the two hear a change in no set order (KWin passes through "no window" on the
// way, too): the first is waited for through its own signal, as the second was.
TEST_F(KWinSession, TwoSourcesOfOneProcessAreBothServed) {
    const std::unique_ptr<ForegroundSource> second = start_foreground_source(choice_, QUILLET_TEST_PROGRAM_DIR);
    ASSERT_NE(second, nullptr);
    expect_named_after_focus(*second, alpha_, beta_);
    EXPECT_TRUE(woken_naming(QUILLET_TEST_CLIENT_ALPHA))
        << "the first source names " << utf8(in_front().executable_path);
}

using GnomeSession = ForegroundSession;

// A focus signal from anyone but the Shell is not believed: only the real change that follows it is announced.
TEST_F(GnomeSession, IgnoresFocusSignalsFromAnyoneButTheShell) {
    ASSERT_TRUE(focus_->focus(alpha_.app_id()));
    ASSERT_TRUE(woken_naming(QUILLET_TEST_CLIENT_ALPHA) ||
                utf8(in_front().executable_path) == QUILLET_TEST_CLIENT_ALPHA);
    const WindowId before = source_->foreground_window();
    SessionBus bus = open_session_bus();
    ASSERT_TRUE(bus);
    // This test's own process, which no window belongs to.
    ASSERT_GE(sd_bus_emit_signal(bus.get(), kForegroundObjectPath, kForegroundInterface, "Changed", "us",
                                 static_cast<uint32_t>(getpid()), "impostor"),
              0);
    ASSERT_GE(sd_bus_flush(bus.get()), 0);
    // The bus hands the source the false signal before the Shell's true one, which it sends only after this call.
    ASSERT_TRUE(focus_->focus(beta_.app_id()));
    ASSERT_TRUE(woken_naming(QUILLET_TEST_CLIENT_BETA));
    EXPECT_EQ(source_->foreground_window(), before + 1) << "the false signal was announced too";
}

} // namespace
} // namespace quillet::platform::wayland
