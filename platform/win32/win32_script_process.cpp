// Scripts as Windows processes: started with CreateProcessW (no shell, no console window) and held suspended until
// they are in a job object of their own that kills everything in it when it is ended or closed, however detached
// a process the script starts. The output comes through a pipe that a reader thread drains, and it ends when the
// job's last process has gone. A process `start` gives has its script in a temporary file of the user's that the
// system deletes once the last handle to it closes (the version check). The warm interpreter has no fork to
// lean on: it is a Python started ahead (script_spare.py) that waits on a pipe for its script and says on another
// one that it began it; as soon as it takes a script, the next one is started.

#include "common/utf_text.h"
#include "platform/script/output_cap.h"
#include "platform/script/output_tail.h"
#include "platform/script/script_process.h"
#include "platform/script/windows_command_line.h"
#include "platform/win32/script_spare_source.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillet::platform {
namespace {

// The exit status of a script that was ended from outside; never 0.
constexpr UINT kEndedExitCode = 1;
// Capacity, in wide characters, of the registry, module and search buffers below; a module or
// search result of this length or more counts as not found.
constexpr DWORD kLongPath = 32768;

// Sole owner of a kernel handle. CreateFileW reports failure with INVALID_HANDLE_VALUE and
// CreateJobObjectW with null, so both are stored as null and one bool test covers them. Declaring
// the moves rules out copies, which would close a handle twice.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_ != nullptr) {
            CloseHandle(handle_);
            handle_ = nullptr;
        }
    }

private:
    HANDLE handle_ = nullptr;
};

// Both character types are 16 bits wide on Windows, so copying unit by unit keeps surrogate pairs
// intact.
std::wstring wide(std::string_view utf8) {
    const std::u16string text = utf16_from_utf8(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string narrow(std::wstring_view text) { return utf8_from_utf16(std::u16string(text.begin(), text.end())); }

// False for an empty path too, which registered_python relies on when it found nothing.
bool is_file(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The script as standard input: a file in the user's temporary folder, deleted by the system when the script's
// handle, the last one, is closed.
Handle input_file(std::string_view text, SECURITY_ATTRIBUTES& inheritable) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    wchar_t path[MAX_PATH];
    // GetTempPathW returns the size it needs when the buffer is too small, hence the upper check.
    // GetTempFileNameW creates the empty file itself, so it is reopened below with CREATE_ALWAYS
    // and deleted by hand if that fails.
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"qsc", 0, path) == 0) {
        return {};
    }
    // From here on an early return also deletes the file, because closing the handle does.
    Handle file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inheritable,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file) {
        DeleteFileW(path);
        return {};
    }
    while (!text.empty()) {
        DWORD written = 0;
        // The cap keeps the length within a DWORD: 2.5 MiB goes out as 1, 1 and 0.5 MiB. After a
        // short write the loop resumes at the first unwritten byte.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
        if (!WriteFile(file.get(), text.data(), chunk, &written, nullptr) || written == 0) {
            return {};
        }
        text.remove_prefix(written);
    }
    // The inherited handle shares this file position, so without the rewind the script would start
    // reading at the end and see no input.
    if (SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return {};
    }
    return file;
}

// The executable a registered Python 3.11 names (PEP 514), or empty.
std::wstring registered_python(HKEY root, REGSAM view, const wchar_t* tag) {
    const std::wstring key = std::wstring(L"SOFTWARE\\Python\\PythonCore\\") + tag + L"\\InstallPath";
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) {
        return {};
    }
    std::wstring found;
    std::vector<wchar_t> value(kLongPath);
    DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(opened, nullptr, L"ExecutablePath", RRF_RT_REG_SZ, nullptr, value.data(), &size) ==
        ERROR_SUCCESS) {
        found = value.data();
    } else {
        // The failed call may have overwritten the size, which is in bytes both ways, so it is set
        // again.
        size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        // With no value name this reads the key's default value, the install folder: C:\Py311
        // becomes C:\Py311\python.exe. The check for an empty string protects back() below.
        if (RegGetValueW(opened, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &size) == ERROR_SUCCESS &&
            value[0] != L'\0') {
            found = value.data();
            if (found.back() != L'\\') {
                found += L'\\';
            }
            found += L"python.exe";
        }
    }
    RegCloseKey(opened);
    // A registration whose executable is gone counts as none.
    return is_file(found) ? found : std::wstring();
}

// What the waiting Python of the warm interpreter needs for its run: the pipe its script goes to and the one it
// says on that it began.
struct HandOver {
    Handle input;
    Handle status;
    std::string script;
};

class Win32ScriptProcess final : public ScriptProcess {
public:
    Win32ScriptProcess(Handle process, Handle job, Handle output, OutputUse use, HandOver hand_over = {})
        : process_(std::move(process)), job_(std::move(job)), output_(std::move(output)), use_(use),
          status_(std::move(hand_over.status)), reader_([this] { pass_on_output(); }) {
        if (hand_over.input) {
            // A script longer than the pipe holds would otherwise wait here for the interpreter to read it.
            writer_ = std::thread([input = std::move(hand_over.input), script = std::move(hand_over.script)] {
                std::string_view left = script;
                DWORD written = 0;
                while (!left.empty() &&
                       WriteFile(input.get(), left.data(),
                                 static_cast<DWORD>(std::min<std::size_t>(left.size(), 1u << 20)), &written, nullptr)) {
                    left.remove_prefix(written);
                }
            });
        }
    }

