#pragma once
// Small builders for configuration blocks, the input events of tests/input_events.h, and a script runner double.

#include "common/engine_config.h"
#include "common/engine_extension.h"
#include "engine/core/configuration.h"
#include "engine/core/script_runner.h"
#include "tests/input_events.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillet::test {

// Owns every record of one block; records are zero-filled as the program's builder makes them.
class BlockBuilder {
public:
    profile_node* profile(const std::u16string& exe_name = u"", bool is_current = false);
    binding_node* bind(profile_node* profile, uint32_t code, int32_t action);
    binding_node* bind_macro(profile_node* profile, uint32_t code, std::initializer_list<macro_step> steps);
    binding_node* bind_path(profile_node* profile, uint32_t code, int32_t action, const std::u16string& path);
    binding_node* bind_paste(profile_node* profile, uint32_t code, const std::u16string& text);
    binding_node* bind_script(profile_node* profile, uint32_t code, const std::string& script);
    macro_step* steps(std::initializer_list<macro_step> steps);
    const profile_node* block() const { return first_; }
    // A profile's place in the block's list.
    std::size_t index_of(const profile_node* profile) const;
    // Overwrites every record, as memory freed and used again would be.
    void scrub();

private:
    std::vector<std::unique_ptr<profile_node>> profiles_;
    std::vector<std::unique_ptr<binding_node>> bindings_;
    std::vector<std::unique_ptr<macro_step>> steps_;
    profile_node* first_ = nullptr;
};

// The extension beside a block: what each binding is besides a click, the thresholds and the notice function.
class ExtensionBuilder {
public:
    // `profile` is a place in the block's list, -1 for none.
    void mark(const binding_node* binding, int32_t gesture, int32_t profile = -1);
    engine_extension* extension(uint32_t hold_ms = 0, uint32_t double_ms = 0, engine_notice_fn notice = nullptr,
                                void* context = nullptr);

private:
    std::vector<std::unique_ptr<binding_extra>> extras_;
    engine_extension extension_{};
};

// A step literal: {nullptr, code, delay}.
inline macro_step key(uint32_t code) { return macro_step{nullptr, code, 0}; }
inline macro_step pause(uint32_t ms) { return macro_step{nullptr, 0, ms}; }
// The same steps as the engine keeps them.
std::vector<engine::MacroStep> engine_steps(const std::vector<macro_step>& steps);

// Records what it is asked to run; optionally blocks in run until interrupted (or released by the test).
class FakeScriptRunner : public engine::ScriptRunner {
public:
    enum class Mode { finish_at_once, fail_at_once, run_until_interrupted, ignore_interrupts };
    explicit FakeScriptRunner(Mode mode = Mode::finish_at_once) : mode_(mode) {}

    int run(const char* utf8_script) override;
    void interrupt() override;
    // Counted, and the scripts run after a warm_up are noted as run warm.
    void warm_up() override;
    void cool_down() override;

    std::vector<std::string> scripts() const;
    // For each script run, whether it came between a warm_up and the next cool_down.
    std::vector<bool> runs_warm() const;
    int cool_downs() const;
    int interrupts() const;
    bool running() const { return running_.load(); }
    // Lets a script that ignores interrupts end.
    void release();
    // Waits until no run is in progress any more (for a runner that stop had to leave behind).
    bool wait_idle(int timeout_ms);

private:
    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> scripts_;
    std::vector<bool> runs_warm_;
    bool warm_ = false;
    int cool_downs_ = 0;
    int interrupts_ = 0;
    bool interrupted_ = false;
    bool released_ = false;
    std::atomic<bool> running_{false};
};

} // namespace quillet::test
