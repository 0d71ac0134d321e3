#include "tests/windows/config_block.h"

#include <algorithm>
#include <cstring>

namespace quillet::wine_tests {
namespace {

template <typename Record>
std::unique_ptr<Record> zeroed() {
    auto record = std::make_unique<Record>();
    std::memset(record.get(), 0, sizeof(Record));
    return record;
}

template <typename Node>
void append(Node*& head, Node* node) {
    Node** link = &head;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = node;
}

} // namespace

profile_node* TestConfig::add_profile(const std::u16string& exe_name, bool is_current) {
    auto profile = zeroed<profile_node>();
    profile->is_current = is_current ? 1 : 0;
    std::copy_n(exe_name.begin(), std::min(exe_name.size(), kExeNameUnits - 1), profile->exe_name);
    if (!profiles_.empty()) {
        profiles_.back()->next = profile.get();
    }
    profiles_.push_back(std::move(profile));
    return profiles_.back().get();
}

binding_node* TestConfig::add_binding(profile_node* profile, uint32_t button, int32_t action) {
    auto binding = zeroed<binding_node>();
    binding->code = button;
    binding->action = action;
    append(profile->bindings, binding.get());
    bindings_.push_back(std::move(binding));
    return bindings_.back().get();
}

binding_node* TestConfig::bind_macro(profile_node* profile, uint32_t button, std::initializer_list<uint32_t> codes) {
    binding_node* binding = add_binding(profile, button, 2);
    for (uint32_t code : codes) {
        auto step = zeroed<macro_step>();
        if ((code & 0x80000000u) != 0) {
            step->delay_ms = code & 0xFFFFu;
        } else {
            step->code = code;
        }
        append(binding->steps, step.get());
        steps_.push_back(std::move(step));
    }
    return binding;
}

void TestConfig::bind_paste(profile_node* profile, uint32_t button, const std::u16string& text) {
    binding_node* binding = add_binding(profile, button, 4);
    std::memcpy(binding->text, text.c_str(), std::min((text.size() + 1) * 2, kTextBytes - 2));
}

} // namespace quillet::wine_tests
