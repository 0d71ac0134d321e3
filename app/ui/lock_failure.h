#pragma once
// The start-up failure of a config folder whose lock could not be taken (see single_instance.h): the program's
// message in the language the folder's settings name, and a log line, before the program ends.

#include "app/ui/single_instance.h"

#include <QString>

// The message text for an outcome that is neither `taken` nor `held`, in the main window's translation context.
QString lock_failure_text(const SingleInstanceGuard& guard, SingleInstanceGuard::Outcome outcome);

// Logs why, shows the message and returns the exit code the program ends with (-1, as for a database that cannot
// be opened: the configuration cannot be used).
int tell_lock_failure(const SingleInstanceGuard& guard, SingleInstanceGuard::Outcome outcome,
                      const QString& program_folder);
