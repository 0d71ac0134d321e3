#pragma once
// Which modifier states a passive grab asks for. A grab for every state is tried first; where another client's grab
// makes the server refuse it, the grab asks only for the states the bound codes need. No X calls here.

#include <cstdint>
#include <vector>

namespace quillet::platform::x11 {

// The core modifier states the codes need, each also with Caps Lock and Num Lock on, since those change the state
// without changing the code. Sorted, without repeats.
std::vector<unsigned> modifier_states_for(const std::vector<uint32_t>& codes);

// The codes whose grab is on this button (`button`) or keycode.
std::vector<uint32_t> codes_grabbed_by(const std::vector<uint32_t>& codes, bool button, unsigned detail);

} // namespace quillet::platform::x11
