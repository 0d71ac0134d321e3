/*
 * Builds the linked blocks of profiles, bindings and steps that engine tests start from, and
 * supplies a script runner that can be steered from the test's thread. The builders own the nodes
 * through unique_ptr and link them with raw pointers, so a block is usable only while its builder
 * lives. The fake runner keeps its state under one mutex and one condition variable: run may block
 * on a worker thread until interrupt or release wakes it, and wait_idle waits for it to finish.
 */
#include "tests/engine/engine_test_support.h"

#include <chrono>
#include <cstring>

namespace quillet::test {
namespace {

// Copies at most capacity - 1 units and writes no terminator; the field must already be zeroed.
// With a capacity of 4, "abcdef" is cut to "abc". A capacity of 0 would wrap around, so it must be
// at least 1.
void copy_units(char16_t* out, std::size_t capacity, const std::u16string& text) {
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
}

} // namespace

profile_node* BlockBuilder::profile(const std::u16string& exe_name, bool is_current) {
    profiles_.push_back(std::make_unique<profile_node>());
    profile_node* p = profiles_.back().get();
    // Zeroing makes the links null and leaves the text fields terminated, which the list walks and
    // copy_units rely on.
    std::memset(p, 0, sizeof *p);
    p->is_current = is_current ? 1 : 0;
    copy_units(p->exe_name, kExeNameUnits, exe_name);
    if (first_ == nullptr) {
        first_ = p;
    } else {
        // Appending at the end keeps the list in the order of the calls, which is the order
        // index_of counts in.
        profile_node* last = first_;
        while (last->next != nullptr) {
            last = last->next;
        }
        last->next = p;
    }
    return p;
}

void ExtensionBuilder::mark(const binding_node* binding, int32_t gesture, int32_t profile) {
    extras_.push_back(std::make_unique<binding_extra>());
    binding_extra* extra = extras_.back().get();
    *extra = binding_extra{nullptr, binding, gesture, profile};
    // The new entry is already in the vector, so its predecessor sits at size - 2; the first entry
    // has none.
    if (extras_.size() > 1) {
        extras_[extras_.size() - 2]->next = extra;
    }
}

// Returns a pointer to a member, so a second call overwrites what the first one returned. Mark at
// least one binding before calling if marks are wanted: with none, the list pointer is null and a
// later mark does not change it.
engine_extension* ExtensionBuilder::extension(uint32_t hold_ms, uint32_t double_ms, engine_notice_fn notice,
                                              void* context) {
    extension_ = engine_extension{sizeof(engine_extension),
                                  hold_ms,
                                  double_ms,
                                  0,
                                  extras_.empty() ? nullptr : extras_.front().get(),
                                  notice,
                                  context};
    return &extension_;
}

// The profile must come from this builder and the block must not have been scrubbed, since the
// walk follows the links until it meets that very node.
std::size_t BlockBuilder::index_of(const profile_node* profile) const {
    std::size_t index = 0;
    for (const profile_node* p = first_; p != profile; p = p->next) {
        ++index;
    }
    return index;
}

// Overwrites the nodes but keeps their memory allocated, so code that still reads the block after
// it should have taken a copy meets garbage values. The links are ruined too, so nothing may be
// added to the block afterwards.
void BlockBuilder::scrub() {
    for (auto& p : profiles_) {
        std::memset(p.get(), 0xA5, sizeof *p);
    }
    for (auto& b : bindings_) {
        std::memset(b.get(), 0xA5, sizeof *b);
    }
    for (auto& s : steps_) {
        std::memset(s.get(), 0xA5, sizeof *s);
    }
}

std::vector<engine::MacroStep> engine_steps(const std::vector<macro_step>& steps) {
    std::vector<engine::MacroStep> out;
    for (const macro_step& s : steps) {
        out.push_back({s.code, s.delay_ms});
    }
    return out;
}

binding_node* BlockBuilder::bind(profile_node* profile, uint32_t code, int32_t action) {
    bindings_.push_back(std::make_unique<binding_node>());
    binding_node* b = bindings_.back().get();
    std::memset(b, 0, sizeof *b);
    b->code = code;
    b->action = action;
    // Pointing at the link instead of the node lets an empty list and a longer one be extended by
    // the same assignment.
    binding_node** tail = &profile->bindings;
    while (*tail != nullptr) {
        tail = &(*tail)->next;
    }
    *tail = b;
    return b;
}

macro_step* BlockBuilder::steps(std::initializer_list<macro_step> list) {
    macro_step* first = nullptr;
    macro_step* last = nullptr;
    for (const macro_step& s : list) {
        steps_.push_back(std::make_unique<macro_step>(s));
        macro_step* step = steps_.back().get();
        // Any link in the caller's copy is dropped, and the order of the list alone decides the
        // chain. An empty list returns null.
        step->next = nullptr;
        if (last == nullptr) {
            first = step;
        } else {
            last->next = step;
        }
        last = step;
    }
    return first;
}

binding_node* BlockBuilder::bind_macro(profile_node* profile, uint32_t code, std::initializer_list<macro_step> list) {
    binding_node* b = bind(profile, code, 2);
    b->steps = steps(list);
    return b;
}

binding_node* BlockBuilder::bind_path(profile_node* profile, uint32_t code, int32_t action,
                                      const std::u16string& path) {
    binding_node* b = bind(profile, code, action);
    copy_units(b->target_path, kTargetPathUnits, path);
    return b;
}

binding_node* BlockBuilder::bind_paste(profile_node* profile, uint32_t code, const std::u16string& text) {
    binding_node* b = bind(profile, code, 4);
    // The limit is in UTF-16 units, half the bytes of the field, less one that stays zero as the
    // terminator.
    const std::size_t n = std::min(text.size(), kTextBytes / 2 - 1);
    std::memcpy(b->text, text.data(), n * sizeof(char16_t));
    return b;
}

binding_node* BlockBuilder::bind_script(profile_node* profile, uint32_t code, const std::string& script) {
    binding_node* b = bind(profile, code, 5);
    std::memcpy(b->text, script.data(), std::min(script.size(), kTextBytes - 1));
    return b;
}

int FakeScriptRunner::run(const char* utf8_script) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Recorded before the mode is looked at, so scripts that fail or block are listed as well.
    scripts_.emplace_back(utf8_script);
    runs_warm_.push_back(warm_);
    if (mode_ == Mode::finish_at_once) {
        return 0;
    }
    if (mode_ == Mode::fail_at_once) {
        return -1;
    }
    running_.store(true);
    // An interrupt that came before this run is forgotten. released_ is not reset, so after
    // release later runs no longer block.
    interrupted_ = false;
    // Waiting gives up the mutex, which lets interrupt and release in. Outside
    // run_until_interrupted an interrupt is counted but does not end the run.
    cv_.wait(lock, [this] { return released_ || (mode_ == Mode::run_until_interrupted && interrupted_); });
    running_.store(false);
    // Wakes wait_idle, which shares this condition variable.
    cv_.notify_all();
    return -1;
}

void FakeScriptRunner::interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++interrupts_;
    interrupted_ = true;
    cv_.notify_all();
}

void FakeScriptRunner::warm_up() {
    std::lock_guard<std::mutex> lock(mutex_);
    warm_ = true;
}

void FakeScriptRunner::cool_down() {
    std::lock_guard<std::mutex> lock(mutex_);
    warm_ = false;
    ++cool_downs_;
}

std::vector<bool> FakeScriptRunner::runs_warm() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return runs_warm_;
}

int FakeScriptRunner::cool_downs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cool_downs_;
}

std::vector<std::string> FakeScriptRunner::scripts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scripts_;
}

int FakeScriptRunner::interrupts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return interrupts_;
}

void FakeScriptRunner::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    cv_.notify_all();
}

// Also returns true when no run has begun yet, so a test must first know that the script started.
// False means that the run was still going when the time was up.
bool FakeScriptRunner::wait_idle(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return !running_.load(); });
}

} // namespace quillet::test
