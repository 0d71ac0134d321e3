/*
 * Binds the two entry points of a library loaded at run time and forwards recordings to them. The
 * function pointers hold the whole state: when loading fails they stay null, so starting answers 0
 * and stopping does nothing.
 */
#include "app/ui/recorder_library.h"

#include "app/ui/program_folder.h"

#include <QLoggingCategory>

RecorderLibrary::RecorderLibrary(const QString& program_folder) : library(path(program_folder)) {
    if (library.load()) {
        // resolve gives null for a missing symbol, so each pointer is checked before its call even
        // after a successful load.
        set_hook_fn = reinterpret_cast<quillet::SetHookFn>(library.resolve("set_hook"));
        remove_hook_fn = reinterpret_cast<quillet::RemoveHookFn>(library.resolve("remove_hook"));
        qDebug("hook library loaded");
    } else {
        qWarning("hook library NOT loaded: %s", qPrintable(library.errorString()));
    }
}

RecorderLibrary::~RecorderLibrary() {
    // A recording may still run when its dialog closes early; removing twice is harmless.
    stop();
    // Comes after stop, since hooks still installed would call into code that is no longer mapped.
    library.unload();
}

QString RecorderLibrary::path(const QString& program_folder) {
    return program_library_path(program_folder, QStringLiteral("hooklet"));
}

intptr_t RecorderLibrary::start(bool with_delays, quillet::RecordCallback callback, intptr_t callback_value) {
    return set_hook_fn != nullptr ? set_hook_fn(with_delays ? 1 : 0, callback, callback_value) : 0;
}

void RecorderLibrary::stop() {
    if (remove_hook_fn != nullptr) {
        remove_hook_fn();
    }
}
