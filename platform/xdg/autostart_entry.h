#pragma once
// The per-user autostart entry of a freedesktop session: velkor_mouse.desktop in the user's autostart folder,
// whose Exec line runs the program's command.

#include <string>

namespace quillet::platform::xdg {

// $XDG_CONFIG_HOME/autostart, else $HOME/.config/autostart; empty when neither names an absolute folder.
// Read at every call.
std::string autostart_folder();
// The entry's file in that folder; empty when there is no folder.
std::string autostart_file();

bool autostart_entry_exists();
// Writes the whole entry at once: a failed write leaves the former entry as it was.
bool write_autostart_entry(const std::u16string& command);
// False when there was no entry to remove.
bool remove_autostart_entry();

} // namespace quillet::platform::xdg
