#include "app/command_line/standard_output.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quillet::command_line {

bool write_standard_output(const std::string& text) {
#ifdef _WIN32
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((output == nullptr || output == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS) &&
        std::freopen("CONOUT$", "w", stdout) == nullptr) {
        return false;
    }
#endif
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::perror("quillet: cannot write to standard output");
        return false;
    }
    return true;
}

} // namespace quillet::command_line
