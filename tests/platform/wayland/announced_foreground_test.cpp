// What every Wayland source shares: a new window value at each change of the application in front, the executable
// read from the process, and the wake signal.

#include "platform/wayland/announced_foreground.h"
#include "platform/wayland/process_executable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quillet::platform::wayland {
namespace {

class Announcer final : public AnnouncedForeground {
public:
    using AnnouncedForeground::announce;
};

std::u16string u16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string this_executable() { return u16(std::filesystem::read_symlink("/proc/self/exe").string()); }

TEST(AnnouncedForeground, NamesEachChangeWithANewWindowAndWakesTheWatcher) {
    Announcer source;
    WakeSignal wake;
    ASSERT_TRUE(source.watch_foreground(&wake));
    EXPECT_EQ(source.foreground_window(), kNoWindow);

    source.announce(getpid(), u"first");
    EXPECT_TRUE(wake.consume());
    const WindowId first = source.foreground_window();
    EXPECT_NE(first, kNoWindow);
    EXPECT_EQ(source.application_of(first).executable_path, this_executable());
    EXPECT_EQ(source.application_of(first).app_id, u"first");

    // The same application again is no change: nobody is woken.
    source.announce(getpid(), u"first");
    EXPECT_FALSE(wake.consume());
    EXPECT_EQ(source.foreground_window(), first);

    // Another app_id of the same process is another window; the one before is no longer in front.
    source.announce(getpid(), u"second");
    EXPECT_TRUE(wake.consume());
    const WindowId second = source.foreground_window();
    EXPECT_NE(second, first);
    EXPECT_TRUE(source.application_of(first).app_id.empty());
    EXPECT_EQ(source.application_of(second).app_id, u"second");

    // Only an app_id, as a wlroots desktop without IPC says.
    source.announce(0, u"foot");
    EXPECT_TRUE(wake.consume());
    EXPECT_TRUE(source.application_of(source.foreground_window()).executable_path.empty());
    EXPECT_EQ(source.application_of(source.foreground_window()).app_id, u"foot");

    source.announce(0, u"");
    EXPECT_TRUE(wake.consume());
    EXPECT_EQ(source.foreground_window(), kNoWindow);
    EXPECT_TRUE(source.application_of(kNoWindow).app_id.empty());
    source.announce(0, u"");
    EXPECT_FALSE(wake.consume());

    // A signal given up is never touched again.
    EXPECT_TRUE(source.watch_foreground(nullptr));
    source.announce(getpid(), u"third");
    EXPECT_FALSE(wake.consume());
}

// The desktop's thread announces while the worker looks and hands its signal over: the thread sanitizer's case.
TEST(AnnouncedForeground, AnnouncesWhileOthersLookAndSwapTheirSignals) {
    Announcer source;
    WakeSignal first;
    WakeSignal second;
    std::atomic<bool> done{false};
    std::thread desktop([&] {
        for (int i = 0; i < 2000; ++i) {
            source.announce(0, i % 2 == 0 ? u"even" : u"odd");
        }
        done = true;
    });
    int named = 0;
    while (!done) {
        source.watch_foreground((named++ % 2 == 0) ? &first : &second);
        const ForegroundApplication application = source.application_of(source.foreground_window());
        EXPECT_TRUE(application.app_id.empty() || application.app_id == u"even" || application.app_id == u"odd");
    }
    desktop.join();
    source.watch_foreground(nullptr);
    EXPECT_EQ(source.application_of(source.foreground_window()).app_id, u"odd");
}

TEST(ExecutableOfProcess, ReadsTheLinkEvenOfAFileReplacedSinceTheStart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillet-exe-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / "upgraded sleep";
    std::filesystem::copy_file("/bin/sleep", copy, std::filesystem::copy_options::overwrite_existing);
    pid_t child = 0;
    char* argv[] = {const_cast<char*>(copy.c_str()), const_cast<char*>("30"), nullptr};
    ASSERT_EQ(posix_spawn(&child, copy.c_str(), nullptr, nullptr, argv, environ), 0);
    EXPECT_EQ(executable_of_process(child), u16(copy.string()));
    std::filesystem::remove(copy);
    EXPECT_EQ(executable_of_process(child), u16(copy.string()));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(executable_of_process(child).empty()) << "a process that is gone";
    EXPECT_TRUE(executable_of_process(0).empty());
    EXPECT_TRUE(executable_of_process(-1).empty());
}

} // namespace
} // namespace quillet::platform::wayland
