// Script processes on Windows, under Wine, with a small program standing in for the interpreter: exit statuses,
// the job ended as a whole (a detached process too), output that cannot block the script, the warm interpreter's
// runs and its end, the command line as the C runtime splits it, and the places Python is looked for.

#include "platform/script/output_cap.h"
#include "platform/script/script_process.h"
#include "platform/script/windows_command_line.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace quillet::platform {
namespace {

using namespace std::chrono_literals;

// Catches a wait that hangs; no measure of speed.
constexpr std::chrono::milliseconds kLimit = 30s;

std::wstring folder_of_this_test() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Cuts each wide unit down to a char, so only ASCII text comes through unchanged; the test's
// folder and the temporary folder must have ASCII paths.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

const std::wstring kStandIn = folder_of_this_test() + L"script_stand_in.exe";

// Only builds the name and creates nothing. The process id at the end keeps test processes running
// at the same time off each other's files.
std::wstring temp_file(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId());
}

// The process id the stand-in wrote, 0 before it has.
DWORD written_pid(const std::wstring& file) {
    unsigned long pid = 0;
    if (std::FILE* in = _wfopen(file.c_str(), L"r")) {
        // The file can exist before the number is in it, so a failed read counts as not written
        // yet.
        if (std::fscanf(in, "%lu", &pid) != 1) {
            pid = 0;
        }
        std::fclose(in);
    }
    return pid;
}

bool ends_within(DWORD pid, DWORD ms) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    // A process that can no longer be opened is taken as ended. With `ms` 0 the function just asks
    // whether it still runs.
    if (process == nullptr) {
        return true;
    }
    const bool ended = WaitForSingleObject(process, ms) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

class Win32ScriptProcessTest : public ::testing::Test {
protected:
    std::optional<int> run(const std::string& script, std::chrono::milliseconds limit = kLimit) {
        const auto process = runner_->start(ProcessCommand{narrow(kStandIn), {}}, script);
        if (process == nullptr) {
            ADD_FAILURE() << "the stand-in did not start";
            return std::nullopt;
        }
        return process->wait_for(limit);
    }
    std::unique_ptr<ScriptProcessRunner> runner_ = make_script_process_runner();
};

TEST_F(Win32ScriptProcessTest, GivesTheExitStatus) {
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(run("exit 0"), 0);
    EXPECT_EQ(run("exit 3"), 3);
}

TEST_F(Win32ScriptProcessTest, StillRunningAtTheLimitGivesNothingAndEndFromAnotherThreadEndsIt) {
    const auto process = runner_->start(ProcessCommand{narrow(kStandIn), {}}, "sleep 600000");
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->wait_for(200ms), std::nullopt);
    // end() is called while this thread sits in wait_for. The script would sleep for ten minutes
    // and kLimit is 30 seconds, so a status within the limit has to come from end().
    std::thread stopper([&] {
        std::this_thread::sleep_for(100ms);
        process->end();
    });
    const std::optional<int> status = process->wait_for(kLimit);
    stopper.join();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
}

TEST_F(Win32ScriptProcessTest, WhatTheScriptStartedEndsWithIt) {
    const std::wstring pid_file = temp_file(L"quillet_stand_in_child_");
    // A leftover file could hold a process id of another run, which would be taken for this child.
    DeleteFileW(pid_file.c_str());
    EXPECT_EQ(run("spawn " + narrow(pid_file) + "\nexit 0\n"), 0);
    const DWORD child = written_pid(pid_file);
    DeleteFileW(pid_file.c_str());
    ASSERT_NE(child, 0u);
    EXPECT_TRUE(ends_within(child, 10000)) << "the started copy outlived the script";
}

// The stand-ins this test started and that still run.
std::vector<DWORD> our_stand_ins() {
    std::vector<DWORD> found;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set first.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == GetCurrentProcessId() &&
            std::wstring(entry.szExeFile).find(L"script_stand_in") != std::wstring::npos &&
            !ends_within(entry.th32ProcessID, 0)) {
            found.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return found;
}

TEST_F(Win32ScriptProcessTest, ADetachedProcessTheScriptStartedEndsWithIt) {
    const std::wstring pid_file = temp_file(L"quillet_stand_in_detached_");
    DeleteFileW(pid_file.c_str());
    EXPECT_EQ(run("detach " + narrow(pid_file) + "\nexit 0\n"), 0);
    const DWORD detached = written_pid(pid_file);
    DeleteFileW(pid_file.c_str());
    ASSERT_NE(detached, 0u);
    EXPECT_TRUE(ends_within(detached, 10000)) << "the detached copy outlived the script";
}

