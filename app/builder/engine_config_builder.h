#pragma once
// Turns the database into the Engine configuration block handed to start_engine, and frees such a block.
// Only the GUI allocates and frees blocks; free one only after stop_engine has returned (or before any start).

#include "app/store/macro_data_store.h"
#include "common/engine_config.h"
#include "common/engine_extension.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace quillet::builder {

// What start_engine_ex takes beside the block: the thresholds and what each binding is besides a click. It points
// into the block it was built with, so it is kept, and freed, with that block.
class EngineExtension {
public:
    // The record to hand over; it stays valid, and unchanged, until this object is cleared or rebuilt.
    const engine_extension* record() const { return &record_; }
    // The notice function the record carries.
    void set_notice(engine_notice_fn notice, void* context);
    void clear();
    // Notes what `binding` is besides a click, and the thresholds; the builder's.
    void add(const binding_node* binding, int32_t gesture, int32_t profile);
    void set_times(uint32_t hold_ms, uint32_t double_ms);
    // The names of the block's profiles, in its order: what a notice's place of a profile stands for.
    void add_profile_name(const QString& name) { profile_names_.append(name); }
    const QStringList& profile_names() const { return profile_names_; }

private:
    std::vector<std::unique_ptr<binding_extra>> extras_;
    QStringList profile_names_;
    engine_extension record_{sizeof(engine_extension), 0, 0, 0, nullptr, nullptr, nullptr};
};

// Every profile, its bindings and the steps or script of each bound macro, read through the store in the order
// they were stored, into `block` (null when there are no profiles; whatever it held before is not freed). A table
// that does not exist holds nothing. false, with `block` null, when a table cannot be read: an unreadable macro
// must not play as an empty one. An allocation that fails throws, with nothing left allocated.
bool build_engine_config(const QSqlDatabase& db, profile_node*& block);
// The same, with the hold and double-click actions of the gestures table appended to each profile's bindings and
// everything the block cannot say in `extension` (cleared first; left clear when the build fails).
bool build_engine_config(const QSqlDatabase& db, profile_node*& block, EngineExtension& extension);

// The steps of a recorded macro as the engine takes them, each linked to the next in `steps` (which owns them and
// must neither grow nor move while they are used): what play_once hands over. Empty for no steps.
std::vector<macro_step> linked_steps(const QVector<store::MacroDataRow>& rows);

// Frees every step, binding and profile of the block and sets the pointer to null. A null block is fine.
void free_engine_config(profile_node*& block);

} // namespace quillet::builder
