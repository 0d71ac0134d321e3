#pragma once
// Turns the database into the Engine configuration block handed to start_engine, and frees such a block.
// Only the GUI allocates and frees blocks; free one only after stop_engine has returned (or before any start).

#include "shared/engine_config.h"

#include <QSqlDatabase>

namespace quillet::builder {

// Every profile, its bindings and the steps or script of each bound macro. Null when there are no profiles or the
// profiles cannot be read; failures leave the affected list empty and are not logged.
profile_node* build_engine_config(const QSqlDatabase& db);

// Frees every step, binding and profile of the block and sets the pointer to null. A null block is fine.
void free_engine_config(profile_node*& block);

} // namespace quillet::builder
