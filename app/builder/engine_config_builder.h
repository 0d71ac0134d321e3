#pragma once
// Turns the database into the Engine configuration block handed to start_engine, and frees such a block.
// Only the GUI allocates and frees blocks; free one only after stop_engine has returned (or before any start).

#include "common/engine_config.h"

#include <QSqlDatabase>

namespace quillet::builder {

// Every profile, its bindings and the steps or script of each bound macro, read through the store in the order
// they were stored, into `block` (null when there are no profiles; whatever it held before is not freed). A table
// that does not exist holds nothing. false, with `block` null, when a table cannot be read: an unreadable macro
// must not play as an empty one. An allocation that fails throws, with nothing left allocated.
bool build_engine_config(const QSqlDatabase& db, profile_node*& block);

// Frees every step, binding and profile of the block and sets the pointer to null. A null block is fine.
void free_engine_config(profile_node*& block);

} // namespace quillet::builder
