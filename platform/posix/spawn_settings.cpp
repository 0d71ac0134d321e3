/*
 * Owns the attribute and file-action objects that posix_spawn takes, from initialisation to
 * destruction. The child performs the file actions in the order they were added, so get comes
 * last: it appends the closing of what lies above standard error, where the C library offers that.
 */
#include "platform/posix/spawn_settings.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::platform::posix {

SpawnAttributes::SpawnAttributes(ProcessGroup group) {
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigemptyset(&signals);
    // Blocked and ignored signals would otherwise carry over through exec into the started
    // program.
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (group == ProcessGroup::new_session) {
        flags |= POSIX_SPAWN_SETSID;
    } else {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 makes the child's own pid the group id, so its starter can signal the whole
        // group by that pid.
        posix_spawnattr_setpgroup(&attributes_, 0);
    }
    posix_spawnattr_setflags(&attributes_, flags);
}

SpawnAttributes::~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }

SpawnFiles::SpawnFiles() { posix_spawn_file_actions_init(&actions_); }

SpawnFiles::~SpawnFiles() { posix_spawn_file_actions_destroy(&actions_); }

void SpawnFiles::duplicate(int fd, int standard_fd) { posix_spawn_file_actions_adddup2(&actions_, fd, standard_fd); }

void SpawnFiles::null_device(int standard_fd) {
    posix_spawn_file_actions_addopen(&actions_, standard_fd, "/dev/null",
                                     standard_fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
}

void SpawnFiles::change_directory(const std::string& folder) {
    posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
}

const posix_spawn_file_actions_t* SpawnFiles::get() {
    // Added once, however often get is called.
    if (!closing_added_) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
#endif
        closing_added_ = true;
    }
    return &actions_;
}

bool is_executable_file(const std::string& path) {
    // The regular-file test keeps out folders, whose execute bit means they may be searched.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace quillet::platform::posix
