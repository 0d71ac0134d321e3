#pragma once
// How this program starts others (a program a button starts, a script, a helper such as wl-copy): each gets the
// signal state a program started from a shell expects, a session or process group of its own, and no descriptor of
// ours beyond the three standard ones it is given.

#include <spawn.h>
#include <string>

namespace quillet::platform::posix {

enum class ProcessGroup {
    new_session, // outlives us and our terminal: a program the user started
    new_group,   // stays ours, so the whole group can be ended together
};

// Attributes of a started program: nothing blocked, every disposition the default (the host's threads may block
// signals, and what the host ignores would otherwise be inherited across exec), in a group of its own.
class SpawnAttributes {
public:
    explicit SpawnAttributes(ProcessGroup group);
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// The started program's descriptors: the standard ones as the caller sets them, every other one of ours closed
// (a descriptor some library opened without close-on-exec stays ours). The actions run in the order they are added,
// so the closing comes in `get()`, after everything the caller set.
class SpawnFiles {
public:
    SpawnFiles();
    ~SpawnFiles();
    SpawnFiles(const SpawnFiles&) = delete;
    SpawnFiles& operator=(const SpawnFiles&) = delete;
    void duplicate(int fd, int standard_fd);
    void null_device(int standard_fd);
    // The program starts in this folder.
    void change_directory(const std::string& folder);
    const posix_spawn_file_actions_t* get();

private:
    posix_spawn_file_actions_t actions_;
    bool closing_added_ = false;
};

// A regular file this user may execute, as exec would take it.
bool is_executable_file(const std::string& path);

} // namespace quillet::platform::posix
