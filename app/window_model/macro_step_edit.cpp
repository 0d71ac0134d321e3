#include "app/window_model/macro_step_edit.h"

#include <algorithm>

namespace quillet::window_model {

std::optional<int> edit_steps(QVector<store::MacroDataRow>& steps, int line, StepEdit edit, uint32_t pause_ms) {
    if (line < 0 || line >= steps.size()) {
        return std::nullopt;
    }
    switch (edit) {
    case StepEdit::remove:
        steps.remove(line);
        return std::min(line, static_cast<int>(steps.size()) - 1);
    case StepEdit::up:
        if (line == 0) {
            return std::nullopt;
        }
        std::swap(steps[line - 1], steps[line]);
        return line - 1;
    case StepEdit::down:
        if (line + 1 >= steps.size()) {
            return std::nullopt;
        }
        std::swap(steps[line], steps[line + 1]);
        return line + 1;
    case StepEdit::set_pause:
        if (steps[line].type != store::kDelayStep) {
            return std::nullopt;
        }
        steps[line].code = std::min(pause_ms, kLongestPauseMs);
        return line;
    }
    return std::nullopt;
}

} // namespace quillet::window_model
