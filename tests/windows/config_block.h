#pragma once
// The configuration block the Wine runs hand to engine.dll, built and owned here the way the program's builder
// owns its block: every record zero-filled, lists in order, freed only after stop_engine.

#include "common/engine_config.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace quillet::wine_tests {

class TestConfig {
public:
    profile_node* add_profile(const std::u16string& exe_name, bool is_current);
    // A binding of `profile` that plays `codes`; a code with bit 31 set stands for a pause of its low 16 bits in ms.
    binding_node* bind_macro(profile_node* profile, uint32_t button, std::initializer_list<uint32_t> codes);
    void bind_paste(profile_node* profile, uint32_t button, const std::u16string& text);

    profile_node* first() const { return profiles_.empty() ? nullptr : profiles_.front().get(); }

private:
    binding_node* add_binding(profile_node* profile, uint32_t button, int32_t action);

    std::vector<std::unique_ptr<profile_node>> profiles_;
    std::vector<std::unique_ptr<binding_node>> bindings_;
    std::vector<std::unique_ptr<macro_step>> steps_;
};

// The pause marker of bind_macro.
constexpr uint32_t pause_ms(uint32_t ms) { return 0x80000000u | ms; }

} // namespace quillet::wine_tests
