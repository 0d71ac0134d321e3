// Stands in for the Python interpreter in the tests of script processes: reads its whole script from standard
// input and runs it line by line. "exit N" ends with status N, "sleep MS" waits, "print N" writes N bytes to
// standard output, "spawn FILE" starts a copy of itself that waits for ever and writes that copy's process id to
// FILE, "detach FILE" does the same with a copy detached from its console, in a process group of its own and, where
// the job lets it, out of the job, and "pid FILE" writes its own process id to FILE. Started with the argument
// "wait" it only waits. The end of the script ends it with status 0.
// Started as the warm interpreter's Python is (-c, the source, the status pipe's handle last), it says "began" on
// that handle once it has read its script, as that Python does; with "mute" as its first argument it says nothing.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string whole_input() {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    return text;
}

void print(std::size_t bytes) {
    const std::vector<char> chunk(65536, 'x');
    while (bytes > 0) {
        const DWORD part = static_cast<DWORD>(bytes < chunk.size() ? bytes : chunk.size());
        DWORD written = 0;
        if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), chunk.data(), part, &written, nullptr)) {
            ExitProcess(90);
        }
        bytes -= written;
    }
}

void write_pid(const std::string& pid_file, DWORD pid) {
    std::FILE* file = std::fopen(pid_file.c_str(), "w");
    if (file == nullptr) {
        ExitProcess(92);
    }
    std::fprintf(file, "%lu", pid);
    std::fclose(file);
}

void spawn(const std::string& pid_file, DWORD flags) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" wait";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &started) &&
        ((flags & CREATE_BREAKAWAY_FROM_JOB) == 0 ||
         !CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags & ~CREATE_BREAKAWAY_FROM_JOB, nullptr,
                         nullptr, &startup, &started))) {
        ExitProcess(91);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    write_pid(pid_file, started.dwProcessId);
}

// The status handle when started as the warm interpreter's Python: the last argument after "-c".
HANDLE status_handle(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "-c") {
            return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(argv[argc - 1], nullptr, 10)));
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "wait") {
        Sleep(INFINITE);
    }
    std::istringstream script(whole_input());
    if (const HANDLE status = status_handle(argc, argv)) {
        if (std::string(argv[1]) != "mute") {
            DWORD written = 0;
            WriteFile(status, "began\n", 6, &written, nullptr);
        }
        CloseHandle(status);
    }
    for (std::string command; script >> command;) {
        std::string argument;
        script >> argument;
        if (command == "exit") {
            ExitProcess(static_cast<UINT>(std::atoi(argument.c_str())));
        } else if (command == "sleep") {
            Sleep(static_cast<DWORD>(std::atoi(argument.c_str())));
        } else if (command == "print") {
            print(static_cast<std::size_t>(std::atoll(argument.c_str())));
        } else if (command == "spawn") {
            spawn(argument, CREATE_NO_WINDOW);
        } else if (command == "detach") {
            spawn(argument, DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_BREAKAWAY_FROM_JOB);
        } else if (command == "pid") {
            write_pid(argument, GetCurrentProcessId());
        }
    }
    return 0;
}
