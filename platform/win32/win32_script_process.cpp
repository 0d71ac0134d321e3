// Scripts as Windows processes: started with CreateProcessW (no shell, no console window) and held suspended until
// they are in a job object of their own that kills everything in it when it is ended or closed. The script is a
// temporary file of the user's that the system deletes once the last handle to it closes; the output comes through
// a pipe that a reader thread drains, and it ends when the job's last process has gone.

#include "common/utf_text.h"
#include "platform/script/output_cap.h"
#include "platform/script/script_process.h"
#include "platform/script/windows_command_line.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillet::platform {
namespace {

// The exit status of a script that was ended from outside; never 0.
constexpr UINT kEndedExitCode = 1;
constexpr DWORD kLongPath = 32768;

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

std::wstring wide(std::string_view utf8) {
    const std::u16string text = utf16_from_utf8(utf8);
    return std::wstring(text.begin(), text.end());
}

std::string narrow(std::wstring_view text) { return utf8_from_utf16(std::u16string(text.begin(), text.end())); }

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
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"qsc", 0, path) == 0) {
        return {};
    }
    Handle file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inheritable,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file) {
        DeleteFileW(path);
        return {};
    }
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
        if (!WriteFile(file.get(), text.data(), chunk, &written, nullptr) || written == 0) {
            return {};
        }
        text.remove_prefix(written);
    }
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
        size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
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
    return is_file(found) ? found : std::wstring();
}

class Win32ScriptProcess final : public ScriptProcess {
public:
    Win32ScriptProcess(Handle process, Handle job, Handle output)
        : process_(std::move(process)), job_(std::move(job)), output_(std::move(output)),
          reader_([this] { pass_on_output(); }) {}

    ~Win32ScriptProcess() override {
        end();
        WaitForSingleObject(process_.get(), INFINITE);
        if (reader_.joinable()) {
            reader_.join();
        }
        cap_.report();
    }

    std::optional<int> wait_for(std::chrono::milliseconds limit) override {
        const auto wait_ms = static_cast<DWORD>(std::clamp<long long>(limit.count(), 0, INFINITE - 1));
        if (WaitForSingleObject(process_.get(), wait_ms) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        DWORD code = kEndedExitCode;
        GetExitCodeProcess(process_.get(), &code);
        // Whatever the script left running ends with it; then the pipe has no writer left and the reader ends.
        end();
        if (reader_.joinable()) {
            reader_.join();
        }
        return static_cast<int>(code);
    }

    void end() override { TerminateJobObject(job_.get(), kEndedExitCode); }

private:
    void pass_on_output() {
        const HANDLE error_stream = GetStdHandle(STD_ERROR_HANDLE);
        char buffer[16384];
        DWORD got = 0;
        while (ReadFile(output_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            const std::string_view kept = cap_.keep(std::string_view(buffer, got));
            DWORD written = 0;
            if (!kept.empty() && error_stream != nullptr && error_stream != INVALID_HANDLE_VALUE) {
                WriteFile(error_stream, kept.data(), static_cast<DWORD>(kept.size()), &written, nullptr);
            }
        }
    }

    Handle process_;
    Handle job_;
    Handle output_;
    OutputCap cap_; // the reader's until it is joined
    std::thread reader_;
};

class Win32ScriptProcessRunner final : public ScriptProcessRunner {
public:
    PythonSearch python_candidates() override {
        PythonSearch search{{}, "python.exe beside the program, the py launcher's 3.11 and a registered Python 3.11"};
        std::vector<wchar_t> module(kLongPath);
        const DWORD length = GetModuleFileNameW(nullptr, module.data(), kLongPath);
        if (length > 0 && length < kLongPath) {
            std::wstring beside(module.data(), length);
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

    std::unique_ptr<ScriptProcess> start(const ProcessCommand& command, std::string_view input) override {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        Handle stdin_file = input_file(input, inheritable);
        HANDLE read_end = nullptr;
        HANDLE write_end = nullptr;
        if (!stdin_file || !CreatePipe(&read_end, &write_end, &inheritable, 0)) {
            return nullptr;
        }
        Handle output(read_end);
        const Handle output_end(write_end);
        SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);

        Handle job(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!job || !SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            return nullptr;
        }

        // The script inherits exactly its three standard handles, whatever else of ours is inheritable.
        SIZE_T list_size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
        std::vector<char> list_memory(list_size);
        auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
        HANDLE inherited[] = {stdin_file.get(), output_end.get()};
        if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size)) {
            return nullptr;
        }
        const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                      sizeof inherited, nullptr, nullptr) != 0;
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof startup;
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = stdin_file.get();
        startup.StartupInfo.hStdOutput = output_end.get();
        startup.StartupInfo.hStdError = output_end.get();
        startup.lpAttributeList = attributes;

        std::vector<std::string> words{command.program};
        words.insert(words.end(), command.arguments.begin(), command.arguments.end());
        std::wstring line = wide(windows_command_line(words));
        PROCESS_INFORMATION started{};
        const BOOL created =
            listed && CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                                     CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                     nullptr, &startup.StartupInfo, &started);
        DeleteProcThreadAttributeList(attributes);
        if (!created) {
            return nullptr;
        }
        Handle process(started.hProcess);
        const Handle thread(started.hThread);
        // Nothing of the script may run outside the job, or it could start what the job would not end.
        if (!AssignProcessToJobObject(job.get(), process.get())) {
            TerminateProcess(process.get(), kEndedExitCode);
            WaitForSingleObject(process.get(), INFINITE);
            return nullptr;
        }
        ResumeThread(thread.get());
        return std::make_unique<Win32ScriptProcess>(std::move(process), std::move(job), std::move(output));
    }
};

} // namespace

std::unique_ptr<ScriptProcessRunner> make_script_process_runner() {
    return std::make_unique<Win32ScriptProcessRunner>();
}

} // namespace quillet::platform
