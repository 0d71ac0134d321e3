#pragma once
// The readable line of one macro step, as the macros page lists it ("Press, A + LSHIFT", "Delay, 120ms").
// The translated pieces use the main window's translation context.

#include <QString>

#include <cstdint>

namespace quillet::macro_text {

// Row types of a macro data table.
constexpr int kDelayRow = 0;
constexpr int kEventRow = 1;

// The name of a key or mouse code (the low 16 bits of an event code). From the standard table it is empty
// when the table has no name; from the fallback table it always has one, "scancode N" at the least.
QString key_name(uint16_t value, bool fallback);

// The line for one row: type 0 is a delay in milliseconds, type 1 an input event code.
QString macro_line_text(int type, uint32_t code);

} // namespace quillet::macro_text
