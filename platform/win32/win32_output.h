#pragma once
// What the engine sends to and asks of the Windows desktop beside the hooks: synthetic input, the keyboard's
// state, the clipboard, the shell, and the system timer a macro's pauses need.

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/output.h"
#include "platform/program_start.h"

#include <atomic>

namespace quillet::platform::win32 {

class Win32Output final : public Output {
public:
    // Their SendInput records.
    std::unique_ptr<PreparedInput> prepare(const std::vector<InjectedInput>& inputs) override;
    // In one SendInput, which lets no other input come between them.
    void send(const PreparedInput& prepared, uint32_t time) override;
};

class Win32Keyboard final : public Keyboard {
public:
    bool key_held(uint32_t vk) override;
    uint32_t scan_code_of(uint32_t vk) override;
};

class Win32Clipboard final : public Clipboard {
public:
    bool set_text(const std::u16string& text) override;
};

// The shell's "open" for a file or program, its "explore" for a folder.
class Win32ProgramStart final : public ProgramStart {
public:
    void open(Opening what, const std::u16string& path) override;
    void start(const std::u16string& program, const std::u16string& argument_line) override;
};

class Win32TimerResolution final : public TimerResolution {
public:
    Win32TimerResolution() = default;
    ~Win32TimerResolution() override;
    Win32TimerResolution(const Win32TimerResolution&) = delete;
    Win32TimerResolution& operator=(const Win32TimerResolution&) = delete;

    void raise() override;
    void restore() override;

private:
    // Raised resolutions not yet given back; the destructor returns them, so the system never keeps a 1 ms timer on
    // our behalf after we are gone. A worker that stop left behind may still end its macro while the next run's
    // worker starts one, so the count is shared between threads.
    std::atomic<int> depth_{0};
};

} // namespace quillet::platform::win32
