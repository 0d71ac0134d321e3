// The shell verbs of the Windows backend under Wine. A process of its own: the console the shell starts comes and
// goes asynchronously and takes the foreground with it, which other tests must not see.

#include "platform/win32/win32_output.h"
#include "tests/windows/message_pump.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using quillet::platform::Opening;
using quillet::platform::win32::Win32ProgramStart;
using quillet::wine_tests::pump_until;

// The shell runs a program named by a Unicode path; a batch file stands in for the program and leaves a mark.
TEST(Win32Shell, OpenRunsAProgramWithAUnicodePath) {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
    const std::wstring stem = folder + L"quillet_shell_" + std::to_wstring(GetCurrentProcessId());
    const std::wstring marker = stem + L".done";
    const std::wstring script = stem + L"_\u0437\u0430\u043f\u0443\u0441\u043a.bat";
    DeleteFileW(marker.c_str());
    std::FILE* file = _wfopen(script.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    const std::string marker_ascii(marker.begin(), marker.end());
    std::fprintf(file, "@echo done> \"%s\"\r\n", marker_ascii.c_str());
    std::fclose(file);

    Win32ProgramStart programs;
    programs.open(Opening::file, std::u16string(script.begin(), script.end()));
    const bool ran = pump_until([&] { return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000);
    DeleteFileW(script.c_str());
    DeleteFileW(marker.c_str());
    EXPECT_TRUE(ran) << "the program the shell was asked to open never ran";
}

} // namespace
