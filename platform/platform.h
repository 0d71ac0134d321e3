#pragma once
// The seam between the engine/recorder cores and the desktop. It holds exactly the operations the two libraries
// need; a backend (Win32, X11, or the test fake) implements it and knows nothing of the cores' tables.

#include "common/input_records.h"

#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillet::platform {

enum class Verdict { pass, consume };

// Receives every input event of the desktop while a hook is installed. Called on the backend's hook thread;
// an answer must come back within microseconds.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual Verdict on_keyboard(const KeyboardRecord& record) = 0;
    virtual Verdict on_mouse(const MouseRecord& record) = 0;
};

// What the hooks may consume. The engine only ever consumes the buttons and keys of the active profile, so a
// backend that has to ask for input ahead of time (X11 grabs) asks only for those; the recorder takes everything.
enum class HookScope { bound_codes, all_input };

// One synthetic input record, as SendInput takes it.
struct InjectedInput {
    enum class Kind { keyboard, mouse } kind = Kind::keyboard;
    uint16_t vk = 0;    // keyboard: virtual key, 0 when sent by scan code
    uint16_t scan = 0;  // keyboard: scan code
    uint32_t flags = 0; // KEYEVENTF_* for keyboard, MOUSEEVENTF_* for mouse
    int32_t mouse_data = 0;
    uint32_t time = 0;
};

constexpr uint32_t kKeyEventExtendedKey = 0x1;
constexpr uint32_t kKeyEventKeyUp = 0x2;
constexpr uint32_t kKeyEventScanCode = 0x8;
constexpr uint32_t kMouseEventLeftDown = 0x2;
constexpr uint32_t kMouseEventLeftUp = 0x4;
constexpr uint32_t kMouseEventRightDown = 0x8;
constexpr uint32_t kMouseEventRightUp = 0x10;
constexpr uint32_t kMouseEventMiddleDown = 0x20;
constexpr uint32_t kMouseEventMiddleUp = 0x40;
constexpr uint32_t kMouseEventXDown = 0x80;
constexpr uint32_t kMouseEventXUp = 0x100;
constexpr uint32_t kMouseEventWheel = 0x800;

// A deadline that never comes: the wait ends only when woken.
constexpr uint64_t kNoDeadline = std::numeric_limits<uint64_t>::max();

// A flag a waiting thread can be woken by. Signalling never blocks for longer than a mutex hand-over.
class WakeSignal {
public:
    void signal() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_all();
    }
    // Clears the flag and tells whether it was set.
    bool consume() {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool was = signalled_;
        signalled_ = false;
        return was;
    }
    std::mutex& mutex() { return mutex_; }
    std::condition_variable& cv() { return cv_; }
    bool signalled_locked() const { return signalled_; }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

using WindowId = std::intptr_t;
constexpr WindowId kNoWindow = 0;

class Platform {
public:
    virtual ~Platform() = default;

    // Hooks. Each install returns a non-zero handle value on success, 0 on failure.
    virtual std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) = 0;
    virtual std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) = 0;
    // Each remove returns whether a hook was removed.
    virtual bool remove_keyboard_hook() = 0;
    virtual bool remove_mouse_hook() = 0;
    // The codes the active profile binds; may be called from any thread. It hands them over and returns at once,
    // so the caller never waits on the desktop: the hooks take them shortly after, in the order given, and a hook
    // installed afterwards works with them from the moment its install returns.
    virtual void set_bound_codes(const std::vector<uint32_t>& codes) = 0;

    // Keyboard state and layout.
    virtual bool key_held(uint32_t vk) = 0;
    // Whether each of these keys is held, in their order: one look for a backend whose every look is costly.
    virtual std::vector<bool> keys_held(const std::vector<uint32_t>& vks) {
        std::vector<bool> held;
        for (const uint32_t vk : vks) {
            held.push_back(key_held(vk));
        }
        return held;
    }
    virtual uint32_t scan_code_of(uint32_t vk) = 0;

    // The foreground window, and the full path of the executable that owns it (empty when it cannot be named).
    virtual WindowId foreground_window() = 0;
    virtual std::u16string executable_path_of(WindowId window) = 0;
    // From now on `wake` is signalled, on whichever thread hears of it, each time the foreground window changes,
    // after foreground_window() has come to name the new one; a null signal ends that. Once the call returns, the
    // signal given before is never touched again. False when this desktop does not say when the foreground
    // changes: the caller then has to look for itself from time to time.
    virtual bool watch_foreground(WakeSignal* wake) {
        (void)wake;
        return false;
    }

    // Output.
    virtual void inject(const InjectedInput& input) = 0;
    virtual void shell_open(const std::u16string& verb, const std::u16string& path) = 0;
    // Starts the program at `program` (a full path) with `argument_line` (empty for none) split as the desktop splits
    // a command line, never through a shell, in the program's own folder. A failure is logged, not reported.
    virtual void start_program(const std::u16string& program, const std::u16string& argument_line) = 0;
    virtual bool set_clipboard_text(const std::u16string& text) = 0;

    // Time: a monotonic millisecond clock, and a wait that ends at the deadline or as soon as `wake` is signalled
    // (it returns true when woken); kNoDeadline is asked for only by a caller that watch_foreground told yes.
    // Precise timing raises the system timer resolution while a macro plays.
    virtual uint64_t now_ms() = 0;
    virtual bool wait_until(uint64_t deadline_ms, WakeSignal& wake) = 0;
    virtual void begin_precise_timing() = 0;
    virtual void end_precise_timing() = 0;
};

// The desktop's backend, as linked into the library that calls it.
std::unique_ptr<Platform> make_platform();

// The per-user entry that starts the program when the user logs on. It is apart from the desktop's input and
// output and needs no connection to them, since the program reads it at every start.
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual bool exists() = 0;
    virtual bool write(const std::u16string& command) = 0;
    // False when there was no entry to remove.
    virtual bool remove() = 0;
};

std::unique_ptr<Autostart> make_autostart();

} // namespace quillet::platform