    ~Win32ScriptProcess() override {
        end();
        WaitForSingleObject(process_.get(), INFINITE);
        join_helpers();
        if (use_ == OutputUse::passed_on) {
            cap_.report();
        }
    }

    std::optional<int> wait_for(std::chrono::milliseconds limit) override {
        const auto wait_ms = static_cast<DWORD>(std::clamp<long long>(limit.count(), 0, INFINITE - 1));
        if (WaitForSingleObject(process_.get(), wait_ms) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        DWORD code = kEndedExitCode;
        GetExitCodeProcess(process_.get(), &code);
        // Whatever the script left running ends with it; then the pipes have no writer left and the helpers end.
        end();
        join_helpers();
        return static_cast<int>(code);
    }

    // Only requests the end and does not wait for it; the destructor and wait_for do the waiting
    // and joining.
    void end() override { TerminateJobObject(job_.get(), kEndedExitCode); }

    bool began() const override { return began_; }
    std::string kept_output() const override { return kept_; }
    std::string output_tail() const override { return tail_.text(); }

private:
    void join_helpers() {
        if (reader_.joinable()) {
            reader_.join();
        }
        if (writer_.joinable()) {
            writer_.join();
        }
        if (status_) {
            std::string said;
            char buffer[64];
            DWORD got = 0;
            while (ReadFile(status_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
                said.append(buffer, got);
            }
            status_.reset();
            began_ = said.find("began\n") != std::string::npos;
        }
    }

    void pass_on_output() {
        const HANDLE error_stream = GetStdHandle(STD_ERROR_HANDLE);
        char buffer[16384];
        DWORD got = 0;
        while (ReadFile(output_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            tail_.add(std::string_view(buffer, got));
            const std::string_view kept = cap_.keep(std::string_view(buffer, got));
            DWORD written = 0;
            if (use_ == OutputUse::kept) {
                kept_.append(kept);
            } else if (!kept.empty() && error_stream != nullptr && error_stream != INVALID_HANDLE_VALUE) {
                WriteFile(error_stream, kept.data(), static_cast<DWORD>(kept.size()), &written, nullptr);
            }
        }
    }

    Handle process_;
    Handle job_;
    Handle output_;
    const OutputUse use_;
    Handle status_; // read once the process has ended
    bool began_ = true;
    OutputCap cap_;    // the reader's until it is joined
    std::string kept_; // the reader's until it is joined
    OutputTail tail_;  // the reader's until it is joined
    std::thread reader_;
    std::thread writer_;
};

// A process in a job object of its own, started suspended and let go only once it is in the job.
struct JobProcess {
    Handle process;
    Handle job;
};

// Starts `words` with the standard handles given, inheriting exactly the handles listed (those three among them).
std::optional<JobProcess> start_in_job(const std::vector<std::string>& words, HANDLE input, HANDLE output,
                                       std::vector<HANDLE> inherited) {
    Handle job(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        return std::nullopt;
    }

    SIZE_T list_size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<char> list_memory(list_size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size)) {
        return std::nullopt;
    }
    const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                                  inherited.size() * sizeof(HANDLE), nullptr, nullptr) != 0;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = output;
    startup.StartupInfo.hStdError = output;
    startup.lpAttributeList = attributes;

    std::wstring line = wide(windows_command_line(words));
    PROCESS_INFORMATION started{};
    const BOOL created = listed && CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                                  CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                                                  nullptr, nullptr, &startup.StartupInfo, &started);
    DeleteProcThreadAttributeList(attributes);
    if (!created) {
        return std::nullopt;
    }
    Handle process(started.hProcess);
    const Handle thread(started.hThread);
    // Nothing of the script may run outside the job, or it could start what the job would not end.
    if (!AssignProcessToJobObject(job.get(), process.get())) {
        TerminateProcess(process.get(), kEndedExitCode);
        WaitForSingleObject(process.get(), INFINITE);
        return std::nullopt;
    }
    ResumeThread(thread.get());
    return JobProcess{std::move(process), std::move(job)};
}

// A pipe whose one end, `inherited_end`, a started process gets; the other stays ours alone.
bool make_pipe(Handle& read_end, Handle& write_end, bool inherited_end_writes) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inheritable, 0)) {
        return false;
    }
    read_end = Handle(reading);
    write_end = Handle(writing);
    SetHandleInformation(inherited_end_writes ? read_end.get() : write_end.get(), HANDLE_FLAG_INHERIT, 0);
    return true;
}

// A Python waiting for its script, with our ends of its three pipes.
struct Spare {
    JobProcess started;
    Handle input;
    Handle output;
    Handle status;
};

