/*
 * Builds linked lists of profiles, bindings and macro steps for tests. add_profile appends a
 * profile, and the bind functions append a binding to a profile that it returned. bind_macro,
 * bind_paste and bind_path go through bind and then fill in what their action needs. The nodes
 * link to each other by raw pointers while the block's vectors own them, so the block must outlive
 * whatever reads the lists from first().
 */
#pragma once
// Builds an Engine configuration block for tests, owning every node.

#include "common/action_codes.h"
#include "common/engine_config.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace quillet::test {

class EngineBlock {
public:
    profile_node* add_profile(const std::u16string& exe_name, bool current) {
        profiles_.push_back(std::make_unique<profile_node>());
        profile_node* profile = profiles_.back().get();
        // Zeroing leaves the links null and the text fields terminated; the copy below stops one
        // unit short of the end to keep the last zero.
        std::memset(profile, 0, sizeof *profile);
        exe_name.copy(profile->exe_name, kExeNameUnits - 1);
        profile->is_current = current ? 1 : 0;
        // The profile before this one is at size - 2, as the new one is already in the vector.
        if (profiles_.size() > 1) {
            profiles_[profiles_.size() - 2]->next = profile;
        }
        return profile;
    }
    binding_node* bind(profile_node* profile, uint32_t code, EngineAction action) {
        bindings_.push_back(std::make_unique<binding_node>());
        binding_node* binding = bindings_.back().get();
        std::memset(binding, 0, sizeof *binding);
        binding->code = code;
        binding->action = static_cast<int32_t>(action);
        // tail points at the link to fill, first the profile's own and then each binding's next,
        // so an empty list needs no case of its own and bindings keep the order they were added
        // in.
        binding_node** tail = &profile->bindings;
        while (*tail) {
            tail = &(*tail)->next;
        }
        *tail = binding;
        return binding;
    }
    binding_node* bind_macro(profile_node* profile, uint32_t code, std::initializer_list<uint32_t> codes) {
        binding_node* binding = bind(profile, code, EngineAction::play_macro);
        macro_step** tail = &binding->steps;
        for (const uint32_t step_code : codes) {
            steps_.push_back(std::make_unique<macro_step>());
            macro_step* step = steps_.back().get();
            *step = macro_step{nullptr, step_code, 0};
            *tail = step;
            // The next step hangs on this one, so codes play in the order given; an empty list
            // leaves steps null.
            tail = &step->next;
        }
        return binding;
    }
    binding_node* bind_paste(profile_node* profile, uint32_t code, const std::u16string& text) {
        binding_node* binding = bind(profile, code, EngineAction::paste);
        // Sizes are in bytes, two to a UTF-16 unit: "abc" copies 6. Longer text is cut to leave a
        // zero unit at the end.
        std::memcpy(binding->text, text.data(), std::min(text.size() * 2, kTextBytes - 2));
        return binding;
    }
    binding_node* bind_path(profile_node* profile, uint32_t code, EngineAction action, const std::u16string& path) {
        binding_node* binding = bind(profile, code, action);
        path.copy(binding->target_path, kTargetPathUnits - 1);
        return binding;
    }
    profile_node* first() { return profiles_.empty() ? nullptr : profiles_.front().get(); }

private:
    // Held by pointer, so a growing vector does not move the nodes that the links point to.
    std::vector<std::unique_ptr<profile_node>> profiles_;
    std::vector<std::unique_ptr<binding_node>> bindings_;
    std::vector<std::unique_ptr<macro_step>> steps_;
};

} // namespace quillet::test
