#pragma once
// Which file a path names right now, told apart from any other file even of the same name, size and time: another
// program that renames a new file over the path leaves the old one open in us under no name at all.

#include <QString>

#include <cstdint>
#include <optional>

namespace quillet::store {

struct FileIdentity {
    // The file system (the volume on Windows) and the file's number in it.
    uint64_t volume = 0;
    uint64_t file = 0;

    bool operator==(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The file `path` names, following symbolic links as SQLite does; nothing when no file is there or it cannot be
// looked at.
std::optional<FileIdentity> file_identity(const QString& path);

} // namespace quillet::store
