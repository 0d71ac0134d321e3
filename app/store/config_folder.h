#pragma once
// Where the configuration lives: db.sqlite, tavo.ini and the restore's safety copy db.bak. A program folder the
// user can write (a portable copy, a per-user install) keeps them in its own config/. An installed program folder
// (/usr/lib/quillet, say) cannot be written, so they move to the user's data folder, which the first start fills
// with copies of the shipped database and settings. Models and translations are always read from the program
// folder.

#include <QString>

namespace quillet::store {

enum class DesktopKind { freedesktop, windows };

#ifdef Q_OS_WIN
constexpr DesktopKind kThisDesktop = DesktopKind::windows;
#else
constexpr DesktopKind kThisDesktop = DesktopKind::freedesktop;
#endif

// What the choice depends on, read once at start-up.
struct FolderFacts {
    QString program_folder; // the executable's folder, forward slashes, no trailing "/"
    bool program_folder_writable = true;
    QString xdg_data_home;  // $XDG_DATA_HOME as set (freedesktop)
    QString home;           // $HOME (freedesktop)
    QString local_app_data; // %LOCALAPPDATA% (Windows)
};

struct ProgramFolders {
    QString program; // models/, lang/, the libraries and the shipped config/
    QString config;  // forward slashes, no trailing "/"
    bool per_user = false;
};

// The program folder's config/ when that folder is writable; otherwise "quillet" in the user's data folder
// ($XDG_DATA_HOME, else $HOME/.local/share; %LOCALAPPDATA% on Windows). A variable that is not an absolute path
// does not count; with none left the program folder's config/ is used all the same.
ProgramFolders choose_folders(const FolderFacts& facts, DesktopKind desktop);

// This machine's facts for a program folder: the environment, and whether a file can be made in the folder (a
// folder's permission bits say nothing on Windows, and a read-only mount has none to say).
FolderFacts read_folder_facts(const QString& program_folder);

// For a per-user folder: makes it, private to the user, where it is not there yet. A program folder's own config/
// is used as it is. false when the folder cannot be made.
bool make_config_folder(const ProgramFolders& folders);

// make_config_folder, then copies the shipped db.sqlite and tavo.ini of the program folder's config/ into a
// per-user folder where they are not there yet. false when the folder cannot be made or a shipped file cannot be
// copied; nothing half-copied is left.
bool prepare_config_folder(const ProgramFolders& folders);

} // namespace quillet::store
