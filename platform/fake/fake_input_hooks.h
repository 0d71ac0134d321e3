#pragma once
// Hooks that exist only in memory: a test feeds input through the installed sinks and reads their answers, and
// every install, removal and set of bound codes is recorded in order.

#include "platform/fake/fake_changes.h"
#include "platform/input_hooks.h"

#include <mutex>
#include <optional>
#include <vector>

namespace quillet::platform {

class FakeInputHooks final : public InputHooks {
public:
    enum class Call { keyboard_installed, mouse_installed, keyboard_removed, mouse_removed };

    explicit FakeInputHooks(FakeChanges& changes) : changes_(changes) {}

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override;
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override;
    bool remove_keyboard_hook() override;
    bool remove_mouse_hook() override;
    void set_bound_codes(const std::vector<uint32_t>& codes) override;

    // The installed sink's answer, or nothing when no hook of that kind is installed.
    std::optional<Verdict> feed_keyboard(const KeyEvent& event);
    std::optional<Verdict> feed_mouse(const MouseEvent& event);

    void set_install_fails(bool keyboard, bool mouse);
    // A removal still removes the hook, but reports false, as a backend does whose own thread did not confirm it.
    void set_remove_fails(bool keyboard, bool mouse);

    std::vector<Call> calls() const;
    std::vector<std::vector<uint32_t>> bound_code_sets() const;
    bool keyboard_installed() const;
    bool mouse_installed() const;
    std::optional<HookScope> keyboard_scope() const;
    std::optional<HookScope> mouse_scope() const;
    void clear_records();

private:
    struct Slot {
        InputSink* sink = nullptr;
        std::optional<HookScope> scope;
        bool install_fails = false;
        bool remove_fails = false;
    };
    std::intptr_t install(Slot& slot, Call call, InputSink& sink, HookScope scope);
    bool remove(Slot& slot, Call call);
    InputSink* sink_of(const Slot& slot) const;

    FakeChanges& changes_;
    mutable std::mutex mutex_;
    Slot keyboard_;
    Slot mouse_;
    std::intptr_t next_handle_ = 1;
    std::vector<Call> calls_;
    std::vector<std::vector<uint32_t>> bound_code_sets_;
};

} // namespace quillet::platform