TEST_F(Win32ScriptProcessTest, TheWarmInterpreterRunsEachScriptInAFreshProcessThatSaysItBegan) {
    const std::wstring first = temp_file(L"quillet_stand_in_first_");
    const std::wstring second = temp_file(L"quillet_stand_in_second_");
    const std::unique_ptr<Interpreter> warm = runner_->start_interpreter(ProcessCommand{narrow(kStandIn), {}});
    ASSERT_NE(warm, nullptr);
    const auto first_run = warm->run("pid " + narrow(first) + "\nexit 3\n");
    ASSERT_NE(first_run, nullptr);
    EXPECT_EQ(first_run->wait_for(kLimit), 3);
    EXPECT_TRUE(first_run->began());
    const auto second_run = warm->run("pid " + narrow(second) + "\n");
    ASSERT_NE(second_run, nullptr);
    EXPECT_EQ(second_run->wait_for(kLimit), 0);
    EXPECT_TRUE(second_run->began());
    const DWORD first_pid = written_pid(first);
    const DWORD second_pid = written_pid(second);
    DeleteFileW(first.c_str());
    DeleteFileW(second.c_str());
    EXPECT_NE(first_pid, 0u);
    EXPECT_NE(first_pid, second_pid);
    // The next one already waits.
    EXPECT_EQ(our_stand_ins().size(), 1u);
}

TEST_F(Win32ScriptProcessTest, WhatAWarmRunStartedEndsWhenTheRunIsEndedAndNothingOutlivesTheInterpreter) {
    const std::wstring pid_file = temp_file(L"quillet_stand_in_warm_detached_");
    DeleteFileW(pid_file.c_str());
    {
        const std::unique_ptr<Interpreter> warm = runner_->start_interpreter(ProcessCommand{narrow(kStandIn), {}});
        ASSERT_NE(warm, nullptr);
        const auto process = warm->run("detach " + narrow(pid_file) + "\nsleep 600000\n");
        ASSERT_NE(process, nullptr);
        EXPECT_EQ(process->wait_for(300ms), std::nullopt);
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        // Waits for the id before ending the run; ended too early, the script might not have
        // started its detached copy and the check below would have nothing to look at.
        while (written_pid(pid_file) == 0 && std::chrono::steady_clock::now() < deadline) {
            Sleep(20);
        }
        process->end();
        const std::optional<int> status = process->wait_for(kLimit);
        ASSERT_TRUE(status.has_value());
        EXPECT_NE(*status, 0);
        const DWORD detached = written_pid(pid_file);
        ASSERT_NE(detached, 0u);
        EXPECT_TRUE(ends_within(detached, 10000)) << "the detached copy outlived the end of its run";
    }
    DeleteFileW(pid_file.c_str());
    // our_stand_ins does not wait, so the interpreter's waiting process has to be gone by the time
    // its destructor returns.
    EXPECT_EQ(our_stand_ins(), std::vector<DWORD>{}) << "the waiting interpreter outlived its end";
}

TEST_F(Win32ScriptProcessTest, AWarmRunThatWasNeverBegunSaysSo) {
    const std::unique_ptr<Interpreter> mute = runner_->start_interpreter(ProcessCommand{narrow(kStandIn), {"mute"}});
    ASSERT_NE(mute, nullptr);
    const auto process = mute->run("exit 0\n");
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->wait_for(kLimit), 0);
    EXPECT_FALSE(process->began());
}

TEST_F(Win32ScriptProcessTest, TheVersionCheckKeepsWhatTheCandidatePrinted) {
    const HANDLE error_stream = GetStdHandle(STD_ERROR_HANDLE);
    const HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nowhere);
    const auto process = runner_->start(ProcessCommand{narrow(kStandIn), {}}, "print 70000\n", OutputUse::kept);
    ASSERT_NE(process, nullptr);
    const std::optional<int> status = process->wait_for(kLimit);
    // The old handle goes back before `nowhere` is closed, so the process's error stream does not
    // refer to a closed handle.
    SetStdHandle(STD_ERROR_HANDLE, error_stream);
    CloseHandle(nowhere);
    EXPECT_EQ(status, 0);
    // The script prints 70000 characters and just the first kDefaultBytes are kept; the cap has to
    // stay at or below 70000 for this comparison to hold.
    EXPECT_EQ(process->kept_output(), std::string(OutputCap::kDefaultBytes, 'x'));
}

TEST_F(Win32ScriptProcessTest, MuchOutputNeitherBlocksTheScriptNorFailsIt) {
    // What is passed on goes nowhere here, so the test's own output stays readable.
    const HANDLE error_stream = GetStdHandle(STD_ERROR_HANDLE);
    const HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    SetStdHandle(STD_ERROR_HANDLE, nowhere);
    // Ten million characters are far more than a pipe normally buffers. If nobody read them, the
    // script would block in its write and run() would give nothing at the limit instead of 0.
    const std::optional<int> status = run("print 10000000\nexit 0\n");
    SetStdHandle(STD_ERROR_HANDLE, error_stream);
    CloseHandle(nowhere);
    EXPECT_EQ(status, 0);
}

