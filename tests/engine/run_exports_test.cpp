// The autostart and script-check exports of the shipped engine library, loaded and bound by name as the program
// does it, with the entry in a temporary configuration folder.

#include "common/exports.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class EngineRunExports : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        root_ = fs::temp_directory_path() / ("quillet-run-exports-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // As the program loads it.
        library_ = dlopen(QUILLET_ENGINE_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        get_run_ = reinterpret_cast<quillet::GetRunFn>(dlsym(library_, "get_run"));
        set_run_ = reinterpret_cast<quillet::SetRunFn>(dlsym(library_, "set_run"));
        check_script_ = reinterpret_cast<quillet::CheckScriptFn>(dlsym(library_, "check_script"));
        check_script_ex_ = reinterpret_cast<quillet::CheckScriptExFn>(dlsym(library_, "check_script_ex"));
        ASSERT_NE(check_script_ex_, nullptr);
        ASSERT_NE(get_run_, nullptr);
        ASSERT_NE(set_run_, nullptr);
        ASSERT_NE(check_script_, nullptr);
    }
    void TearDown() override {
        if (library_ != nullptr) {
            EXPECT_EQ(dlclose(library_), 0);
        }
        fs::remove_all(root_);
        unsetenv("QUILLET_SCRIPT_TIMEOUT_MS");
    }

    fs::path root_;
    void* library_ = nullptr;
    quillet::GetRunFn get_run_ = nullptr;
    quillet::SetRunFn set_run_ = nullptr;
    quillet::CheckScriptFn check_script_ = nullptr;
    quillet::CheckScriptExFn check_script_ex_ = nullptr;
};

TEST_F(EngineRunExports, AFailedScriptCheckHandsBackTheEndOfItsTraceback) {
    char output[64];
    // Much printed before the failure: what comes back is its end, the error line whole.
    EXPECT_EQ(check_script_ex_("for i in range(2000):\n    print('line', i)\nprint('Привет')\n1 / 0\n", output,
                               sizeof output),
              -1);
    const std::string tail(output);
    EXPECT_LT(tail.size(), sizeof output);
    EXPECT_NE(tail.find("ZeroDivisionError: division by zero"), std::string::npos) << tail;
    EXPECT_EQ(tail.back(), '\n');
    // A script that passes hands back what it printed last; no room asked for, nothing handed back.
    EXPECT_EQ(check_script_ex_("print('done')\n", output, sizeof output), 0);
    EXPECT_EQ(std::string(output), "done\n");
    EXPECT_EQ(check_script_ex_("1 / 0\n", nullptr, 0), -1);
    // Cut at the front of a character, never within it.
    EXPECT_EQ(check_script_ex_("print('Ж' * 40)\n", output, 8), 0);
    EXPECT_EQ(std::string(output), "ЖЖЖ\n");
}

TEST_F(EngineRunExports, AutostartRoundTrip) {
    const fs::path entry = root_ / "autostart" / "velkor_mouse.desktop";
    EXPECT_EQ(get_run_(), 0);
    EXPECT_EQ(set_run_("\"/opt/мой квиллет/quillet\" /min"), 0);
    EXPECT_EQ(get_run_(), 1);
    std::ifstream file(entry);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The line breaks around the text make sure it is a whole line of the file. The quotes, the
    // Cyrillic folder name and the argument must come through unchanged.
    EXPECT_NE(text.find("\nExec=\"/opt/мой квиллет/quillet\" /min\n"), std::string::npos) << text;
    EXPECT_EQ(set_run_(nullptr), 0);
    EXPECT_EQ(get_run_(), 0);
    EXPECT_EQ(set_run_(nullptr), -1);
    // After the removal an empty command is accepted and counts as an entry again, unlike null.
    EXPECT_EQ(set_run_(""), 0);
    EXPECT_EQ(get_run_(), 1);
}

TEST_F(EngineRunExports, ScriptCheckResultsAndItsTimeBound) {
    // The bound is five seconds, so the two scripts that never end give -1 after that time instead
    // of hanging the test.
    setenv("QUILLET_SCRIPT_TIMEOUT_MS", "5000", 1);
    EXPECT_EQ(check_script_(""), 0);
    EXPECT_EQ(check_script_("1 / 0\n"), -1);
    EXPECT_EQ(check_script_("import sys\nsys.exit(0)\n"), 0);
    EXPECT_EQ(check_script_("import sys\nsys.exit(3)\n"), -1);
    EXPECT_EQ(check_script_("while True:\n    pass\n"), -1);
    // Blocked in C, where an interpreter inside this process could not be stopped.
    EXPECT_EQ(check_script_("import threading\nthreading.Event().wait()\n"), -1);
    // Ending the script's process ends only the script, never the program that asked.
    EXPECT_EQ(check_script_("import os\nos._exit(3)\n"), -1);
    EXPECT_EQ(check_script_("import os\nos.kill(os.getpid(), 9)\n"), -1);
    EXPECT_EQ(check_script_("x = 'всё ещё работает'\n"), 0);
}

// Extension modules can look for the interpreter's symbols among those the process shares, and
// RTLD_LOCAL keeps a library's symbols out of that set. The imports work because the script runs
// in a process of its own.
TEST_F(EngineRunExports, ExtensionModulesImportThoughTheLibraryIsLoadedWithLocalSymbols) {
    EXPECT_EQ(check_script_("import ctypes, decimal, sqlite3, ssl\n"), 0);
}

// The first value fits in 64 bits, the second does not, and the third would leave the script no
// time at all. The short script still has to succeed with each of them.
TEST_F(EngineRunExports, ABoundOutOfRangeIsTheDefault) {
    for (const char* bound : {"10000000000000", "99999999999999999999", "0"}) {
        setenv("QUILLET_SCRIPT_TIMEOUT_MS", bound, 1);
        EXPECT_EQ(check_script_("x = 1\n"), 0) << bound;
    }
}

} // namespace
