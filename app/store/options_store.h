#pragma once
// The options table: named whole-number values of the program's own, one row each under a fixed id, read with a
// default where the row is missing or its value out of range.

#include <QSqlDatabase>

#include <cstdint>

namespace quillet::store {

// How long a press must last to be a hold, and how soon after a click's release a second press makes it a double
// click, in milliseconds.
struct GestureTimes {
    static constexpr uint32_t kDefaultHoldMs = 400;
    static constexpr uint32_t kDefaultDoubleMs = 250;
    static constexpr uint32_t kMinMs = 50;
    static constexpr uint32_t kMaxMs = 5000;
    uint32_t hold_ms = kDefaultHoldMs;
    uint32_t double_ms = kDefaultDoubleMs;
};

// The stored thresholds; a missing table, row or a value outside kMinMs..kMaxMs reads as its default. false when the
// table cannot be read (the defaults are given then).
bool read_gesture_times(const QSqlDatabase& db, GestureTimes& times);

// Stores both; false when a value is out of range (nothing is stored) or a statement failed.
bool write_gesture_times(const QSqlDatabase& db, const GestureTimes& times);

// Whether the window has told the user that their desktop names no application in front, which it says once. false
// where the row is missing or the table cannot be read.
bool read_no_foreground_told(const QSqlDatabase& db);
// Stores that it was told; false when a statement failed.
bool write_no_foreground_told(const QSqlDatabase& db);

} // namespace quillet::store
