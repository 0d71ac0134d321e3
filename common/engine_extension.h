#pragma once
// What a caller of start_engine_ex hands the engine beside the configuration block: the gesture thresholds, what
// each binding is beyond a click (a hold or a double click) and which profile a layer or switch binding names, and
// a function the engine tells what it did by itself (which profile became active, a pause). A caller of start_engine
// never sees any of it: there every binding is a click, as it always was.
//
// Versioning: `size` is the size of the record as the caller declares it. The engine reads only the fields that lie
// within it and takes every later field as 0, so a record of an earlier declaration keeps working when fields are
// appended here; fields are never removed or reordered.

#include "common/engine_config.h"
#include "common/library_export.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

extern "C" {

// What one binding of the block is besides its action. A binding with no extra is a click binding naming no
// profile. Extras are matched to bindings by address; an extra whose binding is not in the block is ignored, and so
// is any but the first extra of a binding.
struct binding_extra {
    binding_extra* next;
    const binding_node* binding;
    int32_t gesture; // QUILLET_GESTURE_*; another value counts as a click
    // Engine actions 7 (shift while held) and 8 (switch to profile): the place of that profile in the block's list,
    // counted from 0; -1 or a place beyond the list names none, and the binding then does nothing.
    int32_t profile;
};

// Called on the engine's worker thread, never on the thread that hooks input, and never after stop_engine has
// returned. It must return at once and must not call the engine's exports.
typedef void(QUILLET_CDECL* engine_notice_fn)(void* context, int32_t notice, int32_t value);

struct engine_extension {
    uint32_t size;      // sizeof(engine_extension) as the caller declares it
    uint32_t hold_ms;   // a press at least this long is a hold; 0 means 400
    uint32_t double_ms; // a second press less than this after a click's release makes a double click; 0 means 250
    uint32_t reserved;  // 0
    binding_extra* extras;
    engine_notice_fn notice; // may be null
    void* notice_context;
};
}

// Gestures of a binding.
#define QUILLET_GESTURE_CLICK 0
#define QUILLET_GESTURE_HOLD 1
#define QUILLET_GESTURE_DOUBLE_CLICK 2

// Notices. Active profile: `value` is the place in the block's list of the profile now in force, -1 for none; the
// first comes soon after start, then one after each change (a foreground change, a "Switch to profile" binding).
// Paused: `value` is 1 when a "Pause bindings" binding paused the bindings (every input passes but that button's),
// 0 when it let them act again; a start is never paused.
#define QUILLET_NOTICE_ACTIVE_PROFILE 1
#define QUILLET_NOTICE_PAUSED 2
// Played (to the function given to play_macro, common/exports.h): `value` is 1 when the macro played to its end,
// 0 when it was cut short.
#define QUILLET_NOTICE_PLAYED 3

namespace quillet {

// The extension's entry point, start_engine_ex, is declared with the other exports in common/exports.h.

static_assert(std::is_standard_layout_v<binding_extra> && std::is_trivial_v<binding_extra>);
static_assert(std::is_standard_layout_v<engine_extension> && std::is_trivial_v<engine_extension>);
static_assert(offsetof(binding_extra, next) == 0);
static_assert(offsetof(binding_extra, binding) == kPtr);
static_assert(offsetof(binding_extra, gesture) == 2 * kPtr);
static_assert(offsetof(binding_extra, profile) == 2 * kPtr + 4);
static_assert(sizeof(binding_extra) == 2 * kPtr + 8);
static_assert(offsetof(engine_extension, size) == 0);
static_assert(offsetof(engine_extension, hold_ms) == 4);
static_assert(offsetof(engine_extension, double_ms) == 8);
static_assert(offsetof(engine_extension, extras) == 16);
static_assert(offsetof(engine_extension, notice) == 16 + kPtr);
static_assert(offsetof(engine_extension, notice_context) == 16 + 2 * kPtr);
static_assert(sizeof(engine_extension) == 16 + 3 * kPtr);

} // namespace quillet
