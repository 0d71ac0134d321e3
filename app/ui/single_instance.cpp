#include "app/ui/single_instance.h"

#include <QFileInfo>

SingleInstanceGuard::SingleInstanceGuard(const QString& config_folder)
    : folder(config_folder), path(config_folder + QStringLiteral("/quillet.lock")), lock(path) {
    // Never stale by age: only a holder that no longer runs gives the folder up.
    lock.setStaleLockTime(0);
}

SingleInstanceGuard::Outcome SingleInstanceGuard::planted_in_place() const {
    // QFileInfo looks at the link itself, not at what it names.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        return Outcome::symbolic_link;
    }
    if (info.exists() && !info.isFile()) {
        return Outcome::not_a_file;
    }
    return Outcome::taken;
}

SingleInstanceGuard::Outcome SingleInstanceGuard::acquire() {
    const Outcome planted = planted_in_place();
    if (planted != Outcome::taken) {
        return planted;
    }
    if (lock.tryLock(0)) {
        return Outcome::taken;
    }
    const bool folder_exists = QFileInfo(folder).isDir();
    switch (lock.error()) {
    case QLockFile::LockFailedError: {
        // The lock file is made with O_EXCL, which refuses a link without following it, but its holder is then
        // read through whatever took its place meanwhile: look again before believing in a holder.
        const Outcome again = planted_in_place();
        return again == Outcome::taken ? Outcome::held : again;
    }
    case QLockFile::PermissionError:
        return folder_exists ? Outcome::folder_refused : Outcome::no_folder;
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return folder_exists ? Outcome::failed : Outcome::no_folder;
}
