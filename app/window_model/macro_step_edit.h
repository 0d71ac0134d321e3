#pragma once
// Mending a recorded macro by hand: a step deleted, moved up or down, or a pause given another length. The steps
// stay a list the engine plays as it plays a recording, in the order shown.

#include "app/store/macro_data_store.h"

#include <QVector>

#include <cstdint>
#include <optional>

namespace quillet::window_model {

enum class StepEdit { remove, up, down, set_pause };

// The longest pause a recording stores; a longer one is cut to it.
inline constexpr uint32_t kLongestPauseMs = 65535;

// Applies `edit` to the step at `line` (`pause_ms` is the new length for set_pause). Returns the line to select
// afterwards (the moved step, or the one that took the removed step's place, -1 when none is left); nothing, with
// the steps unchanged, when `line` is no step, a move would pass the first or the last, or set_pause is asked of an
// input rather than a pause.
std::optional<int> edit_steps(QVector<store::MacroDataRow>& steps, int line, StepEdit edit, uint32_t pause_ms = 0);

} // namespace quillet::window_model
