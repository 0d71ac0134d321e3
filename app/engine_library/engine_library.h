#pragma once
// The engine's library as the program holds it: loaded from the program folder, its exports bound by name, and the
// Engine configuration block it was last given with its extension. Both are the program's: they stay alive and
// unchanged from start until the engine has stopped, and are freed only then. Going away, this stops the engine,
// frees them and unloads the library, in that order; unload does the same earlier.

#include "app/builder/engine_config_builder.h"
#include "common/exports.h"

#include <QLibrary>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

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
    // Whether the engine takes the extension (start_engine_ex); one older than the extension takes the block alone.
    bool takes_extension() const { return start_engine_ex != nullptr; }
    // Hands `block` (built by the builder, null for no profiles) and, when the engine takes it, `extension` (built
    // with that block) to the engine, and keeps both until the next stop. Only on a stopped engine: what it had
    // before must have been freed by stop.
    void start(profile_node* block, builder::EngineExtension extension = {});
    // stop_engine, whether or not the engine runs, then frees the block and the extension it was given.
    void stop();

    // A notice of the engine (QUILLET_NOTICE_*, common/engine_extension.h) about the run started last, handed to
    // `handler` on the thread that made this object. The engine calls from its worker; what it told before a stop
    // and is still queued then is dropped, as it is when this object goes.
    using NoticeHandler = std::function<void(int32_t notice, int32_t value)>;
    void set_notice_handler(NoticeHandler handler) { on_notice = std::move(handler); }

    // The autostart entry: whether it exists (false without the library), and writing or, for null, removing it.
    bool autostart_exists() const;
    void set_autostart(const char* utf8_command) const;

    // The script check the script dialog runs on a pool thread; null without the library. The one that also hands
    // back what the script printed is null as well with an engine older than it.
    CheckScriptFn script_check() const { return check_script; }
    CheckScriptExFn script_check_ex() const { return check_script_ex; }

    // Plays `steps` (linked, see builder::linked_steps; null for none) once into the window in front, on the
    // engine's thread (play_macro). false, playing nothing, when the engine lacks that export, runs, or plays one
    // already. `played` is then told on the thread that made this object whether the macro played to its end; not
    // when a stop or a start of the engine cut it short, nor once this object is gone.
    using PlayedHandler = std::function<void(bool finished)>;
    bool play_once(const macro_step* steps, PlayedHandler played);
    bool can_play() const { return play_macro != nullptr; }

private:
    static void QUILLET_CDECL relay(void* context, int32_t notice, int32_t value);
    static void QUILLET_CDECL relay_played(void* context, int32_t notice, int32_t value);

    QLibrary library;
    StartEngineFn start_engine = nullptr;
    StartEngineExFn start_engine_ex = nullptr;
    StopEngineFn stop_engine = nullptr;
    GetRunFn get_run = nullptr;
    SetRunFn set_run = nullptr;
    CheckScriptFn check_script = nullptr;
    CheckScriptExFn check_script_ex = nullptr;
    PlayMacroFn play_macro = nullptr;
    profile_node* block = nullptr;
    builder::EngineExtension extension;
    NoticeHandler on_notice;
    PlayedHandler on_played;
    QObject receiver;
    // Counts the stops; changed only while the engine is stopped, read by its worker.
    std::atomic<int> run{0};
};

} // namespace quillet::engine_library