std::unique_ptr<Spare> start_spare(const ProcessCommand& python) {
    Handle input_read;
    Handle input_write;
    Handle output_read;
    Handle output_write;
    Handle status_read;
    Handle status_write;
    if (!make_pipe(input_read, input_write, false) || !make_pipe(output_read, output_write, true) ||
        !make_pipe(status_read, status_write, true)) {
        return nullptr;
    }
    std::vector<std::string> words{python.program};
    words.insert(words.end(), python.arguments.begin(), python.arguments.end());
    words.insert(words.end(), {"-P", "-c", kScriptSpareSource,
                               std::to_string(reinterpret_cast<std::uintptr_t>(status_write.get()))});
    std::optional<JobProcess> started = start_in_job(words, input_read.get(), output_write.get(),
                                                     {input_read.get(), output_write.get(), status_write.get()});
    if (!started) {
        return nullptr;
    }
    return std::make_unique<Spare>(
        Spare{std::move(*started), std::move(input_write), std::move(output_read), std::move(status_read)});
}

class SpareInterpreter final : public Interpreter {
public:
    SpareInterpreter(ProcessCommand python, std::unique_ptr<Spare> spare)
        : python_(std::move(python)), spare_(std::move(spare)) {}
    ~SpareInterpreter() override {
        if (spare_ != nullptr) {
            TerminateJobObject(spare_->started.job.get(), kEndedExitCode);
            WaitForSingleObject(spare_->started.process.get(), INFINITE);
        }
    }

    std::unique_ptr<ScriptProcess> run(std::string_view script) override {
        if (spare_ == nullptr) {
            spare_ = start_spare(python_);
        }
        if (spare_ == nullptr) {
            return nullptr;
        }
        std::unique_ptr<Spare> taken = std::move(spare_);
        auto process = std::make_unique<Win32ScriptProcess>(
            std::move(taken->started.process), std::move(taken->started.job), std::move(taken->output),
            OutputUse::passed_on, HandOver{std::move(taken->input), std::move(taken->status), std::string(script)});
        spare_ = start_spare(python_);
        return process;
    }

private:
    const ProcessCommand python_;
    std::unique_ptr<Spare> spare_; // null only while a start failed
};

class Win32ScriptProcessRunner final : public ScriptProcessRunner {
public:
    PythonSearch python_candidates() override {
        PythonSearch search{{}, "python.exe beside the program, the py launcher's 3.11 and a registered Python 3.11"};
        std::vector<wchar_t> module(kLongPath);
        // A truncated path returns the full buffer size, so a length equal to kLongPath is
        // rejected.
        const DWORD length = GetModuleFileNameW(nullptr, module.data(), kLongPath);
        if (length > 0 && length < kLongPath) {
            std::wstring beside(module.data(), length);
            // Keeps the trailing separator: C:\App\tool.exe becomes C:\App\. Without a separator,
            // npos + 1 wraps to 0 and the whole name goes.
            beside.erase(beside.find_last_of(L"\\/") + 1);
            beside += L"python.exe";
            if (is_file(beside)) {
                search.candidates.push_back(ProcessCommand{narrow(beside), {}});
            }
        }
        std::vector<wchar_t> launcher(kLongPath);
        const DWORD found = SearchPathW(nullptr, L"py.exe", nullptr, kLongPath, launcher.data(), nullptr);
        if (found > 0 && found < kLongPath) {
            search.candidates.push_back(ProcessCommand{narrow(launcher.data()), {"-3.11"}});
        }
        // Current user before machine, 64-bit view before 32-bit. One install can turn up by
        // several of these routes, so a command already listed is skipped.
        for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
                for (const wchar_t* tag : {L"3.11", L"3.11-32"}) {
                    const std::wstring python = registered_python(root, view, tag);
                    const ProcessCommand command{narrow(python), {}};
                    if (!python.empty() && std::find(search.candidates.begin(), search.candidates.end(), command) ==
                                               search.candidates.end()) {
                        search.candidates.push_back(command);
                    }
                }
            }
        }
        return search;
    }

    std::unique_ptr<ScriptProcess> start(const ProcessCommand& command, std::string_view input,
                                         OutputUse use) override {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        Handle stdin_file = input_file(input, inheritable);
        Handle output;
        Handle output_end;
        if (!stdin_file || !make_pipe(output, output_end, true)) {
            return nullptr;
        }
        std::vector<std::string> words{command.program};
        words.insert(words.end(), command.arguments.begin(), command.arguments.end());
        std::optional<JobProcess> started =
            start_in_job(words, stdin_file.get(), output_end.get(), {stdin_file.get(), output_end.get()});
        if (!started) {
            return nullptr;
        }
        return std::make_unique<Win32ScriptProcess>(std::move(started->process), std::move(started->job),
                                                    std::move(output), use);
    }

    std::unique_ptr<Interpreter> start_interpreter(const ProcessCommand& python) override {
        std::unique_ptr<Spare> spare = start_spare(python);
        if (spare == nullptr) {
            return nullptr;
        }
        return std::make_unique<SpareInterpreter>(python, std::move(spare));
    }
};

} // namespace

std::unique_ptr<ScriptProcessRunner> make_script_process_runner() {
    return std::make_unique<Win32ScriptProcessRunner>();
}

} // namespace quillet::platform
