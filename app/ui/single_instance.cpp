#include "app/ui/single_instance.h"

SingleInstanceGuard::SingleInstanceGuard(const QString& config_folder)
    : lock(config_folder + QStringLiteral("/quillet.lock")) {
    // Never stale by age: only a holder that no longer runs gives the folder up.
    lock.setStaleLockTime(0);
}

bool SingleInstanceGuard::acquire() { return lock.tryLock(0) || lock.error() != QLockFile::LockFailedError; }
