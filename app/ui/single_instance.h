#pragma once
// Lets one copy of the program at a time work on one config folder: the first copy holds a lock file inside that
// folder, and a later copy of the same folder that cannot take it ends quietly. Copies with other config folders
// (another user's, another program folder's) never meet, whatever their environment. A killed holder leaves its
// lock file behind; it counts as free as soon as the process it names no longer runs.

#include <QLockFile>
#include <QString>

class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& config_folder);

    // false only when another running copy holds this config folder. A folder where no lock can be made at all
    // (missing, read-only) guards nothing: the start-up that follows reports what is wrong with it.
    bool acquire();
    void release() { lock.unlock(); }

private:
    QLockFile lock;
};
