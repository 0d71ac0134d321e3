#pragma once
// Lets one copy of the program at a time work on one config folder: the first copy holds a lock file inside that
// folder, and a later copy of the same folder that cannot take it ends quietly. Copies with other config folders
// (another user's, another program folder's) never meet, whatever their environment. A killed holder leaves its
// lock file behind; it counts as free as soon as the process it names no longer runs.
//
// Only a lock held by another running copy ends a start quietly. A lock that cannot be taken for any other reason
// (a symbolic link or something else than a file in its place, a folder that is missing or cannot be written) is a
// start-up failure the user is told about: such a folder could not hold the lock, so two copies could run on one
// database.

#include <QLockFile>
#include <QString>

class SingleInstanceGuard {
public:
    enum class Outcome {
        taken,          // this copy holds the folder
        held,           // another running copy holds it
        symbolic_link,  // the lock's place holds a symbolic link (dangling or not), which is never followed
        not_a_file,     // the lock's place holds a folder, a pipe or a device
        no_folder,      // the config folder does not exist
        folder_refused, // the config folder cannot be written
        failed,         // the lock file could not be made for another reason
    };

    explicit SingleInstanceGuard(const QString& config_folder);

    Outcome acquire();
    void release() { lock.unlock(); }

    QString lock_path() const { return path; }
    QString config_folder() const { return folder; }

private:
    Outcome planted_in_place() const;

    QString folder;
    QString path;
    QLockFile lock;
};
