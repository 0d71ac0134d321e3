// The per-user Run key entry that starts the program when the user logs on.

#include "platform/autostart.h"

#include <windows.h>

#include <vector>

namespace quillet::platform {
namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"velkor_mouse";
// The entry is read with a buffer of this size, of which only the first part is offered; longer data reads as
// absent.
constexpr std::size_t kQueryBufferBytes = 8192;
constexpr DWORD kQueryOfferedBytes = 4092;

// Opened for exactly what the entry needs: testing the value and setting or deleting it.
class RunKey {
public:
    RunKey() {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~RunKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    RunKey(const RunKey&) = delete;
    RunKey& operator=(const RunKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

class RunKeyAutostart final : public Autostart {
public:
    bool exists() override;
    bool write(const std::u16string& command) override;
    bool remove() override;
};

} // namespace

std::unique_ptr<Autostart> make_autostart() { return std::make_unique<RunKeyAutostart>(); }

bool RunKeyAutostart::exists() {
    RunKey key;
    if (key.get() == nullptr) {
        return false;
    }
    std::vector<BYTE> data(kQueryBufferBytes, 0);
    DWORD size = kQueryOfferedBytes;
    return RegQueryValueExW(key.get(), kValueName, nullptr, nullptr, data.data(), &size) == ERROR_SUCCESS;
}

// The data is the command, its terminator and one more zero unit, as REG_SZ readers that do not trust the stored
// size expect.
bool RunKeyAutostart::write(const std::u16string& command) {
    RunKey key;
    if (key.get() == nullptr) {
        return false;
    }
    std::u16string data = command;
    data.push_back(u'\0');
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(char16_t));
    return RegSetValueExW(key.get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes) ==
           ERROR_SUCCESS;
}

bool RunKeyAutostart::remove() {
    RunKey key;
    if (key.get() == nullptr) {
        return false;
    }
    return RegDeleteValueW(key.get(), kValueName) == ERROR_SUCCESS;
}

} // namespace quillet::platform
