// Mending a recorded macro: delete, move and pause length, each leaving the steps in the order shown.
#include "app/window_model/macro_step_edit.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

using quillet::store::kDelayStep;
using quillet::store::kEventStep;
using quillet::store::MacroDataRow;
using quillet::window_model::edit_steps;
using quillet::window_model::StepEdit;

// "k30" for an input, "p40" for a pause.
QString text_of(const QVector<MacroDataRow>& steps) {
    // Only the pause type is told apart here, so a step of another type prints as "k". The
    // three-step macro below reads "k30 p40 k31".
    QStringList out;
    for (const MacroDataRow& step : steps) {
        out << (step.type == kDelayStep ? QStringLiteral("p") : QStringLiteral("k")) + QString::number(step.code);
    }
    return out.join(QLatin1Char(' '));
}

TEST(MacroStepEdit, EachEditLeavesTheStepsInTheOrderShownAndSaysWhichLineToSelect) {
    const QVector<MacroDataRow> macro = {{kEventStep, 30}, {kDelayStep, 40}, {kEventStep, 31}};
    struct Case {
        const char* what;
        int line;
        StepEdit edit;
        uint32_t pause_ms;
        // No value means that the edit was refused and the steps are unchanged. That differs from
        // -1, which the last test expects when a delete succeeded but left no line to select.
        std::optional<int> selected;
        const char* after;
    };
    const Case cases[] = {
        {"delete the pause", 1, StepEdit::remove, 0, 1, "k30 k31"},
        {"delete the last: the one before is selected", 2, StepEdit::remove, 0, 1, "k30 p40"},
        {"up", 1, StepEdit::up, 0, 0, "p40 k30 k31"},
        {"down", 1, StepEdit::down, 0, 2, "k30 k31 p40"},
        {"the first cannot go up", 0, StepEdit::up, 0, std::nullopt, "k30 p40 k31"},
        {"the last cannot go down", 2, StepEdit::down, 0, std::nullopt, "k30 p40 k31"},
        {"a pause gets a new length", 1, StepEdit::set_pause, 250, 1, "k30 p250 k31"},
        {"a pause of no length", 1, StepEdit::set_pause, 0, 1, "k30 p0 k31"},
        {"longer than a recording stores: cut to the longest", 1, StepEdit::set_pause, 100000, 1, "k30 p65535 k31"},
        {"an input has no length", 0, StepEdit::set_pause, 250, std::nullopt, "k30 p40 k31"},
        {"no such line", 3, StepEdit::remove, 0, std::nullopt, "k30 p40 k31"},
        {"no line selected", -1, StepEdit::down, 0, std::nullopt, "k30 p40 k31"},
    };
    for (const Case& c : cases) {
        // edit_steps changes the vector it is given, so each case works on its own copy. On a
        // shared one, the first delete would shift the lines that the later cases name.
        QVector<MacroDataRow> steps = macro;
        EXPECT_EQ(edit_steps(steps, c.line, c.edit, c.pause_ms), c.selected) << c.what;
        EXPECT_EQ(text_of(steps), QString::fromUtf8(c.after)) << c.what;
    }
}

// The edit succeeds, so the result holds a value, -1. A caller that checks only for the presence
// of a value would take -1 for a line.
TEST(MacroStepEdit, DeletingTheOnlyStepLeavesNoneSelected) {
    QVector<MacroDataRow> steps = {{kEventStep, 30}};
    EXPECT_EQ(edit_steps(steps, 0, StepEdit::remove), -1);
    EXPECT_TRUE(steps.isEmpty());
}

} // namespace
