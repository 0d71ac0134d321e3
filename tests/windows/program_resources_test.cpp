// What Windows reads from quillet.exe without running it: the version Explorer shows and the icon it draws at each
// size, as the build put them in.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

const wchar_t* const kProgram = QUILLET_PROGRAM_PATH;

std::wstring version_text(const std::vector<char>& info, const wchar_t* name) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    void* value = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &size) || size == 0) {
        return {};
    }
    return static_cast<const wchar_t*>(value);
}

// The directory of an icon group as it is stored in a program: a header and one entry per size.
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bits;
    DWORD bytes;
    WORD id;
};
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// A name handed to the callback lives only during the call; "#N" names a numbered resource.
BOOL CALLBACK collect_group(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(
        IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : std::wstring(name));
    return TRUE;
}

TEST(ProgramResources, TheVersionIsTheBuildsOwn) {
    const DWORD size = GetFileVersionInfoSizeW(kProgram, nullptr);
    ASSERT_GT(size, 0u) << "quillet.exe carries no version";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(kProgram, 0, size, info.data()));

    EXPECT_EQ(version_text(info, L"ProductVersion"), QUILLET_VERSION_TEXT);
    EXPECT_EQ(version_text(info, L"FileVersion"), QUILLET_VERSION_TEXT);
    EXPECT_EQ(version_text(info, L"ProductName"), L"quillet");
    EXPECT_EQ(version_text(info, L"OriginalFilename"), L"quillet.exe");
    EXPECT_FALSE(version_text(info, L"FileDescription").empty());

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixed_size = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(QUILLET_VERSION_MINOR, QUILLET_VERSION_MAJOR));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(ProgramResources, TheIconComesAtEverySizeWindowsShows) {
    HMODULE program = LoadLibraryExW(kProgram, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);
    std::vector<std::wstring> groups;
    EnumResourceNamesW(program, RT_GROUP_ICON, collect_group, reinterpret_cast<LONG_PTR>(&groups));
    ASSERT_EQ(groups.size(), 1u) << "quillet.exe should carry exactly one icon";

    HRSRC found = FindResourceW(program, groups[0].c_str(), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const auto* header = static_cast<const IconGroupHeader*>(LockResource(LoadResource(program, found)));
    ASSERT_NE(header, nullptr);
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) {
        // A stored width of 0 stands for 256.
        const int width = entries[i].width == 0 ? 256 : entries[i].width;
        const int height = entries[i].height == 0 ? 256 : entries[i].height;
        EXPECT_EQ(width, height);
        EXPECT_EQ(entries[i].bits, 32);
        sizes.insert(width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));

    // Windows picks and decodes the small size itself: the entry must be an image it can draw.
    HICON small = static_cast<HICON>(LoadImageW(program, groups[0].c_str(), IMAGE_ICON, 16, 16, 0));
    EXPECT_NE(small, nullptr);
    if (small != nullptr) {
        DestroyIcon(small);
    }
    FreeLibrary(program);
}

} // namespace
