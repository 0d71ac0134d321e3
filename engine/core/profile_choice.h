#pragma once
// Which profile is in force for a foreground application, and the texts of the configuration block as views.

#include "engine/core/configuration.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet::engine {

// The zero-terminated text of a fixed array, never reading past its capacity.
std::u16string_view bounded_text(const char16_t* units, std::size_t capacity);

// The file name of an executable path: the text after its last '\' or '/'. Empty when the path holds neither
// separator or ends in one, which means there is no name to compare.
std::u16string_view executable_file_name(std::u16string_view path);

// Equality ignoring letter case, for executable names (Latin, Greek and Cyrillic letters).
bool names_equal_ignoring_case(std::u16string_view a, std::u16string_view b);

// Whether a desktop's own name for an application (a Wayland app_id, where no process is named) stands for a
// profile's executable: the app_id, less a trailing ".desktop", equals the executable's name without its folder,
// ignoring case. An empty app_id or name stands for nothing.
bool app_id_names_executable(std::u16string_view app_id, std::u16string_view exe_name);

// The first profile marked current, or null.
const Profile* first_current_profile(const Configuration& config);

// The first profile whose executable name equals `exe_name` ignoring case; failing that the last profile marked
// current; failing that the first profile; null for an empty configuration. An empty name matches nothing.
const Profile* choose_active_profile(const Configuration& config, std::u16string_view exe_name);

// The same choice for what the desktop knows of the application in front: its executable path where it names one
// (compared by file name as above), else its app_id (compared by app_id_names_executable).
const Profile* choose_active_profile(const Configuration& config, std::u16string_view executable_path,
                                     std::u16string_view app_id);

// The Button codes bound in a profile, in binding order (empty for a null profile).
std::vector<uint32_t> bound_codes_of(const Profile* profile);

} // namespace quillet::engine
