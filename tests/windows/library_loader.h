#pragma once
// Loads one of our libraries from the folder of the running executable and resolves its exports by name, the way
// the program itself binds them.

#include <windows.h>

#include <string>

namespace quillet::wine_tests {

class LoadedLibrary {
public:
    // `file_name` such as L"engine.dll"; ok() tells whether it loaded.
    explicit LoadedLibrary(const wchar_t* file_name);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool ok() const { return module_ != nullptr; }
    // The export `name` as a function of type F, null when the library lacks it.
    template <typename F>
    F resolve(const char* name) const {
        return module_ == nullptr ? nullptr
                                  : reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_ = nullptr;
};

// The folder of the running executable, with a trailing backslash.
std::wstring program_folder();

} // namespace quillet::wine_tests
