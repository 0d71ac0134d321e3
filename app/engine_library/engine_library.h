#pragma once
// The engine's library as the program holds it: loaded from the program folder, its five exports bound by name,
// and the Engine configuration block it was last given. The block is the program's: it stays alive and unchanged
// from start until the engine has stopped, and is freed only then. Going away, this stops the engine, frees the
// block and unloads the library, in that order; unload does the same earlier.

#include "common/exports.h"

#include <QLibrary>
#include <QString>

#include <cstdint>

namespace quillet::engine_library {

class EngineLibrary {
public:
    // Nothing is loaded yet: every call below does nothing (the buttons keep their own job).
    EngineLibrary() = default;
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    // Loads the library at `path` and binds its exports; a library that does not load, and an export it lacks,
    // is logged with the reason. false when it did not load.
    bool load(const QString& path);

    // Stops the engine, frees its block, waits for script checks still running and unloads the library; afterwards
    // every call does nothing.
    void unload();

    // Whether start can hand a block over.
    bool can_start() const { return start_engine != nullptr; }
    // Hands `block` (built by the builder, null for no profiles) to the engine and keeps it until the next stop.
    // Only on a stopped engine: the block it had before must have been freed by stop.
    void start(profile_node* block);
    // stop_engine, whether or not the engine runs, then frees the block it was given.
    void stop();

    // The autostart entry: whether it exists (false without the library), and writing or, for null, removing it.
    bool autostart_exists() const;
    void set_autostart(const char* utf8_command) const;

    // The script check the script dialog runs on a pool thread; null without the library.
    CheckScriptFn script_check() const { return check_script; }

private:
    QLibrary library;
    StartEngineFn start_engine = nullptr;
    StopEngineFn stop_engine = nullptr;
    GetRunFn get_run = nullptr;
    SetRunFn set_run = nullptr;
    CheckScriptFn check_script = nullptr;
    profile_node* block = nullptr;
};

} // namespace quillet::engine_library
