// The foreground source this session's facts choose, on a real headless compositor (run under
// compositor_session.sh): two windows of two executables take the focus in turn by the compositor's own means,
// and the source names the right executable each time, having said so through its wake signal alone.

#include "platform/wayland/foreground_sources.h"
#include "platform/wayland/session_bus.h"
#include "tests/platform/wayland/compositor_focus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace quillet::platform::wayland {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 5s;

std::string utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

ForegroundKind expected_kind() {
    const std::string desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop == "sway" ? ForegroundKind::wlroots
           : desktop == "KDE" ? ForegroundKind::kwin
                              : ForegroundKind::gnome_shell;
}

class ForegroundSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("XDG_CURRENT_DESKTOP"), nullptr) << "run under compositor_session.sh";
        ASSERT_TRUE(alpha_.shown() && beta_.shown()) << "the test clients show no window";
        focus_ = test::compositor_focus();
        ASSERT_NE(focus_, nullptr);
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

    // Waits on the wake signal alone (no look in between) until the source names `executable`; false when no wake
    // brought it within kPatience.
    bool woken_naming(const std::string& executable) {
        const auto give_up = std::chrono::steady_clock::now() + kPatience;
        std::unique_lock<std::mutex> lock(wake_.mutex());
        for (;;) {
            if (!wake_.cv().wait_until(lock, give_up, [&] { return wake_.signalled_locked(); })) {
                return false;
            }
            lock.unlock();
            wake_.consume();
            if (utf8(in_front().executable_path) == executable) {
                return true;
            }
            lock.lock();
        }
    }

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
            ASSERT_TRUE(woken_naming(executables[which])) << "round " << round << ": the source names "
                                                            << utf8(in_front().executable_path);
        }
        const ForegroundApplication application = in_front();
        EXPECT_EQ(utf8(application.executable_path), executables[which]);
        EXPECT_EQ(utf8(application.app_id), windows[which]->app_id());
    }
}

} // namespace
} // namespace quillet::platform::wayland
