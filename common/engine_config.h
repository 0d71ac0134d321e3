#pragma once
// The Engine configuration block: the tree of plain records the program builds and the engine only reads.
// Both sides are built from this one declaration, so the layout is fixed here and checked below.

#include <cstddef>
#include <cstdint>
#include <type_traits>

extern "C" {

struct macro_step {
    macro_step* next;
    uint32_t code;     // Macro event code to inject; 0 in a pause step
    uint32_t delay_ms; // wait after the step; 0 in an event step
};

struct binding_node {
    binding_node* next;
    uint32_t code;              // Button code of the bound button
    int32_t action;             // Engine action code
    char16_t target_path[4096]; // program or folder for Engine action codes 1 and 3
    char16_t macro_name[128];   // builder's look-up key, never read by the engine
    unsigned char text[16384];  // UTF-16 paste text (code 4) or UTF-8 script (code 5)
    macro_step* steps;          // first step of the macro (code 2)
};

struct profile_node {
    profile_node* next;
    uint32_t is_current;        // 1 for the profile last shown in the main window
    char16_t exe_name[1024];    // application's executable file name, empty for a standard profile
    char16_t keymap_table[128]; // builder's look-up key, never read by the engine
    binding_node* bindings;
};
}

namespace quillet {

constexpr std::size_t kExeNameUnits = 1024;
constexpr std::size_t kKeymapTableUnits = 128;
constexpr std::size_t kTargetPathUnits = 4096;
constexpr std::size_t kMacroNameUnits = 128;
constexpr std::size_t kTextBytes = 16384;

static_assert(std::is_standard_layout_v<macro_step> && std::is_trivial_v<macro_step>);
static_assert(std::is_standard_layout_v<binding_node> && std::is_trivial_v<binding_node>);
static_assert(std::is_standard_layout_v<profile_node> && std::is_trivial_v<profile_node>);

constexpr std::size_t kPtr = sizeof(void*);
constexpr std::size_t align_up(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

static_assert(offsetof(macro_step, next) == 0);
static_assert(offsetof(macro_step, code) == kPtr);
static_assert(offsetof(macro_step, delay_ms) == kPtr + 4);
static_assert(sizeof(macro_step) == align_up(kPtr + 8, kPtr));

static_assert(offsetof(binding_node, next) == 0);
static_assert(offsetof(binding_node, code) == kPtr);
static_assert(offsetof(binding_node, action) == kPtr + 4);
static_assert(offsetof(binding_node, target_path) == kPtr + 8);
static_assert(offsetof(binding_node, macro_name) == kPtr + 8 + 2 * kTargetPathUnits);
static_assert(offsetof(binding_node, text) == kPtr + 8 + 2 * kTargetPathUnits + 2 * kMacroNameUnits);
static_assert(offsetof(binding_node, steps) ==
              align_up(kPtr + 8 + 2 * kTargetPathUnits + 2 * kMacroNameUnits + kTextBytes, kPtr));
static_assert(sizeof(binding_node) == offsetof(binding_node, steps) + kPtr);

static_assert(offsetof(profile_node, next) == 0);
static_assert(offsetof(profile_node, is_current) == kPtr);
static_assert(offsetof(profile_node, exe_name) == kPtr + 4);
static_assert(offsetof(profile_node, keymap_table) == kPtr + 4 + 2 * kExeNameUnits);
static_assert(offsetof(profile_node, bindings) == align_up(kPtr + 4 + 2 * kExeNameUnits + 2 * kKeymapTableUnits, kPtr));
static_assert(sizeof(profile_node) == offsetof(profile_node, bindings) + kPtr);

} // namespace quillet
