#pragma once
// The recorder library (hooklet) as a dialog uses it while it lives: loaded from the program folder, one recording
// at a time, its hooks removed when the dialog goes. While a recording runs the recorder takes every key and button
// of the desktop, so nothing typed acts anywhere else, and calls the callback with each code.

#include "common/exports.h"

#include <QLibrary>
#include <QString>

#include <cstdint>

class RecorderLibrary {
public:
    explicit RecorderLibrary(const QString& program_folder);
    ~RecorderLibrary();
    RecorderLibrary(const RecorderLibrary&) = delete;
    RecorderLibrary& operator=(const RecorderLibrary&) = delete;

    // The recorder's file in the program folder, by the platform's naming.
    static QString path(const QString& program_folder);

    bool loaded() const { return set_hook_fn != nullptr && remove_hook_fn != nullptr; }
    // Starts a recording; the recorder's answer (0 when its mouse hook could not be installed), 0 without the
    // library.
    intptr_t start(bool with_delays, quillet::RecordCallback callback, intptr_t callback_value);
    // Ends a recording; harmless when none runs.
    void stop();

private:
    QLibrary library;
    quillet::SetHookFn set_hook_fn = nullptr;
    quillet::RemoveHookFn remove_hook_fn = nullptr;
};
