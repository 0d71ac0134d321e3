/*
 * Loads a library by its full path beside the running executable, so the system's search order
 * does not choose the copy, and holds the module until the object is destroyed.
 */
#include "tests/windows/library_loader.h"

namespace quillet::wine_tests {

std::wstring program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD units = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(units);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

LoadedLibrary::LoadedLibrary(const wchar_t* file_name) {
    module_ = LoadLibraryW((program_folder() + file_name).c_str());
}

LoadedLibrary::~LoadedLibrary() {
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
}

} // namespace quillet::wine_tests
