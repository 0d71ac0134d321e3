// Stands in for the Python interpreter in the tests of script processes: reads its whole script from standard
// input and runs it line by line. "exit N" ends with status N, "sleep MS" waits, "print N" writes N bytes to
// standard output, "spawn FILE" starts a copy of itself that waits for ever and writes that copy's process id to
// FILE. Started with the argument "wait" it only waits. The end of the script ends it with status 0.

#include <windows.h>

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

void spawn(const std::string& pid_file) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" wait";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &started)) {
        ExitProcess(91);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    std::FILE* file = std::fopen(pid_file.c_str(), "w");
    if (file == nullptr) {
        ExitProcess(92);
    }
    std::fprintf(file, "%lu", started.dwProcessId);
    std::fclose(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "wait") {
        Sleep(INFINITE);
    }
    std::istringstream script(whole_input());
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
            spawn(argument);
        }
    }
    return 0;
}
