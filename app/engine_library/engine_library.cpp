#include "app/engine_library/engine_library.h"

#include <QMetaObject>
#include <QThreadPool>

#include <utility>

namespace quillet::engine_library {

namespace {

template <typename Function>
Function bound(QLibrary& library, const char* name) {
    const auto function = reinterpret_cast<Function>(library.resolve(name));
    if (function == nullptr) {
        qWarning("engine library %s lacks %s: %s", qPrintable(library.fileName()), name,
                 qPrintable(library.errorString()));
    }
    return function;
}

} // namespace

bool EngineLibrary::load(const QString& path) {
    library.setFileName(path);
    if (!library.load()) {
        // Without the reason (a missing file, a missing dependency, a wrong architecture) nobody can mend it.
        qWarning("engine library NOT loaded: %s", qPrintable(library.errorString()));
        return false;
    }
    start_engine = bound<StartEngineFn>(library, "start_engine");
    // Optional: an engine older than the extension lacks it.
    start_engine_ex = reinterpret_cast<StartEngineExFn>(library.resolve("start_engine_ex"));
    stop_engine = bound<StopEngineFn>(library, "stop_engine");
    get_run = bound<GetRunFn>(library, "get_run");
    set_run = bound<SetRunFn>(library, "set_run");
    check_script = bound<CheckScriptFn>(library, "check_script");
    // Optional too: an engine older than them lacks them.
    check_script_ex = reinterpret_cast<CheckScriptExFn>(library.resolve("check_script_ex"));
    play_macro = reinterpret_cast<PlayMacroFn>(library.resolve("play_macro"));
    qDebug("engine library loaded");
    return true;
}

EngineLibrary::~EngineLibrary() { unload(); }

void EngineLibrary::unload() {
    if (!library.isLoaded()) {
        return;
    }
    stop();
    // A script test whose dialog was closed may still run in the library on a pool thread.
    QThreadPool::globalInstance()->waitForDone();
    start_engine = nullptr;
    start_engine_ex = nullptr;
    stop_engine = nullptr;
    get_run = nullptr;
    set_run = nullptr;
    check_script = nullptr;
    check_script_ex = nullptr;
    play_macro = nullptr;
    library.unload();
}

void EngineLibrary::start(profile_node* given, builder::EngineExtension given_extension) {
    // A macro played once ends with this start: its word, still queued, is dropped.
    ++run;
    block = given;
    extension = std::move(given_extension);
    extension.set_notice(&EngineLibrary::relay, this);
    if (start_engine_ex != nullptr) {
        start_engine_ex(block, extension.record());
    } else if (start_engine != nullptr) {
        start_engine(block);
    }
}

void EngineLibrary::stop() {
    if (stop_engine != nullptr) {
        stop_engine();
    }
    ++run;
    builder::free_engine_config(block);
    extension.clear();
}

void QUILLET_CDECL EngineLibrary::relay(void* context, int32_t notice, int32_t value) {
    // On the engine's worker, which must not wait: the notice is only posted.
    auto* self = static_cast<EngineLibrary*>(context);
    const int told_by = self->run.load();
    QMetaObject::invokeMethod(
        &self->receiver,
        [self, told_by, notice, value] {
            if (told_by == self->run.load() && self->on_notice) {
                self->on_notice(notice, value);
            }
        },
        Qt::QueuedConnection);
}

bool EngineLibrary::play_once(const macro_step* steps, PlayedHandler played) {
    if (play_macro == nullptr) {
        return false;
    }
    on_played = std::move(played);
    return play_macro(steps, &EngineLibrary::relay_played, this) == 0;
}

void QUILLET_CDECL EngineLibrary::relay_played(void* context, int32_t notice, int32_t value) {
    // On the engine's thread: only posted. A stop or a start in between ends the playing without this call, so a
    // word posted before them is dropped as a notice is.
    auto* self = static_cast<EngineLibrary*>(context);
    const int told_by = self->run.load();
    if (notice != QUILLET_NOTICE_PLAYED) {
        return;
    }
    QMetaObject::invokeMethod(
        &self->receiver,
        [self, told_by, value] {
            if (told_by == self->run.load() && self->on_played) {
                self->on_played(value != 0);
            }
        },
        Qt::QueuedConnection);
}

bool EngineLibrary::autostart_exists() const { return get_run != nullptr && get_run() != 0; }

void EngineLibrary::set_autostart(const char* utf8_command) const {
    if (set_run != nullptr) {
        set_run(utf8_command);
    }
}

} // namespace quillet::engine_library