TEST_F(Win32ScriptProcessTest, AProgramThatCannotStartGivesNoProcess) {
    EXPECT_EQ(runner_->start(ProcessCommand{narrow(folder_of_this_test()) + "missing.exe", {}}, ""), nullptr);
}

TEST(WindowsCommandLineUnderWine, SplitsBackIntoTheSameWords) {
    // The awkward words each meet a rule of the splitting. An empty word vanishes unless written
    // as a pair of quotes. A backslash is literal except before a quote: the spaced word that ends
    // in one needs it doubled inside the quotes, or the closing quote would be read as text and
    // the next word joined on. The first word is plain, because CommandLineToArgvW reads the
    // program name by simpler rules.
    const std::vector<std::string> words{"program",
                                         "-P",
                                         "-",
                                         "two words",
                                         "",
                                         "say \"hi\"",
                                         "a\\b",
                                         "a\\\\b c",
                                         "ends in a backslash\\",
                                         "a\\\"b",
                                         "\\\\server\\share\\x y"};
    const std::string line = windows_command_line(words);
    const std::wstring wide_line(line.begin(), line.end());
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(wide_line.c_str(), &count);
    ASSERT_NE(split, nullptr);
    std::vector<std::string> back;
    for (int i = 0; i < count; ++i) {
        back.push_back(narrow(split[i]));
    }
    LocalFree(split);
    EXPECT_EQ(back, words) << line;
}

// Puts a file of the stand-in's where the search looks, and takes it away again.
class PlacedPython {
public:
    explicit PlacedPython(std::wstring path) : path_(std::move(path)) {
        // FALSE lets the copy overwrite a leftover file. A constructor cannot use the fatal ASSERT
        // macros, so the result is kept for the test to check through placed().
        placed_ = CopyFileW(kStandIn.c_str(), path_.c_str(), FALSE) != 0;
    }
    ~PlacedPython() { DeleteFileW(path_.c_str()); }
    bool placed() const { return placed_; }

private:
    std::wstring path_;
    bool placed_;
};

bool lists(const PythonSearch& search, const ProcessCommand& command) {
    return std::find(search.candidates.begin(), search.candidates.end(), command) != search.candidates.end();
}

TEST_F(Win32ScriptProcessTest, PythonIsLookedForBesideTheProgramThenThePyLauncherThenTheRegistry) {
    const std::wstring beside = folder_of_this_test() + L"python.exe";
    const std::wstring launcher_folder = temp_file(L"quillet_launcher_");
    CreateDirectoryW(launcher_folder.c_str(), nullptr);
    const std::wstring registered = temp_file(L"quillet_registered_") + L".exe";
    {
        PlacedPython next_to_us(beside);
        PlacedPython launcher(launcher_folder + L"\\py.exe");
        PlacedPython installed(registered);
        ASSERT_TRUE(next_to_us.placed() && launcher.placed() && installed.placed());

        wchar_t path[32768];
        const DWORD length = GetEnvironmentVariableW(L"PATH", path, 32768);
        const std::wstring saved(path, length);
        // Put in front of the old PATH, so this py.exe comes before any other that PATH leads to.
        SetEnvironmentVariableW(L"PATH", (launcher_folder + L";" + saved).c_str());
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Python\\PythonCore\\3.11\\InstallPath", 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"ExecutablePath", 0, REG_SZ, reinterpret_cast<const BYTE*>(registered.c_str()),
                       static_cast<DWORD>((registered.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);

        const PythonSearch search = runner_->python_candidates();

        // The registry and PATH are put back before the first check of the result, so a failed
        // assertion there leaves neither of them changed.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Python\\PythonCore\\3.11");
        SetEnvironmentVariableW(L"PATH", saved.c_str());
        // Guards the indexing below. The first two places are fixed; the registered one may come
        // anywhere after them, because the machine can have other installations.
        ASSERT_GE(search.candidates.size(), 3u);
        EXPECT_EQ(search.candidates[0], (ProcessCommand{narrow(beside), {}}));
        EXPECT_EQ(search.candidates[1], (ProcessCommand{narrow(launcher_folder + L"\\py.exe"), {"-3.11"}}));
        EXPECT_TRUE(lists(search, ProcessCommand{narrow(registered), {}}));
    }
    // RemoveDirectoryW removes empty folders only; the PlacedPython objects deleted their files at
    // the end of the block above.
    RemoveDirectoryW(launcher_folder.c_str());
    // A second search with everything taken away shows that the results of the first are not kept.
    const PythonSearch without = runner_->python_candidates();
    EXPECT_FALSE(lists(without, ProcessCommand{narrow(beside), {}}));
    EXPECT_FALSE(lists(without, ProcessCommand{narrow(registered), {}}));
}

} // namespace
} // namespace quillet::platform
